// The web build's headless game under node prints what the native game
// prints, byte for byte, for a script and for autoplay, seed by seed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { repo, buildWeb } from './support.mjs';

const native = process.env.CR_NATIVE_GAME || path.join(repo, 'build', 'bin', 'crossing-rush');

function run(command, args) {
  const r = spawnSync(command[0], [...command.slice(1), ...args], { cwd: repo, encoding: 'buffer', maxBuffer: 1 << 28 });
  assert.equal(r.status, 0, `${command.join(' ')} ${args.join(' ')}: ${r.stderr}`);
  return r;
}

function both(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cr-headless-'));
  try {
    const n = run([native], [...args, '--profile', path.join(dir, 'profile.db')]);
    const w = run(['node', '--no-experimental-fetch', path.join(buildWeb, 'headless.js')], args);
    return { n, w };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const cases = [
  ['the example script', ['--headless', '--script', 'scripts/examples/first-race.txt', '--seed', '7']],
  ['two autoplay races, seed 1', ['--headless', '--autoplay', '--races', '2', '--seed', '1']],
  ['two autoplay races, seed 42', ['--headless', '--autoplay', '--races', '2', '--seed', '42']],
  ['ten seconds of the menu', ['--headless', '--seconds', '10', '--seed', '3']],
];

for (const [name, args] of cases) {
  test(`under node the web build prints what the native build prints: ${name}`, () => {
    const { n, w } = both(args);
    assert.ok(n.stdout.length > 0 || args.includes('--seconds'));
    assert.ok(Buffer.compare(n.stdout, w.stdout) === 0, `stdout differs:\n--- native\n${n.stdout}\n--- web\n${w.stdout}`);
    assert.ok(Buffer.compare(n.stderr, w.stderr) === 0, `stderr differs:\n--- native\n${n.stderr}\n--- web\n${w.stderr}`);
  });
}
