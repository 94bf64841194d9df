// The web bundle's JSON loses only the white space between tokens: every
// value reads back the same, strings (spaces and escapes in them) included.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { packJson } from '../pack-data.mjs';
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
