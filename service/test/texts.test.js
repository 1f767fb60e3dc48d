'use strict';
// The texts people read come in their language: an answer in its request's
// Accept-Language, a realtime event, a push and a mail in the recipient's
// saved language; every text the server says has its French.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { start, call, signIn, accounts, socket, dataOf, firstPush } = require('./helpers');
const texts = require('../lib/texts');
const { sourceKeys } = require('../lib/text-keys');

const { say } = texts;
const FR = { 'accept-language': 'fr-CA, en;q=0.8' };
const EN = { 'accept-language': 'en-CA, en;q=0.8' };
const placeholders = (text) => new Set(text.match(/\{\d+\}/g) || []);

// French texts that are the English word for word: names, brands, codes and
// the words both languages share.
const SAME_IN_FRENCH = new Set(['{0} {1}', 'Bronze', 'Plus', 'Pro', 'MM', 'Tundo {0}, {1}', 'Discussion', 'Question',
  'Notification', 'Invitation', 'Contact', 'Transaction', '{0} minute', '{0} minutes', '{0} · max {1}']);

test('every text the server says has its French, with no value it does not have and no English left', () => {
  const keys = sourceKeys();
  const french = texts.CATALOGUES.fr;
  const missing = [...keys.keys()].filter((key) => typeof french[key] !== 'string');
  assert.deepEqual(missing, [], `no French for ${missing.map((k) => `"${k}" (${keys.get(k)[0]})`).join(', ')}`);
  const unused = Object.keys(french).filter((key) => !keys.has(key));
  assert.deepEqual(unused, [], 'French texts nothing says');
  for (const [key, text] of Object.entries(french)) {
    for (const p of placeholders(text)) assert.ok(placeholders(key).has(p), `"${text}" has ${p}, which "${key}" does not`);
    if (text === key) assert.ok(SAME_IN_FRENCH.has(key), `"${key}" is still English in French`);
  }
});

