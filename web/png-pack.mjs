// A PNG's pixels deflated again at zlib's highest level, every other chunk
// kept as it is: the same picture in fewer bytes (the favicon is part of a
// first visit). The filtered rows are not touched, so nothing is decoded.
import zlib from 'node:zlib';

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// The smaller of the two; a file that is no PNG is refused with its name.
export function repackPng(bytes, name = 'the image') {
  if (bytes.length < 8 || !bytes.subarray(0, 8).equals(kSignature)) throw new Error(`${name}: not a PNG file`);
  const chunks = [];
  let at = 8;
  while (at < bytes.length) {
    if (at + 12 > bytes.length) throw new Error(`${name}: a PNG chunk cut short`);
    const length = bytes.readUInt32BE(at);
    if (at + 12 + length > bytes.length) throw new Error(`${name}: a PNG chunk cut short`);
    chunks.push({ type: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length), whole: bytes.subarray(at, at + 12 + length) });
    at += 12 + length;
  }
  const idat = chunks.filter((c) => c.type === 'IDAT');
  if (!idat.length) throw new Error(`${name}: a PNG without pixels`);
  const rows = zlib.inflateSync(Buffer.concat(idat.map((c) => c.data)));
  const packed = zlib.deflateSync(rows, { level: 9, memLevel: 9 });
  const out = [kSignature];
  for (const c of chunks) {
    if (c.type !== 'IDAT') out.push(c.whole);
    else if (c === idat[0]) out.push(chunk('IDAT', packed));
  }
  const result = Buffer.concat(out);
  return result.length < bytes.length ? result : bytes;
}
