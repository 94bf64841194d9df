// The browser build's figures for docs/performance.md (make web-figures):
// what a first visit downloads (raw, gzip -9, brotli -q 11), the first menu frame
// after the page's script starts, and the wasm heap and our frame's CPU time
// through a three-race autoplay, all in Debian's headless chromium.
// With --json the lines go to stderr and one JSON line of every figure to
// stdout (what scripts/figures reads).
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openPage, site, siteFacts } from './tests/support.mjs';

const json = process.argv.includes('--json');
const say = json ? console.error : console.log;
const figures = { files: [] };
const kb = (n) => (n / 1024).toFixed(1) + ' KB';
// What a first visit fetches: the page, the game's three files under their
// hashed names, the favicon, the manifest and the service worker (the large
// icons come only when the game is installed).
const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const listed = siteFacts().files;
const favicon = (/<link rel="icon"[^>]*href="([^"]+)"/.exec(page) || [])[1];
const files = ['index.html', listed.js.name, listed.wasm.name, listed.data.name, favicon, 'manifest.webmanifest', 'sw.js']
  .filter((f) => f && fs.existsSync(path.join(site, f)));
let raw = 0, gz = 0, br = 0;
say('| file | raw | gzip -9 | brotli -q 11 (as served) |\n|---|---|---|---|');
for (const f of files) {
  const bytes = fs.readFileSync(path.join(site, f));
  // What the server sends: the .br and .gz the build wrote, or the file itself.
  const sent = (ext) => (fs.existsSync(path.join(site, f + ext)) ? fs.statSync(path.join(site, f + ext)).size : bytes.length);
  const g = sent('.gz');
  const b = sent('.br');
  raw += bytes.length; gz += g; br += b;
  figures.files.push({ file: f, raw: bytes.length, gzip: g, brotli: b });
  say(`| ${f} | ${bytes.length} | ${g} | ${b} |`);
}
say(`| all | ${raw} (${kb(raw)}) | ${gz} (${kb(gz)}) | ${br} (${kb(br)}) |`);
say(`first visit, brotli: ${br} bytes`);
figures.firstVisitBrotli = br;

const server = await serve();
const browser = await launch();
try {
  const first = [];
  const ready = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await openPage(browser, server, '', context);
    const t = await page.evaluate(() => [window.crossingRush.firstFrameAt - window.crScriptStart,
      window.crRuntimeReadyAt - window.crScriptStart]);
    first.push(t[0]);
    ready.push(t[1]);
    await context.close();
  }
  figures.firstFrameMs = first;
  figures.readyMs = ready;
  const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)].toFixed(0);
  say(`first menu frame after the page's script starts: median ${median(first)} ms (of 5: ${first.map((v) => v.toFixed(0)).join(', ')})`);
  say(`  of which fetching and compiling the wasm and loading the data: median ${median(ready)} ms (${ready.map((v) => v.toFixed(0)).join(', ')})`);

  const races = Number(process.env.RACES || 3);
  const context = await browser.createBrowserContext();
  const page = await openPage(browser, server, `?autoplay&races=${races}&seed=7`, context);
  const start = Date.now();
  let heap = 0;
  const cpu = [];
  const pre = [];
  for (;;) {
    const s = await page.evaluate(() => {
      const c = window.crossingRush;
      const out = { races: (c.races || []).length, heap: c.heapBytes, cpu: c.cpuMs.slice(), pre: c.beforeGlMs.slice(), frames: c.frames };
      c.cpuMs.length = 0;
      c.beforeGlMs.length = 0;
      return out;
    });
    heap = Math.max(heap, s.heap);
    cpu.push(...s.cpu);
    pre.push(...s.pre);
    if (s.races >= races) break;
    if (Date.now() - start > 15 * 60 * 1000) throw new Error('the autoplay did not finish');
    await new Promise((r) => setTimeout(r, 500));
  }
  const lines = await page.evaluate(() => window.crossingRush.races);
  cpu.sort((a, b) => a - b);
  pre.sort((a, b) => a - b);
  const at = (list, p) => list[Math.min(list.length - 1, Math.floor(p * list.length))].toFixed(2);
  const q = (p) => at(cpu, p);
  say(`autoplay: ${lines.length} races in ${((Date.now() - start) / 1000).toFixed(0)} s, ${cpu.length} frames`);
  for (const l of lines) say('  ' + l);
  const spread = (list) => ({ p50: Number(at(list, 0.5)), p95: Number(at(list, 0.95)), p99: Number(at(list, 0.99)), max: list[list.length - 1] });
  Object.assign(figures, { races: lines.length, frames: cpu.length, heapMiB: heap / 1048576, cpuMs: spread(cpu), beforeGlMs: spread(pre) });
  say(`wasm heap at most ${(heap / 1048576).toFixed(1)} MiB`);
  say(`our frame's CPU time (engine + preparing + issuing GL): median ${q(0.5)} ms, p95 ${q(0.95)} ms, p99 ${q(0.99)} ms, max ${cpu[cpu.length - 1].toFixed(2)} ms`);
  say(`the same without issuing GL (engine + preparing): median ${at(pre, 0.5)} ms, p95 ${at(pre, 0.95)} ms, p99 ${at(pre, 0.99)} ms, max ${pre[pre.length - 1].toFixed(2)} ms`);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
if (json) console.log(JSON.stringify(figures));
