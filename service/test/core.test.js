'use strict';
// The core: routing before sessions, the envelope, validation, access helpers,
// bare records and bytes, failures inside handlers, persistence.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { start, call, signIn, accounts } = require('./helpers');

const fixtureDomains = path.join(__dirname, 'fixtures', 'domains');
let server;
let poster;
let helper;
let mod;

before(async () => {
  server = await start({ extraDomainsDirs: [fixtureDomains] });
  poster = await signIn(server.base, ...accounts.poster);
  helper = await signIn(server.base, ...accounts.helper);
  mod = await signIn(server.base, ...accounts.mod);
});
after(() => server.close());

test('an unknown route is 404 route_not_found whether signed in or not', async () => {
  for (const cookie of [undefined, poster, 'nh_session=forged']) {
    for (const [method, p] of [['GET', '/api/nowhere'], ['DELETE', '/api/fixture/open'], ['POST', '/']]) {
      const res = await call(server.base, method, p, { cookie });
      assert.equal(res.status, 404, `${method} ${p}`);
      assert.deepEqual(res.json, { ok: false, error: { code: 'route_not_found', message: `No route ${method} ${p}` } });
    }
  }
});

test('a route that needs a session answers 401 with a session-ending code without one', async () => {
  for (const cookie of [undefined, 'nh_session=forged', 'other=1']) {
    const res = await call(server.base, 'GET', '/api/fixture/moderation', { cookie });
    assert.equal(res.status, 401);
    assert.equal(res.json.error.code, 'unauthorized');
  }
  const open = await call(server.base, 'GET', '/api/fixture/open', { cookie: poster });
  assert.deepEqual(open.json, { ok: true, data: { signed_in: true } });
});

test('bodies are checked: bad JSON 400, wrong shapes 422 naming the field in words, too big 413', async () => {
  const cases = [
    { raw: '{"name":', status: 400, code: 'bad_request' },
    { body: {}, status: 422, code: 'validation_error', message: 'The name is required' },
    { body: { name: 5 }, status: 422, code: 'validation_error', message: 'The name must be text' },
    { body: { name: 'x'.repeat(21) }, status: 422, code: 'validation_error', message: 'The name must be at most 20 characters' },
    { body: { name: 'a', count: -1 }, status: 422, code: 'validation_error', message: 'The count must be at least 0' },
    { body: [1, 2], status: 422, code: 'validation_error' },
    { raw: JSON.stringify({ name: 'x'.repeat(2 * 1024 * 1024) }), status: 413, code: 'payload_too_large' },
  ];
  for (const c of cases) {
    const res = await call(server.base, 'POST', '/api/fixture/things', { cookie: poster, body: c.body, raw: c.raw });
    assert.equal(res.status, c.status, JSON.stringify(c.body ?? c.raw.slice(0, 30)));
    assert.equal(res.json.ok, false);
    assert.equal(res.json.error.code, c.code);
    if (c.message) assert.equal(res.json.error.message, c.message);
  }
});

test('own records only: the owner reads, another user gets 403, a missing one 404', async () => {
  const made = await call(server.base, 'POST', '/api/fixture/things', { cookie: poster, body: { name: 'lamp' } });
  const id = made.json.data.thing.id;
  assert.equal((await call(server.base, 'GET', `/api/fixture/things/${id}`, { cookie: poster })).status, 200);
  const other = await call(server.base, 'GET', `/api/fixture/things/${id}`, { cookie: helper });
  assert.equal(other.status, 403);
  assert.equal(other.json.error.code, 'forbidden');
  assert.equal((await call(server.base, 'GET', '/api/fixture/things/nope', { cookie: poster })).json.error.code, 'not_found');
});

test('moderation is for the moderator only', async () => {
  assert.equal((await call(server.base, 'GET', '/api/fixture/moderation', { cookie: mod })).status, 200);
  for (const cookie of [poster, helper]) {
    const res = await call(server.base, 'GET', '/api/fixture/moderation', { cookie });
    assert.equal(res.status, 403);
    assert.equal(res.json.error.code, 'forbidden');
  }
});

test('bare records and bytes go out as they are; a failing handler is a 500 envelope', async () => {
  assert.deepEqual((await call(server.base, 'GET', '/api/fixture/raw', { cookie: poster })).json, { bare: true });
  const bytes = await call(server.base, 'GET', '/api/fixture/bytes', { cookie: poster });
  assert.equal(bytes.text, 'a,b\n');
  assert.match(bytes.headers.get('content-disposition'), /x\.csv/);
  const crash = await call(server.base, 'GET', '/api/fixture/crash', { cookie: poster });
  assert.equal(crash.status, 500);
  assert.equal(crash.json.error.code, 'internal_error');
  assert.doesNotMatch(crash.text, /boom/);
});

test('--data keeps the state across restarts, written whole', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tundo-service-'));
  try {
    let s = await start({ dataDir: dir, extraDomainsDirs: [fixtureDomains] });
    let cookie = await signIn(s.base, ...accounts.poster);
    const made = await call(s.base, 'POST', '/api/fixture/things', { cookie, body: { name: 'kept' } });
    await s.close();
    assert.deepEqual(fs.readdirSync(dir).filter((n) => n.endsWith('.tmp')), []);
    s = await start({ dataDir: dir, extraDomainsDirs: [fixtureDomains] });
    // The session survives too.
    const again = await call(s.base, 'GET', `/api/fixture/things/${made.json.data.thing.id}`, { cookie });
    assert.equal(again.status, 200);
    assert.equal(again.json.data.thing.name, 'kept');
    await s.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
