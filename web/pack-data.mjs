// Packs the content files and the baked text atlas into the one bundle the
// page downloads (make web), read back by web/unpack-data.js before the game
// starts. Each JSON file loses the white space between its tokens: the same
// values, fewer bytes to download. Strings are copied byte for byte, escapes
// included; the designers' notes (.md) stay out.
//
// The bundle: a 4-byte little-endian length, that many bytes of a JSON index
// [[path, size, paired?], ...] (paths under the game's share folder), then
// the files' bytes one after the other in the index's order: the atlas first,
// then like files side by side, which the compressor likes best. `paired`
// marks the atlas stored with its pixel rows woven in pairs (the first
// pixel of two rows, then the second of both, ...): a glyph's edge goes on
// down the next row, so the pair repeats more often than either row alone
// (a kilobyte less to download). The page undoes it as it unpacks.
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

// The atlas as the game bakes it: an 8-byte tag, width and height (32-bit
// little-endian), one byte a pixel, then the glyph tables.
const kAtlasPixelsAt = 16;

function atlasSize(bytes, name) {
  const width = bytes.length >= kAtlasPixelsAt ? bytes.readInt32LE(8) : 0;
  const height = bytes.length >= kAtlasPixelsAt ? bytes.readInt32LE(12) : 0;
  if (width <= 0 || height <= 0 || kAtlasPixelsAt + width * height > bytes.length)
    throw new Error(`${name}: not a font atlas of this game (no room for its pixels)`);
  return { width, height };
}

// Rows y and y + 1 woven together: pixel by pixel, one of each.
export function pairRows(atlas, name = 'the atlas') {
  const { width, height } = atlasSize(atlas, name);
  const out = Buffer.from(atlas);
  let at = kAtlasPixelsAt;
  for (let y = 0; y < height; y += 2)
    for (let x = 0; x < width; ++x)
      for (let d = 0; d < 2; ++d) out[at++] = atlas[kAtlasPixelsAt + (y + d) * width + x];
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
  const atlas = fs.readFileSync(atlasFile);
  // An odd last row has no partner: such an atlas goes as it is.
  const paired = atlasSize(atlas, atlasFile).height % 2 === 0;
  const entries = [{ path: 'fonts/ui-font.atlas', bytes: paired ? pairRows(atlas, atlasFile) : atlas, paired }];
  for (const rel of gather(dataDir, '', []).sort(byFolder)) {
    const src = path.join(dataDir, rel);
    const bytes = rel.endsWith('.json') ? Buffer.from(packJson(fs.readFileSync(src, 'utf8'))) : fs.readFileSync(src);
    entries.push({ path: `data/${rel}`, bytes });
  }
  const index = Buffer.from(JSON.stringify(entries.map((e) => (e.paired ? [e.path, e.bytes.length, 1] : [e.path, e.bytes.length]))));
  const head = Buffer.alloc(4);
  head.writeUInt32LE(index.length, 0);
  return Buffer.concat([head, index, ...entries.map((e) => e.bytes)]);
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const [dataDir, atlas, out] = process.argv.slice(2);
  if (!dataDir || !atlas || !out) {
    console.error('usage: node web/pack-data.mjs DATA_DIR ATLAS OUT');
    process.exit(2);
  }
  fs.writeFileSync(out, packBundle(dataDir, atlas));
}
