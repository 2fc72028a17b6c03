// Runs the web build's check of its C++ library stand-ins (toolchain_gaps_check.cpp) under node.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const check = process.env.SPRINKLE_WEB_GAPS_CHECK || join(root, 'build/web/tests/web/toolchain_gaps_check.js');

test('the stand-ins for to_chars, from_chars and bit_cast give what the native library gives', () => {
  const run = spawnSync(process.execPath, [check], { encoding: 'utf8' });
  assert.equal(run.status, 0, `${check} said:\n${run.stdout}${run.stderr}`);
});
