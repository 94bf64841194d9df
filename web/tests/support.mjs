// Shared by the browser tests: the build served on 127.0.0.1, Debian's
// chromium headless with WebGL 2 in software, a phone-sized page with touch,
// and the page's own test hooks (the state line, where a control is).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { createSiteServer } from '../serve.mjs';

// Nothing a test starts writes into the user's home: the games, chromium and
// their caches get a home of their own, removed when the tests end.
export const testHome = fs.mkdtempSync(path.join(os.tmpdir(), 'cr-web-home-'));
Object.assign(process.env, {
  HOME: testHome,
  XDG_DATA_HOME: path.join(testHome, '.local', 'share'),
  XDG_CONFIG_HOME: path.join(testHome, '.config'),
  XDG_CACHE_HOME: path.join(testHome, '.cache'),
});
process.on('exit', () => fs.rmSync(testHome, { recursive: true, force: true }));

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '..', '..');
export const buildWeb = process.env.CR_BUILD_WEB || path.join(repo, 'build-web');

export const site = path.join(buildWeb, 'site');

// What the build wrote into a site's (minified) page: the game's files with
// their hashed names and sizes, and the offline cache's name.
export function siteFacts(root = site) {
  const page = fs.readFileSync(path.join(root, 'index.html'), 'utf8');
  const files = /\{"js":\{[^{}]*\},"wasm":\{[^{}]*\},"data":\{[^{}]*\}\}/.exec(page);
  const cache = /"(crossing-rush-[0-9a-f]+)"/.exec(page);
  if (!files || !cache) throw new Error(`${root}/index.html lists no game files or no cache`);
  return { files: JSON.parse(files[0]), cache: cache[1] };
}

// The site as make serve-web serves it (web/serve.mjs), on an ephemeral port.
// Every request is counted by path, and `hooks.fail(path)` may answer one
// with an error ('status'), cut it short ('cut') or drop the connection
// ('drop'), as a bad connection or none would.
// `hooks.site()`, when given, names the folder to serve at each request (a
// new version of the site replacing the old one).
export function serve(hooks = {}) {
  const inners = new Map();
  const innerFor = (root) => {
    if (!inners.has(root)) inners.set(root, createSiteServer(root));
    return inners.get(root);
  };
  const server = http.createServer((req, res) => {
    const name = new URL(req.url, 'http://x').pathname;
    server.requests.push(name);
    const failure = hooks.fail && hooks.fail(name);
    if (failure === 'drop') {  // no network at all
      req.socket.destroy();
      return;
    }
    if (failure === 'status') {
      res.writeHead(503).end();
      return;
    }
    if (failure === 'cut') {
      // Headers promising the whole file, then half of it and a dropped line.
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': 1 << 20 });
      res.write(Buffer.alloc(1 << 16));
      setTimeout(() => res.socket.destroy(), 50);
      return;
    }
    innerFor(hooks.site ? hooks.site() : site).emit('request', req, res);
  });
  server.requests = [];
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--use-gl=angle',
      '--autoplay-policy=user-gesture-required', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows', ...extraArgs],
  });
}

// A phone: 360 × 640 CSS pixels at a device pixel ratio of 3 (drawn at 2).
export async function openPage(browser, server, query = '', context = null) {
  const page = await (context || browser).newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.errors = errors;
  const { port } = server.address();
  await page.goto(`http://127.0.0.1:${port}/${query}`);
  await waitFor(page, () => window.crossingRush && window.crossingRush.frames > 2, 30000);
  page.cdp = await page.createCDPSession();
  return page;
}

export async function waitFor(page, fn, timeout = 20000, arg) {
  await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
}

export async function state(page) {
  const line = await page.evaluate(() => Module.ccall('cr_web_state', 'string', [], []));
  return JSON.parse(line);
}

// Where a control is on the page, in CSS pixels; null when it is not shown.
export async function where(page, name) {
  const text = await page.evaluate((n) => Module.ccall('cr_web_where', 'string', ['string'], [n]), name);
  if (!text) return null;
  const [x, y] = text.split(' ').map(Number);
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top };
  });
  return { x: box.left + x, y: box.top + y };
}

export async function waitForControl(page, name, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const at = await where(page, name);
    if (at) return at;
    if (Date.now() > end) throw new Error(`${name} did not show in ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Fingers through the browser's own touch events: `points` are every finger
// down after this event ({x, y, id}); one missing from the last list lifted.
export async function touch(page, type, points) {
  await page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id })) });
}

export async function tap(page, name) {
  const at = await waitForControl(page, name);
  await touch(page, 'touchStart', [{ ...at, id: 1 }]);
  await frames(page, 2);
  await touch(page, 'touchEnd', []);
  await frames(page, 2);
  return at;
}

// Waits until the game has drawn `n` more frames.
export async function frames(page, n) {
  const start = await page.evaluate(() => window.crossingRush.frames);
  await waitFor(page, (s) => window.crossingRush.frames >= s, 20000, start + n);
}

export function player(s) {
  return s.racers.find((r) => r.typeChar === 'Human') || s.racers[0];
}
