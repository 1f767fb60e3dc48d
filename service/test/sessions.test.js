'use strict';
// Signing in and out: passwords, two-factor codes, sessions and their end.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { start, call, signIn, accounts, holdThreadPool, whenCalled } = require('./helpers');
const { totp } = require('../lib/security');

const BEA_SECRET = 'JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP';
let server;
before(async () => { server = await start(); });
after(() => server.close());

const me = (cookie) => call(server.base, 'GET', '/api/auth/me', { cookie });

test('login sets an HttpOnly nh_session cookie that signs the requests in', async () => {
  const res = await call(server.base, 'POST', '/api/auth/login', { body: { username: 'PAULA@tundo.test', password: 'poster-pass-1' } });
  assert.equal(res.status, 200);
  assert.equal(res.json.data.user_id, 'u_poster');
  const setCookie = res.headers.get('set-cookie');
  assert.match(setCookie, /^nh_session=[A-Za-z0-9_-]{40,}; Path=\/; HttpOnly/);
  const cookie = setCookie.split(';')[0];
  assert.equal((await me(cookie)).json.data.user_id, 'u_poster');
  // By user name too.
  assert.equal((await call(server.base, 'POST', '/api/auth/login', { body: { username: 'hectorh', password: 'helper-pass-1' } })).status, 200);
});

test('a wrong password or unknown account is refused alike, without a cookie', async () => {
  for (const body of [{ username: 'paula@tundo.test', password: 'nope' }, { username: 'nobody@tundo.test', password: 'poster-pass-1' }]) {
    const res = await call(server.base, 'POST', '/api/auth/login', { body });
    assert.equal(res.status, 401);
    assert.equal(res.json.error.code, 'invalid_credentials');
    assert.equal(res.headers.get('set-cookie'), null);
  }
});

test('two-factor sign-in takes a current code or a recovery code once', async () => {
  const first = await call(server.base, 'POST', '/api/auth/login', { body: { username: 'bea@tundo.test', password: 'both-pass-1' } });
  assert.equal(first.json.data.two_factor_required, true);
  assert.equal(first.headers.get('set-cookie'), null);
  const challenge = first.json.data.two_factor_challenge;
  const wrong = await call(server.base, 'POST', '/api/auth/login/2fa', { body: { challenge, code: '000000' } });
  assert.equal(wrong.status, 401);
  assert.equal(wrong.json.error.code, 'invalid_two_factor_code');
  const good = await call(server.base, 'POST', '/api/auth/login/2fa', { body: { challenge, code: totp(BEA_SECRET) } });
  assert.equal(good.status, 200);
  assert.equal((await me(good.headers.get('set-cookie').split(';')[0])).json.data.user_id, 'u_both');
  // The challenge is spent.
  assert.equal((await call(server.base, 'POST', '/api/auth/login/2fa', { body: { challenge, code: totp(BEA_SECRET) } })).status, 401);

  const withRecovery = async (code = 'a1b2-c3d4') => {
    const again = await call(server.base, 'POST', '/api/auth/login', { body: { username: 'bea@tundo.test', password: 'both-pass-1' } });
    return call(server.base, 'POST', '/api/auth/login/2fa', { body: { challenge: again.json.data.two_factor_challenge, code } });
  };
  assert.equal((await withRecovery()).status, 200);
  assert.equal((await withRecovery()).status, 401);
  // As the app sends it: letters and digits only, upper-cased.
  assert.equal((await withRecovery('E5F6G7H8')).status, 200);
  assert.equal((await withRecovery('e5f6-g7h8')).status, 401);
});

test('registration signs in; the e-mail and user name are taken afterwards', async () => {
  const body = { email: 'new@tundo.test', password: 'long-enough-1', username: 'newbie', first_name: 'Nia', last_name: 'New', city: 'Portland', region: 'OR', preferred_currency: 'USD', is_helper: false };
  const res = await call(server.base, 'POST', '/api/auth/register', { body });
  assert.equal(res.status, 200);
  const cookie = res.headers.get('set-cookie').split(';')[0];
  assert.equal((await me(cookie)).json.data.username, 'newbie');
  assert.equal((await call(server.base, 'POST', '/api/auth/register', { body })).json.error.code, 'email_taken');
  assert.equal((await call(server.base, 'POST', '/api/auth/register', { body: { ...body, email: 'other@tundo.test' } })).json.error.code, 'username_taken');
  assert.equal((await call(server.base, 'POST', '/api/auth/register', { body: { ...body, email: 'x@tundo.test', username: 'x1', password: 'short' } })).status, 422);
});

