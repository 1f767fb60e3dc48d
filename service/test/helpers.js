'use strict';
// A stand-in server on a free loopback port for one test file, and small clients of it.
const fs = require('node:fs');
const path = require('node:path');
const { createApp } = require('../lib/app');
const WebSocket = require('ws');

async function start(options = {}) {
  const app = createApp({ log: () => {}, ...options });
  const base = await app.listen(0, '127.0.0.1');
  return { app, base, close: () => app.close() };
}

async function call(base, method, path, { cookie, body, raw, headers = {} } = {}) {
  const init = { method, headers: { ...headers } };
  if (cookie) init.headers.cookie = cookie;
  if (raw !== undefined) {
    init.body = raw;
    init.headers['content-type'] = init.headers['content-type'] || 'application/json';
  } else if (body !== undefined) {
    init.body = JSON.stringify(body);
    init.headers['content-type'] = 'application/json';
  }
  const res = await fetch(base + path, init);
  const text = await res.text();
  let json = null;
  try {
    json = JSON.parse(text);
  } catch {
    // not JSON
  }
  return { status: res.status, json, text, headers: res.headers };
}

async function signIn(base, username, password) {
  const res = await call(base, 'POST', '/api/auth/login', { body: { username, password } });
  if (res.status !== 200) throw new Error(`sign-in of ${username} failed: ${res.text}`);
  return res.headers.get('set-cookie').split(';')[0];
}

const accounts = {
  poster: ['paula@tundo.test', 'poster-pass-1'],
  helper: ['hector@tundo.test', 'helper-pass-1'],
  both: ['bea@tundo.test', 'both-pass-1'],
  mod: ['morgan@tundo.test', 'moderator-pass-1'],
};

// A Socket.IO client speaking the protocol's text frames over a WebSocket.
function socket(base, cookie) {
  const url = `${base.replace(/^http/, 'ws')}/socket.io/?EIO=4&transport=websocket`;
  const ws = new WebSocket(url, { headers: cookie ? { cookie } : {} });
  const events = [];
  const waiters = [];
  let connectError = null;
  ws.on('message', (data) => {
    const text = data.toString();
    if (text === '2') return ws.send('3');
    if (text.startsWith('0')) return ws.send('40');
    if (text.startsWith('44')) connectError = JSON.parse(text.slice(2));
    if (text.startsWith('42')) {
      const [name, payload] = JSON.parse(text.slice(2));
      events.push({ name, payload });
    }
    for (const w of [...waiters]) w();
  });
  const client = {
    events,
    emit(name, payload) {
      ws.send(`42${JSON.stringify([name, payload])}`);
    },
    // The first event of that name (and matching test) from now or already received.
    waitFor(name, test = () => true, timeoutMs = 10000) {
      return new Promise((resolve, reject) => {
        const check = () => {
          const found = events.find((e) => e.name === name && test(e.payload));
          if (found) {
            waiters.splice(waiters.indexOf(check), 1);
            clearTimeout(timer);
            resolve(found.payload);
          } else if (connectError) {
            waiters.splice(waiters.indexOf(check), 1);
            clearTimeout(timer);
            reject(Object.assign(new Error('connect_error'), { data: connectError }));
          }
        };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(check), 1);
          reject(new Error(`no "${name}" event within ${timeoutMs} ms`));
        }, timeoutMs);
        waiters.push(check);
        check();
      });
    },
    close() {
      ws.terminate();
    },
  };
  return client;
}

// The first push a registered device hears on its channel (the channel's
// content type is checked on the way); its `connected` is kept once the
// server has the channel, so a push sent after it reaches this device.
function firstPush(base, token, timeoutMs = 10000) {
  const http = require('node:http');
  let connected;
  const isConnected = new Promise((resolve) => { connected = resolve; });
  const push = new Promise((resolve, reject) => {
    const req = http.get(`${base}/device/push?token=${token}`, (res) => {
      if (res.headers['content-type'] !== 'text/event-stream') reject(new Error(`the channel answered ${res.headers['content-type']}`));
      let text = '';
      res.on('data', (chunk) => {
        text += chunk;
        if (text.startsWith(': connected\n\n')) connected();
        const m = /event: push\ndata: (.*)\n\n/.exec(text);
        if (m) {
          req.destroy();
          resolve(JSON.parse(m[1]));
        }
      });
    });
    req.on('error', (e) => (e.code === 'ECONNRESET' ? null : reject(e)));
    setTimeout(() => reject(new Error('no push')), timeoutMs).unref();
  });
  push.connected = isConnected;
  return push;
}

// The session cookies of the named sample accounts, in order.
const signInAs = (base, ...names) => Promise.all(names.map((name) => signIn(base, ...accounts[name])));

// The data of a call that must answer 200 (its text in the failure otherwise).
async function dataOf(base, cookie, method, path, body) {
  const res = await call(base, method, path, { cookie, body });
  require('node:assert/strict').equal(res.status, 200, `${method} ${path}: ${res.text}`);
  return res.json.data;
}

// A stand-in of the test file's own, started before its tests and closed after
// them; `ready(server, ...cookies)` gets it with the named accounts signed in.
function serveSignedIn(names, ready) {
  const { before, after } = require('node:test');
  let server;
  before(async () => {
    server = await start();
    ready(server, ...(await signInAs(server.base, ...names)));
  });
  after(() => server.close());
}

