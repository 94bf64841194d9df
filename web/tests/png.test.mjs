// The icons' pixels deflated again: the same picture, chunks and checksums
// a browser accepts, never a larger file, and a clear refusal of what is no PNG.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import zlib from 'node:zlib';
import { repackPng } from '../png-pack.mjs';

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function chunksOf(png) {
  const out = [];
  for (let at = 8; at < png.length;) {
    const n = png.readUInt32BE(at);
    const body = png.subarray(at + 4, at + 8 + n);
    assert.equal(png.readUInt32BE(at + 8 + n), zlib.crc32(body), 'each chunk keeps a right checksum');
    out.push({ type: body.toString('latin1', 0, 4), data: body.subarray(4) });
    at += 12 + n;
  }
  return out;
}

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const header = Buffer.from([0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, 0]);
// 16 rows of 16 RGBA pixels, each row led by its filter byte.
const rows = Buffer.from(Array.from({ length: 16 * 65 }, (_, i) => (i % 65 === 0 ? 0 : (i * 7) % 13 < 6 ? 200 : (i >> 4) & 255)));

test('an icon deflated again keeps its pixels and its other chunks, in fewer bytes', () => {
  const fast = zlib.deflateSync(rows, { level: 1 });
  const png = Buffer.concat([signature, chunk('IHDR', header), chunk('tEXt', Buffer.from('Title\0icon')),
    chunk('IDAT', fast.subarray(0, 40)), chunk('IDAT', fast.subarray(40)), chunk('IEND', Buffer.alloc(0))]);
  const packed = repackPng(png);
  assert.ok(packed.length < png.length, `${packed.length} < ${png.length}`);
  assert.ok(packed.subarray(0, 8).equals(signature));
  const chunks = chunksOf(packed);
  assert.deepEqual(chunks.map((c) => c.type), ['IHDR', 'tEXt', 'IDAT', 'IEND'], 'the pixels in one chunk where they were');
  assert.ok(zlib.inflateSync(chunks[2].data).equals(rows));
  assert.ok(chunks[1].data.equals(Buffer.from('Title\0icon')));

  // Already at its best: the file as it was.
  assert.equal(repackPng(packed), packed);
});

test('what is no PNG is refused with its name', () => {
  const good = Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
  for (const [what, bytes, message] of [
    ['a text file', Buffer.from('not a picture at all'), /icon-32\.png: not a PNG file/],
    ['a cut file', good.subarray(0, good.length - 5), /icon-32\.png: a PNG chunk cut short/],
    ['no pixels', Buffer.concat([signature, chunk('IHDR', header), chunk('IEND', Buffer.alloc(0))]), /icon-32\.png: a PNG without pixels/],
  ])
    assert.throws(() => repackPng(bytes, 'icon-32.png'), message, what);
});