test('logout ends the session; the old cookie is then unauthorized', async () => {
  const cookie = await signIn(server.base, ...accounts.helper);
  const out = await call(server.base, 'POST', '/api/auth/logout', { cookie });
  assert.equal(out.json.data.logged_out, true);
  assert.match(out.headers.get('set-cookie'), /Max-Age=0/);
  const after = await me(cookie);
  assert.equal(after.status, 401);
  assert.equal(after.json.error.code, 'unauthorized');
});

test('sessions are listed and revoked; a password change ends the others', async () => {
  const a = await signIn(server.base, ...accounts.poster);
  const b = await signIn(server.base, ...accounts.poster);
  const list = (await call(server.base, 'GET', '/api/users/me/sessions', { cookie: a })).json.data.sessions;
  assert.ok(list.length >= 2);
  assert.equal(list.filter((s) => s.is_current).length, 1);
  const other = list.find((s) => !s.is_current);
  // Another user's session is not theirs to end.
  const helper = await signIn(server.base, ...accounts.helper);
  assert.equal((await call(server.base, 'DELETE', `/api/users/me/sessions/${other.id}`, { cookie: helper })).status, 403);
  assert.equal((await call(server.base, 'DELETE', `/api/users/me/sessions/${other.id}`, { cookie: a })).status, 200);

  const c = await signIn(server.base, ...accounts.poster);
  const wrong = await call(server.base, 'POST', '/api/users/me/change-password', { cookie: a, body: { current_password: 'bad', new_password: 'fresh-pass-22' } });
  assert.equal(wrong.status, 403);
  const changed = await call(server.base, 'POST', '/api/users/me/change-password', { cookie: a, body: { current_password: 'poster-pass-1', new_password: 'fresh-pass-22' } });
  assert.equal(changed.status, 200);
  assert.equal((await me(a)).status, 200);
  assert.equal((await me(c)).status, 401);
  assert.equal((await me(b)).status, 401);
  assert.equal((await call(server.base, 'POST', '/api/auth/login', { body: { username: 'paula@tundo.test', password: 'fresh-pass-22' } })).status, 200);
  await call(server.base, 'POST', '/api/users/me/change-password', { cookie: a, body: { current_password: 'fresh-pass-22', new_password: 'poster-pass-1' } });
});

test('a password reset token from the outbox sets a new password and ends every session', async () => {
  const cookie = await signIn(server.base, ...accounts.mod);
  assert.deepEqual((await call(server.base, 'POST', '/api/auth/reset-password', { body: { username: 'nobody@x.test' } })).json.data, { queued: true });
  await call(server.base, 'POST', '/api/auth/reset-password', { body: { username: 'morgan@tundo.test' } });
  const mail = [...server.app.store.collection('outbox').values()].filter((m) => m.to_user_id === 'u_mod').pop();
  const token = mail.body.split(': ')[1];
  assert.equal((await call(server.base, 'POST', '/api/auth/reset-password/confirm', { body: { token: 'bogus', password: 'brand-new-pass' } })).status, 400);
  assert.equal((await call(server.base, 'POST', '/api/auth/reset-password/confirm', { body: { token, password: 'brand-new-pass' } })).json.data.reset, true);
  assert.equal((await me(cookie)).status, 401);
  assert.equal((await call(server.base, 'POST', '/api/auth/reset-password/confirm', { body: { token, password: 'again-new-pass' } })).status, 400);
  assert.equal((await call(server.base, 'POST', '/api/auth/login', { body: { username: 'morgan@tundo.test', password: 'brand-new-pass' } })).status, 200);
});

