// Copies the content files into the web bundle (make web), each JSON file
// without the white space between its tokens: the same values, fewer bytes
// to download. Strings are copied byte for byte, escapes included; the
// designers' notes (.md) stay out.
//   node web/pack-data.mjs FROM TO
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

function copy(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const entry of fs.readdirSync(from, { withFileTypes: true })) {
    const src = path.join(from, entry.name);
    const dst = path.join(to, entry.name);
    if (entry.isDirectory()) copy(src, dst);
    else if (entry.name.endsWith('.md')) continue;
    else if (entry.name.endsWith('.json')) fs.writeFileSync(dst, packJson(fs.readFileSync(src, 'utf8')));
    else fs.copyFileSync(src, dst);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const [from, to] = process.argv.slice(2);
  if (!from || !to) {
    console.error('usage: node web/pack-data.mjs FROM TO');
    process.exit(2);
  }
  copy(from, to);
}
