// Packs the content files and the baked text atlas into the one bundle the
// page downloads (make web), read back by web/unpack-data.js before the game
// starts. Each JSON file loses the white space between its tokens: the same
// values, fewer bytes to download. Strings are copied byte for byte, escapes
// included; the designers' notes (.md) stay out.
//
// The bundle: a 4-byte little-endian length, that many bytes of a JSON index
// [[path, size], ...] (paths under the game's share folder), then
// the files' bytes one after the other in the index's order, like files
// side by side for the compressor.
//   node web/pack-data.mjs DATA_DIR ATLAS OUT
import fs from 'node:fs';
import path from 'node:path';

export function packJson(text) {
  let out = '';
  let inString = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (inString) {
      out += c;
      if (c === '\\') out += text[++i] ?? '';
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
      out += c;
    } else if (c !== ' ' && c !== '\t' && c !== '\n' && c !== '\r') {
      out += c;
    }
  }
  return out;
}

function gather(dir, rel, out) {
  for (const entry of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const name = rel ? `${rel}/${entry.name}` : entry.name;
    if (entry.isDirectory()) gather(dir, name, out);
    else if (!entry.name.endsWith('.md')) out.push(name);
  }
  return out;
}

// Files of one folder together, in name order; the top folder's own files first.
function byFolder(a, b) {
  const da = path.posix.dirname(a);
  const db = path.posix.dirname(b);
  if (da !== db) return da === '.' ? -1 : db === '.' ? 1 : da < db ? -1 : 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

export function packBundle(dataDir, atlasFile) {
  const entries = [];
  for (const rel of gather(dataDir, '', []).sort(byFolder)) {
    const src = path.join(dataDir, rel);
    const bytes = rel.endsWith('.json') ? Buffer.from(packJson(fs.readFileSync(src, 'utf8'))) : fs.readFileSync(src);
    entries.push({ path: `data/${rel}`, bytes });
  }
  entries.push({ path: 'fonts/ui-font.atlas', bytes: fs.readFileSync(atlasFile) });

  const index = Buffer.from(JSON.stringify(entries.map((e) => [e.path, e.bytes.length])));
  const head = Buffer.alloc(4);
  head.writeUInt32LE(index.length, 0);
  return Buffer.concat([head, index, ...entries.map((e) => e.bytes)]);
}

// The bundle's files as the game sees them: { path: Buffer }.
export function unpackBundle(bundle) {
  const length = bundle.readUInt32LE(0);
  const index = JSON.parse(bundle.subarray(4, 4 + length).toString('utf8'));
  const files = {};
  let at = 4 + length;
  for (const [name, size] of index) {
    files[name] = bundle.subarray(at, at + size);
    at += size;
  }
  if (at !== bundle.length) throw new Error(`the bundle holds ${bundle.length} bytes, its index ${at}`);
  return files;
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const [dataDir, atlas, out] = process.argv.slice(2);
  if (!dataDir || !atlas || !out) {
    console.error('usage: node web/pack-data.mjs DATA_DIR ATLAS OUT');
    process.exit(2);
  }
  fs.writeFileSync(out, packBundle(dataDir, atlas));
}
