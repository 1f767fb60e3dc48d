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
const { start, call, signIn, accounts, socket, holdThreadPool, whenCalled, inADataFolder, eventually } = require('./helpers');

const SERVER = path.join(__dirname, '..', 'server.js');

// The server as its own process on a free port; resolves once it listens.
// `prefix` runs it through another program (nsenter).
function launch(dir, prefix = [], env = {}) {
  const [program, ...args] = [...prefix, process.execPath, SERVER, '--port', '0', '--data', dir];
  const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, ...env } });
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

// The journal is made to take a new snapshot every few kilobytes, so the
// burst is killed while snapshots are written between its writes too.
test('every acknowledged write survives kill -9 at a random point of a burst, and a second server on the folder is refused', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tundo-durable-'));
  const running = [];
  const often = { TUNDO_SNAPSHOT_AFTER_BYTES: '4096' };
  try {
    const first = launch(dir, [], often);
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
    const again = launch(dir, [], often);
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

const post = (base, cookie, title) => call(base, 'POST', '/api/tasks', { cookie, body: { title, approx_area: 'Portland' } });
const titled = (app, title) => [...app.store.collection('tasks').values()].filter((t) => t.title === title);

// A write the disk refuses (full, read-only: here an injected failure) is
// answered 503 and is as if it never came: not kept in memory, not written
// later, not told to anyone, so a client that sends it again makes it once.
test('a change the disk refuses is answered 503, kept nowhere and told to nobody; reads go on meanwhile', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tundo-refused-'));
  const server = await start({ dataDir: dir });
  let live;
  try {
    const [poster, helper] = await Promise.all([signIn(server.base, ...accounts.poster), signIn(server.base, ...accounts.helper)]);
    const conversation = (await call(server.base, 'POST', '/api/chat/conversations', { cookie: poster, body: { other_user_id: 'u_helper' } })).json.data.conversation_id;
    live = socket(server.base, helper);
    await live.waitFor('authenticated');
    live.emit('join_conversation', { conversation_id: conversation });
    await live.waitFor('conversation_joined', (p) => p.conversation_id === conversation);

    for (const code of ['ENOSPC', 'EROFS']) {
      server.app.store.failWrites(code);
      const refused = await post(server.base, poster, `Refused while ${code}`);
      assert.deepEqual([refused.status, refused.json.error.code], [503, 'storage_unavailable'], refused.text);
      assert.match(refused.json.error.message, /could not save/);
      const message = await call(server.base, 'POST', `/api/chat/conversations/${conversation}/messages`, { cookie: poster, body: { text: `Lost while ${code}` } });
      assert.equal(message.status, 503);
      // Reads are answered as before.
      assert.equal((await call(server.base, 'GET', '/api/tasks/mine', { cookie: poster })).status, 200);
      assert.equal((await call(server.base, 'GET', `/api/chat/conversations/${conversation}/messages`, { cookie: helper })).status, 200);
      assert.equal((await call(server.base, 'GET', '/api/auth/me', { cookie: helper })).status, 200);
      // Signing in is a change too: refused alike, in words.
      const signingIn = await call(server.base, 'POST', '/api/auth/login', { body: { username: 'morgan@tundo.test', password: 'moderator-pass-1' } });
      assert.deepEqual([signingIn.status, signingIn.json.error.code], [503, 'storage_unavailable']);
      assert.deepEqual(titled(server.app, `Refused while ${code}`), [], 'not kept in memory');

      server.app.store.failWrites(null);
      assert.equal((await post(server.base, poster, `Refused while ${code}`)).status, 200, 'sent again once the disk takes it');
      assert.equal(titled(server.app, `Refused while ${code}`).length, 1, 'made once');
      const sent = await call(server.base, 'POST', `/api/chat/conversations/${conversation}/messages`, { cookie: poster, body: { text: `Sent after ${code}` } });
      assert.equal(sent.status, 200);
      // Events come in order: the first message the helper hears of is the one kept.
      const heard = await live.waitFor('new_message', (p) => p.conversation_id === conversation);
      assert.equal(heard.text, `Sent after ${code}`);
      live.events.length = 0;
    }
    const messages = (await call(server.base, 'GET', `/api/chat/conversations/${conversation}/messages`, { cookie: helper })).json.data.messages.map((m) => m.text);
    assert.deepEqual(messages.filter((t) => /while|after/.test(t)), ['Sent after ENOSPC', 'Sent after EROFS']);
  } finally {
    if (live) live.close();
    await server.close();
  }
  // Nor is anything refused on disk for the next start.
  const again = await start({ dataDir: dir });
  try {
    assert.equal(titled(again.app, 'Refused while ENOSPC').length, 1);
    assert.equal(titled(again.app, 'Refused while EROFS').length, 1);
  } finally {
    await again.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// A sign-up hashes its password before it adds the account; if meanwhile a
// change was put back, what the sign-up read may be gone, so it is refused
// rather than built on it.
test('a request under way when a refused change is put back is refused too', async () => {
  const server = await start();
  const poster = await signIn(server.base, ...accounts.poster);
  const hashing = whenCalled(require('../lib/security'), 'hashPassword');
  const pool = holdThreadPool();
  try {
    const body = { email: 'late@tundo.test', password: 'late-pass-123', username: 'latecomer', first_name: 'Lee', last_name: 'Late', city: '', region: '', preferred_currency: 'USD', is_helper: false };
    const signingUp = call(server.base, 'POST', '/api/auth/register', { body });
    // The sign-up waits for its hash (the pool is held) while a change is refused.
    await hashing.called;
    server.app.store.failWrites('ENOSPC');
    assert.equal((await post(server.base, poster, 'Refused first')).status, 503);
    server.app.store.failWrites(null);
    await pool.release();
    const refused = await signingUp;
    assert.deepEqual([refused.status, refused.json.error.code], [503, 'storage_unavailable'], refused.text);
    assert.equal([...server.app.store.collection('users').values()].some((u) => u.username === 'latecomer'), false);
    assert.equal((await call(server.base, 'POST', '/api/auth/register', { body })).status, 200, 'sent again, it is taken');
  } finally {
    hashing.restore();
    await pool.release();
    await server.close();
  }
});

test('temporary files of writes a crash cut short are removed at start', async () => {
  const leftovers = ['state.json.4242.tmp', 'state.json.4242.pieces.tmp', 'uploads/.Zq9-upload.tmp', 'uploads/.photo.png.tmp'];
  await inADataFolder(async (server, dir) => {
    for (const name of leftovers) assert.equal(fs.existsSync(path.join(dir, name)), false, name);
    assert.equal((await call(server.base, 'GET', '/uploads/kept.png')).status, 200, 'a kept upload stays');
  }, (dir) => {
    fs.mkdirSync(path.join(dir, 'uploads'));
    for (const name of leftovers) fs.writeFileSync(path.join(dir, name), Buffer.alloc(64 * 1024));
    fs.writeFileSync(path.join(dir, 'uploads', 'kept.png'), fs.readFileSync(path.join(__dirname, '..', 'sample', 'pictures', 'sample-moving.png')));
  });
});

// A disk of the test's own: a small tmpfs in a mount namespace (inside a user
// namespace, so no privilege is needed), held by a process that sleeps there;
// servers are started in it through nsenter, and the test reaches its files
// through that process's root.
async function smallDisk(size) {
  const mountPoint = fs.mkdtempSync(path.join(os.tmpdir(), 'tundo-disk-'));
  const holder = spawn('unshare', ['-rm', '--fork', 'sh', '-c', 'mount -t tmpfs -o size="$1" tmpfs "$0" && mkdir "$0/data" "$0/ro" && echo $$ && exec sleep 3600', mountPoint, size], { stdio: ['ignore', 'pipe', 'pipe'] });
  const pid = await new Promise((resolve, reject) => {
    let out = '';
    holder.stdout.on('data', (c) => {
      out += c;
      if (out.includes('\n')) resolve(Number(out.trim()));
    });
    holder.on('exit', (code) => reject(new Error(`no namespace (${code})`)));
  });
  const enter = ['nsenter', '-t', String(pid), '-U', '-m', '--preserve-credentials'];
  return {
    dir: mountPoint,
    files: `/proc/${pid}/root${mountPoint}`,
    launch: (sub) => launch(path.join(mountPoint, sub), enter),
    run: (command) => require('node:child_process').execFileSync(enter[0], [...enter.slice(1), 'sh', '-c', command, mountPoint]),
    close() {
      // The sleeper inside, then the unshare that waits for it.
      process.kill(pid, 'SIGKILL');
      holder.kill('SIGKILL');
      holder.stdout.destroy();
      holder.stderr.destroy();
      fs.rmSync(mountPoint, { recursive: true, force: true });
    },
  };
}

const namespacesWork = (() => {
  try {
    require('node:child_process').execFileSync('unshare', ['-rm', 'true'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
})();

test('on a full disk writes are refused and not written once space returns; a read-only folder is served for reading', { skip: !namespacesWork && 'user namespaces are not available here' }, async () => {
  const disk = await smallDisk('2m');
  const running = [];
  const task = (base, cookie, id) => call(base, 'GET', `/api/tasks/${id}`, { cookie });
  try {
    const first = disk.launch('data');
    running.push(first.child);
    const base = await first.listening;
    const cookie = await signIn(base, ...accounts.poster);
    const before = await post(base, cookie, 'Before the disk filled');
    assert.equal(before.status, 200, before.text);

    // Filled to the last byte.
    const filler = fs.openSync(path.join(disk.files, 'data', 'filler'), 'w');
    try {
      for (const chunk = Buffer.alloc(64 * 1024, 1); ;) fs.writeSync(filler, chunk);
    } catch (e) {
      assert.equal(e.code, 'ENOSPC');
    } finally {
      fs.closeSync(filler);
    }
    // Larger than the room left in the journal's last page.
    const large = (title) => call(base, 'POST', '/api/tasks', { cookie, body: { title, approx_area: 'Portland', description: 'x'.repeat(9000) } });
    for (const attempt of ['first', 'second']) {
      const refused = await large('While the disk was full');
      assert.deepEqual([refused.status, refused.json.error.code], [503, 'storage_unavailable'], `${attempt}: ${refused.text}`);
    }
    assert.equal((await task(base, cookie, before.json.data.task_id)).status, 200, 'reads go on');
    assert.equal((await call(base, 'GET', '/api/tasks/mine', { cookie })).status, 200);

    fs.rmSync(path.join(disk.files, 'data', 'filler'));
    // Sent again until taken ("try again in a moment"): the disk is tried
    // again at most once a second.
    let after;
    await eventually(async () => (after = await post(base, cookie, 'After space returned')).status !== 503, 'the disk to take writes again');
    assert.equal(after.status, 200, after.text);
    first.child.kill('SIGKILL');
    await first.exited;

    const second = disk.launch('data');
    running.push(second.child);
    const again = await second.listening;
    const titles = (await call(again, 'GET', '/api/tasks/mine?status=all', { cookie })).json.data.tasks.map((t) => t.title);
    assert.ok(titles.includes('Before the disk filled') && titles.includes('After space returned'), titles.join(', '));
    assert.equal(titles.includes('While the disk was full'), false, 'a refused write is not written once space returns');
    second.child.kill('SIGTERM');
    assert.equal((await second.exited).code, 0);

    // The same folder, read-only.
    disk.run('mount --bind "$0/data" "$0/ro" && mount -o remount,ro,bind "$0/ro"');
    const third = disk.launch('ro');
    running.push(third.child);
    const readOnly = await third.listening;
    assert.equal((await task(readOnly, cookie, after.json.data.task_id)).status, 200, 'reads on a read-only folder');
    const refused = await post(readOnly, cookie, 'On a read-only folder');
    assert.deepEqual([refused.status, refused.json.error.code], [503, 'storage_unavailable'], refused.text);
    third.child.kill('SIGTERM');
    assert.equal((await third.exited).code, 0);
  } finally {
    for (const child of running) if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    disk.close();
  }
});
