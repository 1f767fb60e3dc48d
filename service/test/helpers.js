'use strict';
// A stand-in server on a free loopback port for one test file, and small clients of it.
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
// content type is checked on the way).
function firstPush(base, token, timeoutMs = 10000) {
  const http = require('node:http');
  return new Promise((resolve, reject) => {
    const req = http.get(`${base}/device/push?token=${token}`, (res) => {
      if (res.headers['content-type'] !== 'text/event-stream') reject(new Error(`the channel answered ${res.headers['content-type']}`));
      let text = '';
      res.on('data', (chunk) => {
        text += chunk;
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

module.exports = { start, call, signIn, signInAs, dataOf, serveSignedIn, onAFreshServer, accounts, socket, firstPush };
