// Makes the site a player downloads (make web): build-web/site/ holds the
// page, the game's files under names carrying the hash of their content (a
// new version never meets an old file in a cache), the service worker that
// keeps them for offline play, the web manifest and its icons, and a .br and
// a .gz beside each file for the server to send as they are. The page's
// script and style and the worker are minified (a fifth of the page's bytes).
//   node web/site.mjs BUILD_DIR [ICON_DIR]
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { repackPng } from './png-pack.mjs';

const build = path.resolve(process.argv[2] || 'build-web');
const iconDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const site = path.join(build, 'site');

const hash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });

const files = {};
for (const [k, name] of [['js', 'game.js'], ['wasm', 'game.wasm'], ['data', 'game.data']]) {
  const bytes = fs.readFileSync(path.join(build, name));
  const ext = path.extname(name);
  const versioned = `game.${hash(bytes)}${ext}`;
  fs.writeFileSync(path.join(site, versioned), bytes);
  files[k] = { name: versioned, size: bytes.length };
}

// Icons the build rendered from the game's own scene (PNG files named
// icon-SIZE.png, their pixels deflated again at the highest level); without
// them the page has no manifest icons.
const icons = [];
const iconBytes = [];  // a new picture is a new version, as a new file is
if (iconDir && fs.existsSync(iconDir)) {
  for (const f of fs.readdirSync(iconDir).sort()) {
    const m = /^icon-(\d+)\.png$/.exec(f);
    if (!m) continue;
    const bytes = repackPng(fs.readFileSync(path.join(iconDir, f)), path.join(iconDir, f));
    fs.writeFileSync(path.join(site, f), bytes);
    icons.push({ src: f, sizes: `${m[1]}x${m[1]}`, type: 'image/png', purpose: 'any' });
    iconBytes.push(hash(bytes));
  }
}
const favicon = icons.find((i) => i.sizes === '32x32') || icons[0];

const manifest = {
  name: 'Crossing Rush',
  short_name: 'Crossing Rush',
  description: 'Race your runner across roads full of traffic, rivers and bridges: hold to run, release to stop.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'any',
  background_color: '#1b2a3a',
  theme_color: '#1b2a3a',
  icons,
};
fs.writeFileSync(path.join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 1) + '\n');

// The version is every file's content: any change makes a new worker and a
// new cache, and the old cache goes when the new worker takes over.
// The large icons are for installing, not for playing: they stay out.
const kept = ['./', ...Object.values(files).map((f) => f.name), 'manifest.webmanifest', ...(favicon ? [favicon.src] : [])];
const version = hash(JSON.stringify(files) + JSON.stringify(icons) + iconBytes.join() + fs.readFileSync(path.join(build, 'index.html')));

// The closure compiler (the one that builds the glue) in its simple mode:
// local names shortened, white space and comments gone, every property and
// global name kept as it is.
const closure = new URL('./node_modules/.bin/google-closure-compiler', import.meta.url).pathname;
function minifyScript(code) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cr-site-'));
  try {
    const file = path.join(dir, 'in.js');
    fs.writeFileSync(file, code);
    return execFileSync(closure, ['--compilation_level', 'SIMPLE', '--language_in', 'ECMASCRIPT_2020',
      '--language_out', 'ECMASCRIPT_2017', '--emit_use_strict', '--warning_level', 'QUIET', '--js', file],
      { encoding: 'utf8' }).trim();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
const minifyStyle = (css) => css.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\s+/g, ' ')
  .replace(/ ?([{};,>]) ?/g, '$1').replace(/;}/g, '}').replace(/: /g, ':').trim();

// Values the build writes into the minified script: a string the compiler
// leaves alone stands in for each, and must come out exactly once.
function fillIn(code, stand, value) {
  const parts = code.split(JSON.stringify(stand));
  if (parts.length !== 2) throw new Error(`index.html: the minified script holds ${stand} ${parts.length - 1} times, not once`);
  return parts.join(value);
}

let page = fs.readFileSync(path.join(build, 'index.html'), 'utf8');
page = page.replace(/\/\*CR_FILES\*\/.*\/\*CR_FILES_END\*\//, '"CR_FILES"');
page = page.replace("/*CR_CACHE*/''", '"CR_CACHE"');
page = page.replace(/<script>\n([\s\S]*?)<\/script>/, (all, code) => {
  let small = minifyScript(code);
  small = fillIn(small, 'CR_FILES', `(${JSON.stringify(files)})`);
  small = fillIn(small, 'CR_CACHE', JSON.stringify(`crossing-rush-${version}`));
  return `<script>${small}</script>`;
});
page = page.replace(/<style>([\s\S]*?)<\/style>/, (all, css) => `<style>${minifyStyle(css)}</style>`);
page = page.replace(/\n\s*\n/g, '\n');
page = page.replace('<!--CR_ICONS-->', favicon
  ? `<link rel="icon" type="image/png" sizes="${favicon.sizes}" href="${favicon.src}">\n` +
    `<link rel="apple-touch-icon" href="${(icons.find((i) => i.sizes === '192x192') || favicon).src}">\n` +
    '<link rel="manifest" href="manifest.webmanifest">'
  : '<link rel="manifest" href="manifest.webmanifest">');
fs.writeFileSync(path.join(site, 'index.html'), page);

const worker = fs.readFileSync(new URL('./service-worker.js', import.meta.url), 'utf8')
  .replace("/*CR_CACHE*/'crossing-rush-dev'", JSON.stringify(`crossing-rush-${version}`))
  .replace("/*CR_KEPT*/['./']", JSON.stringify(kept));
fs.writeFileSync(path.join(site, 'sw.js'), minifyScript(worker) + '\n');

for (const f of fs.readdirSync(site)) {
  if (f.endsWith('.png')) continue;  // compressed already
  const bytes = fs.readFileSync(path.join(site, f));
  fs.writeFileSync(path.join(site, f + '.br'),
    zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
  fs.writeFileSync(path.join(site, f + '.gz'), zlib.gzipSync(bytes, { level: 9 }));
}
console.log(`site: ${Object.values(files).map((f) => f.name).join(', ')}, ${icons.length} icons, cache crossing-rush-${version}`);
