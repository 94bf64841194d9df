// The web build has no exceptions: an error that ends the game prints its
// line where it is raised and stops. Under node it must say what the native
// build says, with the same exit code, for broken content.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { repo, buildWeb } from './support.mjs';

const native = process.env.CR_NATIVE_GAME || path.join(repo, 'build', 'bin', 'crossing-rush');

// A copy of the game's data with one file changed.
function brokenData(file, change) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cr-stops-'));
  fs.cpSync(path.join(repo, 'content', 'data'), dir, { recursive: true });
  const at = path.join(dir, file);
  fs.writeFileSync(at, change(fs.readFileSync(at, 'utf8')));
  return dir;
}

function play(command, data) {
  const r = spawnSync(command[0], [...command.slice(1), '--headless', '--seconds', '1', '--data', data],
    { cwd: repo, encoding: 'utf8' });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

const web = ['node', '--no-experimental-fetch', path.join(buildWeb, 'headless.js')];

test('broken content stops the web build with the native build\'s message and exit code', () => {
  const cases = [
    ['a rule of the shop', 'shop.json', (t) => {
      const j = JSON.parse(t);
      j.hats[0].price = 'x';
      return JSON.stringify(j);
    }],
    ['a layout that is not JSON', 'layout/hud.json', (t) => t.slice(0, t.length / 2)],
    ['a missing strings file', 'strings/en.json', null],
  ];
  for (const [name, file, change] of cases) {
    const data = change ? brokenData(file, change) : brokenData('settings.json', (t) => t);
    if (!change) fs.rmSync(path.join(data, file));
    try {
      const n = play([native], data);
      const w = play(web, data);
      assert.equal(n.status, 1, `${name}: native: ${n.stderr}`);
      assert.equal(w.status, 1, `${name}: web: ${w.stderr}`);
      assert.equal(w.stdout, n.stdout, name);
      // The native build adds the JSON library's own words to a parse error.
      const first = (s) => s.split('\n')[0];
      assert.match(first(w.stderr), new RegExp(`^crossing-rush: ${file.replace('.', '\\.')}: `), name);
      assert.ok(first(n.stderr).startsWith(first(w.stderr)), `${name}:\n${n.stderr}\n${w.stderr}`);
    } finally {
      fs.rmSync(data, { recursive: true, force: true });
    }
  }
});