// A stand-in of one case's own, for cases that change accounts for good:
// `body(server, data, ...cookies)` with the named accounts signed in and
// `data` as dataOf on this server; closed however the case ends.
async function onAFreshServer(names, body) {
  const server = await start();
  try {
    const data = (cookie, method, path, sent) => dataOf(server.base, cookie, method, path, sent);
    return await body(server, data, ...(await signInAs(server.base, ...names)));
  } finally {
    await server.close();
  }
}

const samplePicture = (name) => fs.readFileSync(path.join(__dirname, '..', 'sample', 'pictures', name));
const box = (type, ...parts) => {
  const content = Buffer.concat(parts);
  const head = Buffer.alloc(8);
  head.writeUInt32BE(8 + content.length, 0);
  head.write(type, 4, 'latin1');
  return Buffer.concat([head, content]);
};
const u32 = (...values) => Buffer.concat(values.map((v) => { const b = Buffer.alloc(4); b.writeUInt32BE(v); return b; }));

// Pictures as small as their formats allow, of the size given: real headers,
// so the server reads how large each says it is.
const tinyPictures = {
  png: (width = 1, height = 1) => {
    const png = Buffer.from(samplePicture('sample-moving.png'));
    png.writeUInt32BE(width, 16);
    png.writeUInt32BE(height, 20);
    return png;
  },
  jpeg: () => samplePicture('sample-fence.jpg'),
  gif: (width = 1, height = 1) => {
    const b = Buffer.concat([Buffer.from('GIF89a'), Buffer.alloc(4), Buffer.from([0, 0, 0, 0x3b])]);
    b.writeUInt16LE(width, 6);
    b.writeUInt16LE(height, 8);
    return b;
  },
  webp: (width = 1, height = 1) => {
    const bits = Buffer.alloc(4);
    bits.writeUInt32LE(((width - 1) & 0x3fff) | (((height - 1) & 0x3fff) << 14));
    const vp8l = Buffer.concat([Buffer.from('VP8L'), Buffer.from([6, 0, 0, 0, 0x2f]), bits, Buffer.from([0])]);
    const size = Buffer.alloc(4);
    size.writeUInt32LE(4 + vp8l.length);
    return Buffer.concat([Buffer.from('RIFF'), size, Buffer.from('WEBP'), vp8l]);
  },
  heic: (width = 1, height = 1) => Buffer.concat([
    box('ftyp', Buffer.from('heic'), u32(0), Buffer.from('mif1heic')),
    box('meta', u32(0), box('iprp', box('ipco', box('ispe', u32(0, width, height))))),
  ]),
};

// Replaces `object[name]` with a function that says it was called (the
// promise `called`) and then does what the original does; `restore()` puts
// the original back.
function whenCalled(object, name) {
  const original = object[name];
  let seen;
  const called = new Promise((resolve) => { seen = resolve; });
  object[name] = (...args) => {
    seen();
    return original.apply(object, args);
  };
  return { called, restore: () => { object[name] = original; } };
}

// A server of its own in a data folder made for it (`prepare(dir)` puts
// files there first): `body(server, dir)`; both go however it ends.
async function inADataFolder(body, prepare = () => {}) {
  const os = require('node:os');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tundo-folder-'));
  try {
    prepare(dir);
    const server = await start({ dataDir: dir });
    try {
      return await body(server, dir);
    } finally {
      await server.close();
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Waits until `condition()` holds, looking every 10 ms; the limit only ends a
// wait that would never end, far beyond what a loaded machine needs.
async function eventually(condition, what, limitMs = 30000) {
  for (const end = Date.now() + limitMs; !(await condition());) {
    if (Date.now() > end) throw new Error(`waited ${limitMs} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

// Keeps every thread of libuv's pool (this process's: the in-process server's
// password hashing, file writes) waiting on a pipe nobody writes to, until
// release() is awaited; work given to the pool meanwhile waits behind it.
function holdThreadPool() {
  const os = require('node:os');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tundo-pool-'));
  const fifos = Array.from({ length: Number(process.env.UV_THREADPOOL_SIZE) || 4 }, (_, i) => path.join(dir, `hold-${i}`));
  for (const fifo of fifos) require('node:child_process').execFileSync('mkfifo', [fifo]);
  const held = fifos.map((fifo) => new Promise((resolve) => fs.open(fifo, 'r', (e, fd) => resolve(fd))));
  let released = null;
  return {
    release() {
      if (!released) {
        // A pipe opened for reading and writing lets the waiting opens
        // through; it stays open until every one of them has been (an open
        // the pool had not begun yet would wait for a writer otherwise).
        const writers = fifos.map((fifo) => fs.openSync(fifo, 'r+'));
        released = Promise.all(held).then((fds) => {
          for (const fd of [...fds, ...writers]) if (fd !== undefined) fs.closeSync(fd);
          fs.rmSync(dir, { recursive: true, force: true });
        });
      }
      return released;
    },
  };
}

module.exports = { whenCalled, inADataFolder, eventually, holdThreadPool, tinyPictures, samplePicture, start, call, signIn, signInAs, dataOf, serveSignedIn, onAFreshServer, accounts, socket, firstPush };