test('a new recovery e-mail takes effect once its confirmation token from the outbox is used; sign-in is unchanged', async () => {
  const body = { email: 'rec@tundo.test', password: 'rec-pass-123', username: 'recoverer', first_name: 'Rita', last_name: 'Rec', city: '', region: '', preferred_currency: 'USD', is_helper: false };
  const cookie = (await call(server.base, 'POST', '/api/auth/register', { body })).headers.get('set-cookie').split(';')[0];
  const asked = await call(server.base, 'POST', '/api/users/me/change-email', { cookie, body: { current_password: 'rec-pass-123', new_email: 'rita.new@tundo.test' } });
  assert.equal(asked.status, 200, asked.text);
  const mail = [...server.app.store.collection('outbox').values()].filter((m) => m.to === 'rita.new@tundo.test').pop();
  const token = mail.body.split(': ')[1];
  const confirmed = await call(server.base, 'GET', `/api/auth/verify-email?token=${encodeURIComponent(token)}`);
  assert.equal(confirmed.status, 200, confirmed.text);
  const contact = (await call(server.base, 'GET', '/api/users/me', { cookie })).json.data.user.contact;
  assert.equal(contact.email, 'rita.new@tundo.test');
  assert.equal(contact.email_verified, true);
  assert.equal((await call(server.base, 'GET', `/api/auth/verify-email?token=${encodeURIComponent(token)}`)).status, 400, 'the token works once');
  // Password resets go to the recovery address; the sign-in e-mail stays.
  await call(server.base, 'POST', '/api/auth/reset-password', { body: { username: 'recoverer' } });
  assert.equal([...server.app.store.collection('outbox').values()].pop().to, 'rita.new@tundo.test');
  assert.equal((await call(server.base, 'POST', '/api/auth/login', { body: { username: 'rec@tundo.test', password: 'rec-pass-123' } })).status, 200);
});

test('account deletion needs the password, ends the sessions and the sign-in', async () => {
  const body = { email: 'gone@tundo.test', password: 'gone-pass-123', username: 'goner', first_name: 'Gus', last_name: 'Gone', city: '', region: '', preferred_currency: 'USD', is_helper: false };
  const cookie = (await call(server.base, 'POST', '/api/auth/register', { body })).headers.get('set-cookie').split(';')[0];
  assert.equal((await call(server.base, 'DELETE', '/api/users/me', { cookie, body: { current_password: 'wrong' } })).status, 403);
  assert.equal((await call(server.base, 'DELETE', '/api/users/me', { cookie, body: {} })).status, 422);
  const done = await call(server.base, 'DELETE', '/api/users/me', { cookie, body: { current_password: 'gone-pass-123' } });
  assert.equal(done.json.data.deleted, true);
  assert.equal((await me(cookie)).status, 401);
  assert.equal((await call(server.base, 'POST', '/api/auth/login', { body: { username: 'gone@tundo.test', password: 'gone-pass-123' } })).status, 401);
});

test('passwords are stored as scrypt hashes and never answered', async () => {
  const cookie = await signIn(server.base, ...accounts.helper);
  const mine = await call(server.base, 'GET', '/api/users/me', { cookie });
  const other = await call(server.base, 'GET', '/api/users/u_both', { cookie });
  for (const res of [mine, other]) assert.doesNotMatch(res.text, /password_hash|scrypt\$|totp_secret|recovery_codes/);
  assert.doesNotMatch(other.text, /bea@tundo\.test/);
  assert.match(server.app.store.collection('users').get('u_helper').password_hash, /^scrypt\$/);
});

test('two-factor sign-in is turned on with a code of the new secret and off with password and code', async () => {
  const cookie = await signIn(server.base, ...accounts.helper);
  const setup = (await call(server.base, 'POST', '/api/auth/2fa/setup', { cookie })).json.data;
  assert.match(setup.otpauth_url, /^otpauth:\/\/totp\/Tundo%3Ahector%40tundo\.test\?secret=[A-Z2-7]+&issuer=Tundo/);
  const verify = (code, password = 'helper-pass-1') => call(server.base, 'POST', '/api/auth/2fa/verify', { cookie, body: { code, password } });
  assert.equal((await verify(totp(setup.secret), 'wrong')).status, 403);
  assert.equal((await verify('123456')).status, 422);
  const on = (await verify(totp(setup.secret))).json.data;
  assert.equal(on.enabled, true);
  assert.equal(on.recovery_codes.length, 8);
  const status = (await call(server.base, 'GET', '/api/auth/2fa/status', { cookie })).json.data;
  assert.deepEqual(status, { enabled: true, recovery_codes_remaining: 8, globally_disabled: false });
  const login = await call(server.base, 'POST', '/api/auth/login', { body: { username: 'hectorh', password: 'helper-pass-1' } });
  assert.equal(login.json.data.two_factor_required, true);
  const off = await call(server.base, 'POST', '/api/auth/2fa/disable', { cookie, body: { password: 'helper-pass-1', code: on.recovery_codes[0] } });
  assert.equal(off.json.data.enabled, false);
  assert.equal((await call(server.base, 'POST', '/api/auth/login', { body: { username: 'hectorh', password: 'helper-pass-1' } })).json.data.two_factor_required, false);
});

