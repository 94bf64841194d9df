// What a phone downloads and how it arrives: the server gives the site's own
// files only, compressed as the browser asks; one bar counts every byte;
// any file that fails offers RETRY, and RETRY brings the game.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import { serve, launch, waitFor, site, siteFacts, buildWeb, repo } from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

function get(server, urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port: server.address().port, path: urlPath, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// The page's list of files, as the build wrote it, and its cache's name.
const files = (root = site) => siteFacts(root).files;
const cacheOf = (root) => siteFacts(root).cache;

// What the page's cache holds, by path, in every cache of the origin.
async function cached(page) {
  return page.evaluate(async () => Object.fromEntries(await Promise.all((await caches.keys()).map(async (k) =>
    [k, (await (await caches.open(k)).keys()).map((r) => new URL(r.url).pathname.slice(1))]))));
}

test('the server gives the game and nothing else, compressed as asked', async () => {
  const server = await serve();
  try {
    const { wasm } = files();
    const raw = fs.readFileSync(path.join(site, wasm.name));
    for (const [accept, encoding, decode] of [
      ['gzip, deflate, br', 'br', zlib.brotliDecompressSync],
      ['gzip', 'gzip', zlib.gunzipSync],
      ['', undefined, (b) => b]]) {
      const res = await get(server, '/' + wasm.name, { 'Accept-Encoding': accept });
      assert.equal(res.status, 200);
      assert.equal(res.headers['content-encoding'], encoding, accept);
      assert.equal(res.headers['content-type'], 'application/wasm');
      assert.ok(decode(res.body).equals(raw), `the ${encoding || 'plain'} body is the file`);
    }
    const page = await get(server, '/');
    assert.equal(page.status, 200);
    assert.match(page.headers['content-type'], /^text\/html/);
    assert.match(page.body.toString(), /Crossing Rush/);
    // The build folder's other files, folders, tricks with the path: none of them.
    for (const p of ['/CMakeCache.txt', '/game.js', '/game.wasm', '/site/', '/site/index.html', '/bundle/',
      '/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/index.html.br', '/icons/', '/%zz'])
      assert.equal((await get(server, p)).status, 404, p);
  } finally {
    server.close();
  }
});

// A page with a file that fails once, in one of two ways (an error answer, a
// download cut short), then works.
async function failOnce(file, how) {
  const state = { failed: false };
  const server = await serve({
    fail: (name) => {
      if (name !== '/' + file || state.failed) return null;
      state.failed = true;
      return how;
    },
  });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('#retry', { visible: true, timeout: 30000 });
  const shown = await page.evaluate(() => ({
    message: document.getElementById('message').textContent,
    bar: parseFloat(document.getElementById('fill').style.width),
    running: !!(window.crossingRush && window.crossingRush.frames),
  }));
  await page.tap('#retry');
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  const bar = await page.evaluate(() => parseFloat(document.getElementById('fill').style.width));
  await context.close();
  server.close();
  return { shown, bar, errors, requests: server.requests };
}

test('a file that fails to arrive offers RETRY, and RETRY fetches only what is missing', async () => {
  const list = files();
  const total = list.js.size + list.wasm.size + list.data.size;
  for (const [k, how] of [['js', 'status'], ['wasm', 'cut'], ['data', 'status']]) {
    const name = list[k].name;
    const r = await failOnce(name, how);
    assert.match(r.shown.message, /could not be loaded/, name);
    assert.equal(r.shown.running, false, `${name}: the game does not start on a missing file`);
    // The bar counts every byte: what did arrive, of all of them.
    const expected = 100 * (total - list[k].size) / total;
    assert.ok(Math.abs(r.shown.bar - expected) < 0.5, `${name}: the bar showed ${r.shown.bar}%, not ${expected}%`);
    assert.equal(r.bar, 100);
    for (const other of Object.values(list))
      assert.equal(r.requests.filter((p) => p === '/' + other.name).length, other.name === name ? 2 : 1, other.name);
    assert.deepEqual(r.errors, [], name);
  }
});

// A first visit downloads each file once and leaves the game in the offline
// cache; the second visit plays with no network at all.
test('a second visit plays offline, and the first fetched each file once', async () => {
  let offline = false;
  const server = await serve({ fail: () => (offline ? 'drop' : null) });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const url = `http://127.0.0.1:${server.address().port}/`;
  await page.goto(url);
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  const list = files();
  const kept = [list.js.name, list.wasm.name, list.data.name];
  await waitFor(page, async (names) => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active) return false;
    const cached = (await Promise.all((await caches.keys()).map(async (k) =>
      (await (await caches.open(k)).keys()).map((r) => new URL(r.url).pathname.slice(1))))).flat();
    return names.every((n) => cached.includes(n)) && cached.includes('');
  }, 30000, kept);
  for (const name of kept) assert.equal(server.requests.filter((p) => p === '/' + name).length, 1, name);

  offline = true;
  await page.reload();
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  assert.ok(server.requests.length > 0);
  assert.deepEqual(errors, []);
  await context.close();
  server.close();
});

// The next version of the game, as the build would make it: the same files
// with other content (a comment in the script, a custom section in the wasm)
// and so other hashed names, a page and a worker of its own.
function nextVersion() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cr-next-version-'));
  for (const f of ['game.js', 'game.wasm', 'game.data', 'index.html']) fs.copyFileSync(path.join(buildWeb, f), path.join(dir, f));
  fs.appendFileSync(path.join(dir, 'game.js'), '\n// the next version\n');
  fs.appendFileSync(path.join(dir, 'game.wasm'), Buffer.from([0x00, 0x03, 0x01, 0x76, 0x42]));  // custom section "v"
  execFileSync(process.execPath, [path.join(repo, 'web', 'site.mjs'), dir, path.join(buildWeb, 'icons')], { stdio: 'ignore' });
  return { dir, site: path.join(dir, 'site') };
}

// A new version on the server replaces the old one: the next visit runs it,
// the old version's cache is deleted once the new worker takes over, and the
// new version plays offline.
test('a new version replaces the old cleanly, and plays offline', async () => {
  const next = nextVersion();
  let serving = site;
  let offline = false;
  const server = await serve({ site: () => serving, fail: () => (offline ? 'drop' : null) });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const started = () => waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  const running = () => page.evaluate(() => document.documentElement.innerHTML);
  try {
    const a = files();
    const b = files(next.site);
    assert.notEqual(a.js.name, b.js.name);
    assert.notEqual(a.wasm.name, b.wasm.name);
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await started();
    await waitFor(page, async (name) => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg && reg.active && (await caches.keys()).includes(name));
    }, 30000, cacheOf(site));

    serving = next.site;
    await page.reload();
    await started();
    assert.match(await running(), new RegExp(b.js.name.replace(/\./g, '\\.')), 'the reload runs the new version');
    // The new worker takes over and the old cache goes; the new one keeps
    // the new version whole.
    await waitFor(page, async (name) => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === name;
    }, 30000, cacheOf(next.site));
    const kept = await cached(page);
    for (const f of [b.js.name, b.wasm.name, b.data.name, '']) assert.ok(kept[cacheOf(next.site)].includes(f), `${f || 'the page'} kept`);

    offline = true;
    await page.reload();
    await started();
    assert.match(await running(), new RegExp(b.js.name.replace(/\./g, '\\.')), 'offline, the new version runs');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(next.dir, { recursive: true, force: true });
  }
});
