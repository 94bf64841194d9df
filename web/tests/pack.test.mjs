// The web bundle's JSON loses only the white space between tokens: every
// value reads back the same, strings (spaces and escapes in them) included.
// The bundle's unpacking, the very script compiled into the glue, gives every
// file back under the path the game reads it at, and refuses a bundle that
// is not one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { packJson, packBundle } from '../pack-data.mjs';
import { repo } from './support.mjs';

test('packed JSON holds the same values in fewer bytes', () => {
  for (const text of [
    '{ "a" : [ 1, 2.50, -3e+2 ],\n\t"b": "two  words" }',
    '{"q": "a \\"quoted\\" word", "slash": "ends in \\\\", "next": " x "}',
    '[ "\\u00e9 \\n", true , null ]\r\n',
  ]) {
    const packed = packJson(text);
    assert.deepEqual(JSON.parse(packed), JSON.parse(text), text);
    assert.ok(!/\s/.test(packed.replace(/"(?:[^"\\]|\\.)*"/g, '')), packed);
  }
  // The game's own files, as the bundle carries them.
  const data = path.join(repo, 'content', 'data');
  for (const f of fs.readdirSync(data, { recursive: true }).filter((f) => f.endsWith('.json'))) {
    const text = fs.readFileSync(path.join(data, f), 'utf8');
    assert.deepEqual(JSON.parse(packJson(text)), JSON.parse(text), f);
  }
});

// web/unpack-data.js run as the glue runs it: its preRun step, and the
// glue's abort.
function unpack(bytes) {
  const Module = { crBundle: bytes };
  const abort = (what) => { throw new Error(`aborted: ${what}`); };
  const text = (heap, at, n) => Buffer.from(heap.subarray(at, at + n)).toString('utf8');
  new Function('Module', 'abort', 'UTF8ArrayToString',
    fs.readFileSync(new URL('../unpack-data.js', import.meta.url), 'utf8'))(Module, abort, text);
  Module.preRun.forEach((f) => f());
  const written = {};
  for (const [name, data] of Module.crFiles) written[name] = Buffer.from(data);
  return { written, left: Module.crBundle };
}

// A font atlas as the game bakes it: tag, width, height, pixels, tables.
function atlasOf(width, height) {
  const head = Buffer.alloc(16);
  head.write('CRATLAS1');
  head.writeInt32LE(width, 8);
  head.writeInt32LE(height, 12);
  const pixels = Buffer.from(Array.from({ length: width * height }, (_, i) => (i * 37 + (i >> 3)) & 255));
  return Buffer.concat([head, pixels, Buffer.from([0, 255, 10, 13, 0x80, 0xc3])]);
}

test('the bundle unpacks to the files the game reads, and a broken one is refused', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cr-bundle-'));
  try {
    fs.mkdirSync(path.join(dir, 'data', 'roads'), { recursive: true });
    fs.writeFileSync(path.join(dir, 'data', 'levels.json'), '{ "a": [1, 2],\n "b": "x  y" }\n');
    fs.writeFileSync(path.join(dir, 'data', 'roads', 'Road.json'), '[ "\\u00e9" ]');
    fs.writeFileSync(path.join(dir, 'data', 'README.md'), 'notes');
    // Rows woven in pairs, and an odd height that goes as it is.
    for (const [width, height] of [[5, 4], [3, 3], [1, 2]]) {
      const atlas = atlasOf(width, height);
      fs.writeFileSync(path.join(dir, 'atlas'), atlas);
      const bundle = packBundle(path.join(dir, 'data'), path.join(dir, 'atlas'));
      // As the page hands it over (an ArrayBuffer) and as node reads it (a
      // Buffer inside a larger one).
      const pooled = Buffer.concat([Buffer.from('xx'), bundle]).subarray(2);
      for (const given of [bundle.buffer.slice(bundle.byteOffset, bundle.byteOffset + bundle.length), pooled]) {
        const { written, left } = unpack(given);
        assert.deepEqual(Object.keys(written).sort(),
          ['/game/data/levels.json', '/game/data/roads/Road.json', '/game/fonts/ui-font.atlas']);
        assert.equal(written['/game/data/levels.json'].toString(), '{"a":[1,2],"b":"x  y"}');
        assert.deepEqual(JSON.parse(written['/game/data/roads/Road.json']), ['\u00e9']);
        assert.ok(written['/game/fonts/ui-font.atlas'].equals(atlas), `the ${width} x ${height} atlas comes back byte for byte`);
        assert.equal(left, undefined, 'the page\'s copy is let go');
      }
    }

    fs.writeFileSync(path.join(dir, 'atlas'), atlasOf(4, 2));
    const bundle = packBundle(path.join(dir, 'data'), path.join(dir, 'atlas'));
    const length = bundle.readUInt32LE(0);
    const index = JSON.parse(bundle.subarray(4, 4 + length));
    const withIndex = (list) => {
      const text = Buffer.from(JSON.stringify(list));
      const head = Buffer.alloc(4);
      head.writeUInt32LE(text.length);
      return Buffer.concat([head, text, bundle.subarray(4 + length)]);
    };
    const broken = [
      ['nothing', undefined, /nothing was downloaded/],
      ['three bytes', new Uint8Array(3), /too short/],
      ['a garbled index', Buffer.concat([Buffer.from([4, 0, 0, 0]), Buffer.from('[[no')]), /no index/],
      ['an index that is no list', Buffer.concat([Buffer.from([1, 0, 0, 0]), Buffer.from('7')]), /no index/],
      ['a cut bundle', bundle.subarray(0, bundle.length - 1), /counts \d+ bytes of \d+/],
      ['trailing bytes', Buffer.concat([bundle, Buffer.from([1])]), /counts \d+ bytes of \d+/],
      ['a JSON file marked as a woven atlas', withIndex(index.map((e) => [e[0], e[1], 1])), /without room for its pixels/],
    ];
    for (const [name, bytes, message] of broken)
      assert.throws(() => unpack(bytes), message, name);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