// The app sends no User-Agent: its sessions and sign-ins then name no device,
// and the app shows its own (localised) words for one.
test('a session and a sign-in without a user agent name no device', async () => {
  const http = require('node:http');
  const body = JSON.stringify({ username: 'hector@tundo.test', password: 'helper-pass-1' });
  const cookie = await new Promise((resolve, reject) => {
    const url = new URL('/api/auth/login', server.base);
    const req = http.request(url, { method: 'POST', headers: { 'content-type': 'application/json', 'content-length': Buffer.byteLength(body) } }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.headers['set-cookie'][0].split(';')[0]));
    });
    req.on('error', reject);
    req.end(body);
  });
  const sessions = (await call(server.base, 'GET', '/api/users/me/sessions', { cookie })).json.data.sessions;
  assert.equal(sessions.find((s) => s.is_current).device, null);
  const history = (await call(server.base, 'GET', '/api/users/me/login-history', { cookie })).json.data.login_history;
  assert.equal(history[0].device, null);
  // A named agent still names its device.
  const named = await signIn(server.base, ...accounts.helper);
  const again = (await call(server.base, 'GET', '/api/users/me/sessions', { cookie: named })).json.data.sessions;
  assert.equal(typeof again.find((s) => s.is_current).device, 'string');
});

test('a failed sign-in against an account shows in its sign-in history with its reason', async () => {
  const wrong = await call(server.base, 'POST', '/api/auth/login', { body: { username: 'hector@tundo.test', password: 'not-his-pass' } });
  assert.equal(wrong.status, 401);
  const cookie = await signIn(server.base, ...accounts.helper);
  const history = (await call(server.base, 'GET', '/api/users/me/login-history', { cookie })).json.data.login_history;
  assert.equal(history[0].success, true);
  const failed = history.find((h) => h.success === false);
  assert.ok(failed, JSON.stringify(history));
  assert.equal(failed.failure_reason, 'Wrong password');
  assert.doesNotMatch(JSON.stringify(history), /not-his-pass/);
});

// Sign-in announces how long its session lasts; past that it is over,
// however recently it was used, and the realtime channel takes it no more.
test('a session ends at the lifetime sign-in announces', async () => {
  const res = await call(server.base, 'POST', '/api/auth/login', { body: { username: 'hectorh', password: 'helper-pass-1' } });
  const lifetime = res.json.data.expires_in_seconds;
  assert.equal(lifetime, 30 * 24 * 3600);
  const cookie = res.headers.get('set-cookie').split(';')[0];
  assert.match(res.headers.get('set-cookie'), new RegExp(`Max-Age=${lifetime}`));
  const sessions = server.app.store.collection('sessions');
  const session = [...sessions.values()].pop();
  for (const [ago, status] of [[lifetime - 60, 200], [lifetime + 1, 401], [400 * 24 * 3600, 401]]) {
    sessions.set(session.id, { ...session, created_at: new Date(Date.now() - ago * 1000).toISOString() });
    assert.equal((await me(cookie)).status, status, `begun ${ago} s ago`);
  }
  assert.equal(sessions.has(session.id), false, 'an ended session is dropped');
  const live = require('./helpers').socket(server.base, cookie);
  try {
    await assert.rejects(live.waitFor('authenticated', () => true, 3000));
  } finally {
    live.close();
  }
});

// Checking a password takes tens of milliseconds of hashing, done on libuv's
// thread pool so that the event loop (which this test shares with the server)
// goes on answering everyone else. The pool is held busy here until the other
// client has had its answers, so the check cannot end first however fast or
// loaded the machine is; a hash computed on the event loop would answer the
// sign-in before them.
test('a sign-in being checked does not keep another client\'s request from being answered', async () => {
  const security = require('../lib/security');
  const cookie = await signIn(server.base, ...accounts.poster);
  const pool = holdThreadPool();
  const checking = whenCalled(security, 'verifyPassword');
  try {
    let answered = false;
    const signingIn = call(server.base, 'POST', '/api/auth/login', { body: { username: 'hectorh', password: 'helper-pass-1' } }).then((res) => {
      answered = true;
      return res;
    });
    await checking.called;
    // Requests one after another, each answered while the sign-in waits for its hash.
    for (let i = 0; i < 3; i += 1) assert.equal((await call(server.base, 'GET', '/api/auth/me', { cookie })).status, 200);
    assert.equal(answered, false, 'the sign-in is still being checked');
    await pool.release();
    assert.equal((await signingIn).status, 200);
  } finally {
    checking.restore();
    await pool.release();
  }
});



