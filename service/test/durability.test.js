'use strict';
// With a data folder, a write the server answered is on disk before the
// answer: killed at any point (kill -9) it starts again with every write it
// acknowledged. One server at a time keeps a folder: a second is refused.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { call, signIn, accounts } = require('./helpers');

const SERVER = path.join(__dirname, '..', 'server.js');

// The server as its own process on a free port; resolves once it listens.
function launch(dir) {
  const child = spawn(process.execPath, [SERVER, '--port', '0', '--data', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (c) => { stderr += c; });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal, stderr })));
  const listening = new Promise((resolve, reject) => {
    let stdout = '';
    child.stdout.on('data', (c) => {
      stdout += c;
      const m = /listening on (\S+)/.exec(stdout);
      if (m) resolve(m[1]);
    });
    exited.then(({ code }) => reject(new Error(`the server ended (${code}) before it listened: ${stderr}`)));
  });
  listening.catch(() => {}); // a server meant to be refused is never awaited listening
  return { child, exited, listening };
}

test('every acknowledged write survives kill -9 at a random point of a burst, and a second server on the folder is refused', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tundo-durable-'));
  const running = [];
  try {
    const first = launch(dir);
    running.push(first.child);
    const base = await first.listening;
    const cookie = await signIn(base, ...accounts.poster);

    // A second server on the same folder stops at once and says why.
    const second = launch(dir);
    running.push(second.child);
    const refused = await second.exited;
    assert.equal(refused.code, 1);
    assert.match(refused.stderr, new RegExp(`Another server \\(process ${first.child.pid}\\) is using the data folder`));

    const total = 120;
    const killAfter = 1 + Math.floor(Math.random() * (total - 1));
    const acknowledged = [];
    let next = 0;
    let killed = false;
    const post = async () => {
      while (next < total && !killed) {
        const title = `Burst task ${next}`;
        next += 1;
        let res;
        try {
          res = await call(base, 'POST', '/api/tasks', { cookie, body: { title, approx_area: 'Portland' } });
        } catch {
          return; // the connection died with the server
        }
        if (res.status !== 200) throw new Error(`${title}: ${res.status} ${res.text}`);
        if (killed) return;
        acknowledged.push({ id: res.json.data.task_id, title });
        if (acknowledged.length === killAfter) {
          killed = true;
          first.child.kill('SIGKILL');
        }
      }
    };
    await Promise.all(Array.from({ length: 6 }, post));
    assert.equal((await first.exited).signal, 'SIGKILL');
    assert.equal(acknowledged.length, killAfter);

    // The lock of the killed server is taken over; the session survives too.
    const again = launch(dir);
    running.push(again.child);
    const restarted = await again.listening;
    const missing = [];
    for (let i = 0; i < acknowledged.length; i += 12) {
      await Promise.all(acknowledged.slice(i, i + 12).map(async ({ id, title }) => {
        const res = await call(restarted, 'GET', `/api/tasks/${id}`, { cookie });
        if (res.status !== 200 || res.json.data.task.title !== title) missing.push(`${title} (${res.status})`);
      }));
    }
    assert.deepEqual(missing, [], `killed after ${killAfter} of ${total} acknowledged posts`);

    // Stopped in order, it gives the folder up.
    again.child.kill('SIGTERM');
    assert.equal((await again.exited).code, 0);
    assert.equal(fs.existsSync(path.join(dir, 'server.lock')), false);
  } finally {
    for (const child of running) if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