test('no text in a refusal or a notification is said without its catalogue', () => {
  const untagged = [
    /\bfail\(\s*\d+\s*,\s*'[^']*'\s*,\s*['"`]/,
    /\bApiFailure\(\s*\d+\s*,\s*'[^']*'\s*,\s*['"`]/,
    /\b(invalid|conflict|forbidden)\(ctx\s*,\s*['"`]/,
    /\bnotify\(.*\b(title|body)\s*:\s*['"`]/,
    /\btell\(ctx\s*,[^,]+,\s*'[^']*'\s*,\s*['"`]/,
  ];
  const service = path.join(__dirname, '..');
  for (const dir of ['lib', 'domains']) {
    for (const name of fs.readdirSync(path.join(service, dir)).filter((n) => n.endsWith('.js'))) {
      fs.readFileSync(path.join(service, dir, name), 'utf8').split('\n').forEach((line, i) => {
        for (const pattern of untagged) assert.ok(!pattern.test(line), `${dir}/${name}:${i + 1} says a text outside the catalogue: ${line.trim()}`);
      });
    }
  }
});

test('a request\'s language is the best of its Accept-Language that has texts', () => {
  const cases = [
    [undefined, 'en'], ['', 'en'], ['fr-CA, en;q=0.8', 'fr'], ['fr_CA', 'fr'], ['FR', 'fr'], ['en-CA, en;q=0.8', 'en'],
    ['de-DE, fr;q=0.5, en;q=0.4', 'fr'], ['de, es', 'en'], ['en;q=0.5, fr;q=0.9', 'fr'], ['fr;q=0, en', 'en'], ['fr;q=abc', 'en'],
  ];
  for (const [header, language] of cases) assert.equal(texts.languageOfHeader(header), language, String(header));
  assert.equal(texts.languageOfUser({ preferred_language: 'fr-CA' }), 'fr');
  assert.equal(texts.languageOfUser({ preferred_language: 'pt-BR' }), 'en');
  assert.equal(texts.languageOfUser(null), 'en');
});

test('values in a text are written in the text\'s language: money, hours, numbers and counts', () => {
  const start = Date.UTC(2027, 3, 6, 17);
  const cases = [
    [say`Only ${say.money(1234.5, 'CAD')} is available`, 'Only $1,234.50 CAD is available', 'Seulement $1 234,50 CAD est disponible'],
    [say`A tip of ${say.money(20, 'EUR')} arrived.`, 'A tip of €20 EUR arrived.', 'Un pourboire de €20 EUR est arrivé.'],
    [say`${'Bea B.'} booked ${say.hours('America/Vancouver', start, start + 2 * 3600000)}.`,
      'Bea B. booked Tue, Apr 6, 10:00 AM – 12:00 PM.', 'Bea B. a réservé mar. 6 avr., 10 h 00 – 12 h 00.'],
    [say`The description must be at most ${say.number(5000)} characters`, 'The description must be at most 5,000 characters',
      'La description doit compter au plus 5 000 caractères'],
    [say.count(1, say`${1} day later`, say`${1} days later`), '1 day later', '1 jour plus tard'],
    [say.count(0, say`${0} day later`, say`${0} days later`), '0 days later', '0 jour plus tard'],
    [say.count(2, say`${2} day later`, say`${2} days later`), '2 days later', '2 jours plus tard'],
    [say`${say`Task`} not found`, 'Task not found', 'Tâche introuvable'],
  ];
  for (const [text, english, french] of cases) {
    assert.equal(texts.render(text, 'en'), english);
    assert.equal(String(text), english);
    assert.equal(texts.render(text, 'fr'), french);
  }
  // A text kept in a record and read back from disk is the same text.
  const kept = JSON.parse(JSON.stringify({ note: cases[0][0] }));
  assert.equal(texts.localize(kept, 'fr').note, cases[0][2]);
  // A key French lacks reads as its English.
  assert.equal(texts.render(texts.text('Not in any catalogue {0}', ['x']), 'fr'), 'Not in any catalogue x');
});

test('the same notification reads in the language of the request that lists it', async () => {
  const server = await start();
  try {
    const [paula, hector] = await Promise.all([signIn(server.base, ...accounts.poster), signIn(server.base, ...accounts.helper)]);
    const hectorId = (await dataOf(server.base, hector, 'GET', '/api/users/me')).user.id;
    await call(server.base, 'DELETE', `/api/friends/${hectorId}`, { cookie: paula });
    assert.equal((await call(server.base, 'POST', '/api/friends/requests', { cookie: hector, body: { target_user_id: 'u_poster' } })).status, 200);
    const listed = async (headers) => (await call(server.base, 'GET', '/api/notifications?limit=50', { cookie: paula, headers })).json.data.notifications;
    const find = (list) => list.find((n) => n.type === 'friend_request');
    const english = find(await listed(EN));
    const french = find(await listed(FR));
    assert.deepEqual([english.title, english.message], ['Friend request', 'Hector H. wants to be friends.']);
    assert.deepEqual([french.title, french.message], ["Demande d'ami", 'Hector H. souhaite devenir votre ami.']);
    assert.deepEqual(find(await listed({})).title, 'Friend request', 'no header: English');
    // The sample's notifications too: each the server wrote reads otherwise in
    // French (a chat message's notification is the sender's own words).
    const inEnglish = await listed(EN);
    const inFrench = await listed(FR);
    assert.ok(inFrench.length >= 4);
    for (const [i, n] of inFrench.entries()) {
      if (n.type === 'new_message') continue;
      assert.notEqual(n.title, inEnglish[i].title, `${n.id}'s title`);
      assert.notEqual(n.message, inEnglish[i].message, `${n.id}'s message`);
    }
    // So does the data export's file.
    const exported = await fetch(`${server.base}/api/users/me/export`, { headers: { cookie: paula, ...FR } });
    const AdmZip = require('adm-zip');
    const data = JSON.parse(new AdmZip(Buffer.from(await exported.arrayBuffer())).readAsText('tundo-export.json'));
    const sampleTitles = (data.notifications || []).filter((n) => n.type === 'new_bid').map((n) => n.title);
    assert.ok(sampleTitles.includes('Quelqu\'un peut aider'), JSON.stringify(sampleTitles));
    assert.ok(!JSON.stringify(data).includes('"$t"'), 'no text left as kept');
    // A refusal reads in the request's language.
    const refused = (headers) => call(server.base, 'GET', '/api/tasks/no-such-task', { cookie: paula, headers });
    assert.equal((await refused(EN)).json.error.message, 'Task not found');
    assert.equal((await refused(FR)).json.error.message, 'Tâche introuvable');
    const invalid = await call(server.base, 'POST', '/api/tasks', { cookie: paula, headers: FR, body: { title: '' } });
    assert.equal(invalid.status, 422);
    assert.match(invalid.json.error.message, /^(Le|La|L')/, invalid.json.error.message);
  } finally {
    await server.close();
  }
});

test('a realtime event, a push and a mail reach each person in the language they saved', async () => {
  const server = await start();
  try {
    const [paula, hector] = await Promise.all(['poster', 'helper'].map((name) => signIn(server.base, ...accounts[name])));
    const registered = await call(server.base, 'POST', '/api/auth/register', { body: { email: 'rita@tundo.test', password: 'rita-pass-123', username: 'rita', first_name: 'Rita', last_name: 'Rey', city: '', region: '', preferred_currency: 'CAD', is_helper: false } });
    const rita = registered.headers.get('set-cookie').split(';')[0];
    const ritaId = registered.json.data.user_id;
    // Paula reads French, Rita English; Hector's requests say nothing of either.
    assert.equal((await call(server.base, 'POST', '/api/users/me/profile', { cookie: paula, body: { preferred_language: 'fr-CA' } })).status, 200);
    assert.equal((await call(server.base, 'POST', '/api/users/me/profile', { cookie: rita, body: { preferred_language: 'en-CA' } })).status, 200);
    const listeners = {};
    for (const [name, cookie] of [['paula', paula], ['rita', rita]]) {
      const token = `dev-${name}-${Date.now()}`;
      await call(server.base, 'POST', '/api/push/register', { cookie, body: { token, device_type: 'desktop' } });
      listeners[name] = { live: socket(server.base, cookie), push: firstPush(server.base, token) };
      await listeners[name].live.waitFor('authenticated');
      await listeners[name].push.connected;
    }
    for (const target of ['u_poster', ritaId]) {
      await call(server.base, 'DELETE', `/api/friends/${target}`, { cookie: hector });
      const sent = await call(server.base, 'POST', '/api/friends/requests', { cookie: hector, headers: EN, body: { target_user_id: target } });
      assert.equal(sent.status, 200, sent.text);
    }
    const expected = { paula: ["Demande d'ami", 'Hector H. souhaite devenir votre ami.'], rita: ['Friend request', 'Hector H. wants to be friends.'] };
    for (const [name, [title, body]] of Object.entries(expected)) {
      const live = await listeners[name].live.waitFor('notification', (n) => n.type === 'friend_request');
      assert.deepEqual([live.title, live.message], [title, body], `${name}'s realtime event`);
      const push = await listeners[name].push;
      assert.deepEqual([push.title, push.body], [title, body], `${name}'s push`);
      listeners[name].live.close();
    }
    // Mail is written once, in the recipient's language.
    await call(server.base, 'POST', '/api/auth/reset-password', { body: { username: 'paula@tundo.test' } });
    const mail = [...server.app.store.collection('outbox').values()].filter((m) => m.to_user_id === 'u_poster').pop();
    assert.equal(mail.subject, 'Réinitialisez votre mot de passe');
    assert.match(mail.body, /^Votre jeton de réinitialisation : /);
  } finally {
    await server.close();
  }
});