// A request from another loopback address, as a second client machine.
function from(base, address, method, route, body) {
  const http = require('node:http');
  const text = JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = http.request(new URL(route, base), { method, localAddress: address, headers: { 'content-type': 'application/json', 'content-length': Buffer.byteLength(text) } }, (res) => {
      let data = '';
      res.on('data', (c) => { data += c; });
      res.on('end', () => resolve({ status: res.statusCode, json: JSON.parse(data), headers: res.headers }));
    });
    req.on('error', reject);
    req.end(text);
  });
}

// The limits' clock is the test's: it stands still unless moved on.
const manualClock = () => {
  let at = Date.now();
  const clock = () => at;
  clock.advance = (ms) => { at += ms; };
  return clock;
};

test('password guesses are counted before they are checked: many sent at once are held to the limit, and the right one among them is no way in', async () => {
  const own = await start({ clock: manualClock() });
  try {
    const guesses = Array.from({ length: 200 }, (_, i) => ({ username: 'paula@tundo.test', password: i === 150 ? 'poster-pass-1' : `guess-${i}` }));
    const answers = await Promise.all(guesses.map((body) => call(own.base, 'POST', '/api/auth/login', { body })));
    const statuses = answers.map((a) => a.status);
    // Five free, and one more that starts the wait.
    assert.equal(statuses.filter((s) => s !== 429).length, 6);
    assert.notEqual(statuses[150], 200, 'the right password sent among the guesses');
    const refused = answers.find((a) => a.status === 429);
    assert.equal(refused.json.error.code, 'too_many_attempts');
    assert.match(refused.json.error.message, /^Too many failed sign-ins\. Try again in \d+ seconds?\.$/);
    assert.ok(Number(refused.headers.get('retry-after')) >= 1);
  } finally {
    await own.close();
  }
});

test('guesses from one address hold back only that address: the owner signs in from theirs, and a wait ends', async () => {
  const clock = manualClock();
  const own = await start({ clock });
  try {
    const wrong = (address) => from(own.base, address, 'POST', '/api/auth/login', { username: 'hector@tundo.test', password: 'not-it' });
    for (let i = 0; i < 6; i += 1) assert.equal((await wrong('127.0.0.2')).status, 401, `guess ${i + 1}`);
    const held = await wrong('127.0.0.2');
    assert.equal(held.status, 429);
    assert.equal((await from(own.base, '127.0.0.2', 'POST', '/api/auth/login', { username: 'hector@tundo.test', password: 'helper-pass-1' })).status, 429, 'not even the right password, from there');
    // The owner, elsewhere.
    assert.equal((await from(own.base, '127.0.0.3', 'POST', '/api/auth/login', { username: 'hector@tundo.test', password: 'helper-pass-1' })).status, 200);
    // After the wait the guesser gets one more guess, and the next wait is longer.
    clock.advance(Number(held.headers['retry-after']) * 1000);
    assert.equal((await wrong('127.0.0.2')).status, 401);
    const longer = await wrong('127.0.0.2');
    assert.equal(longer.status, 429);
    assert.ok(Number(longer.headers['retry-after']) > Number(held.headers['retry-after']));
  } finally {
    await own.close();
  }
});

test('two-factor codes are limited over all of an account\'s sign-ins, not per sign-in', async () => {
  const own = await start({ clock: manualClock() });
  try {
    const challenge = async () => (await call(own.base, 'POST', '/api/auth/login', { body: { username: 'bea@tundo.test', password: 'both-pass-1' } })).json.data.two_factor_challenge;
    const code = (c, value) => call(own.base, 'POST', '/api/auth/login/2fa', { body: { challenge: c, code: value } });
    const statuses = [];
    // A fresh sign-in for every few codes.
    for (let round = 0; round < 3; round += 1) {
      const c = await challenge();
      for (let i = 0; i < 2; i += 1) statuses.push((await code(c, String(100000 + round * 10 + i))).status);
    }
    assert.deepEqual(statuses, [401, 401, 401, 401, 401, 401]);
    const held = await code(await challenge(), totp(BEA_SECRET));
    assert.deepEqual([held.status, held.json.error.code], [429, 'too_many_attempts'], 'the right code waits too once the account has had its guesses');
    assert.match(held.json.error.message, /^Too many wrong codes\./);
  } finally {
    await own.close();
  }
});
