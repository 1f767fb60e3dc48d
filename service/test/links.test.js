'use strict';
// Every link a notification or push carries must be one the app opens, and
// uploads handed back as addresses (expense receipts) must be taken, and a
// profile photo taken down is no longer handed out.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { call, serveSignedIn, tinyPictures } = require('./helpers');

// The link forms the app's deep-link parser turns into a screen (tundo://<first>/…).
const ID = '[^/?#\\s]+';
const APP_FORMS = [
  'home', `offers(/${ID})?`, `tasks(/${ID}(\\?agreementId=${ID})?)?`, `agreements(/${ID})?`, `helper(/${ID})?`, 'find-helpers', `inbox(/${ID})?`,
  'wallet', 'earnings', 'profile', 'me', 'settings', 'account(/subscription)?', 'email', 'badges', 'reviews', 'vouches', 'emergency',
  `support(/tickets/${ID})?`, 'search(/saved)?', `(invoices|direct-invoices)(/${ID}(/qr)?)?`,
  `community(/people(/requests)?|/posts/${ID}|/tags/${ID})?`,
].map((form) => new RegExp(`^tundo://${form}$`));
const isAppLink = (url) => APP_FORMS.some((re) => re.test(url));

test('the link forms accept what the app opens and refuse what it does not', () => {
  for (const url of ['tundo://tasks/t1', 'tundo://tasks/t1?agreementId=a1', 'tundo://inbox/c1', 'tundo://community/posts/p1', 'tundo://account/subscription'])
    assert.ok(isAppLink(url), url);
  for (const url of ['tundo://receipts/r1', 'tundo://expenses/e1', 'tundo://teams', 'tundo://circles/c1', 'tundo://quick-offers/q1', 'tundo://tasks/undefined/x'])
    assert.ok(!isAppLink(url), url);
});

test('every tundo:// link written in the service is an app link form', () => {
  const files = [];
  for (const dir of ['domains', 'lib']) for (const f of fs.readdirSync(path.join(__dirname, '..', dir))) if (f.endsWith('.js')) files.push(path.join(__dirname, '..', dir, f));
  let seen = 0;
  for (const file of files) {
    const text = fs.readFileSync(file, 'utf8');
    for (const [literal] of text.matchAll(/tundo:\/\/[^'`"\s,)]*/g)) {
      seen += 1;
      const sample = literal.replace(/\$\{[^}]*\}/g, 'x1');
      assert.ok(isAppLink(sample), `${path.basename(file)}: ${literal}`);
    }
  }
  assert.ok(seen > 20);
});

test('every tundo:// link of the sample data is an app link form', () => {
  const dir = path.join(__dirname, '..', 'sample');
  const bad = [];
  let seen = 0;
  for (const f of fs.readdirSync(dir).filter((n) => n.endsWith('.json'))) {
    for (const [link] of fs.readFileSync(path.join(dir, f), 'utf8').matchAll(/tundo:\/\/[^"\s]*/g)) {
      seen += 1;
      if (!isAppLink(link)) bad.push(`${f}: ${link}`);
    }
  }
  assert.deepEqual(bad, []);
  assert.ok(seen > 5);
});

let server;
let poster;
let helper;
serveSignedIn(['poster', 'helper'], (...got) => {
  [server, poster, helper] = got;
});

const notes = () => [...server.app.store.collection('notifications').values()];
const latest = (userId, type) => notes().filter((n) => n.user_id === userId && n.type === type).at(-1);

async function ok(res) {
  assert.equal(res.status, 200, res.text);
  return res.json.data;
}

test('events carry the app link of the screen they concern', async () => {
  const b = server.base;
  // Each case does what raises the event and names the link it must carry.
  const cases = [
    ['quick offer → the chat it opened', async () => {
      const d = await ok(await call(b, 'POST', '/api/quick-offers', { cookie: poster, body: { to_user_id: 'u_helper', message: 'Rake the leaves?' } }));
      return { note: latest('u_helper', 'quick_offer'), link: `tundo://inbox/${d.conversation_id}`, offerId: d.offer_id, conversationId: d.conversation_id };
    }],
    ['quick offer declined → the same chat', async (prev) => {
      await ok(await call(b, 'POST', `/api/quick-offers/${prev.offerId}/decline`, { cookie: helper }));
      return { note: latest('u_poster', 'offer_declined'), link: `tundo://inbox/${prev.conversationId}` };
    }],
    ['offer on a task → the offers inbox', async () => {
      const d = await ok(await call(b, 'POST', '/api/offers', { cookie: helper, body: { task_id: 'task_s_couch', message: 'I can do it Saturday', comp: { mode: 'fixed', amount: 55, currency: 'USD' } } }));
      return { note: latest('u_poster', 'new_bid'), link: 'tundo://offers', offerId: d.offer_id };
    }],
    ['counter-offer → the offers inbox', async () => {
      await ok(await call(b, 'POST', '/api/offers', { cookie: poster, body: { task_id: 'task_s_couch', to_user_id: 'u_helper', comp: { mode: 'fixed', amount: 45, currency: 'USD' } } }));
      return { note: latest('u_helper', 'new_bid'), link: 'tundo://offers' };
    }],
    ['offer sent back → the offers inbox', async () => {
      const d = await ok(await call(b, 'POST', '/api/tasks/task_s_couch/buyer-offers', { cookie: poster, body: { helper_id: 'u_both', comp: { mode: 'fixed', amount: 40, currency: 'USD' } } }));
      return { note: latest('u_both', 'new_offer'), link: 'tundo://offers', offerId: d.offer_id };
    }],
    ['expense to approve → its agreement', async () => {
      const d = await ok(await call(b, 'POST', '/api/expenses', { cookie: helper, body: { category: 'supplies', amount: 12.5, currency: 'CAD', date: '2026-01-05', agreement_id: 'agr_fence', bill_to_client: true } }));
      return { note: latest('u_poster', 'expense'), link: 'tundo://agreements/agr_fence', expenseId: d.expense.id };
    }],
    ['expense approved → its agreement', async (prev) => {
      await ok(await call(b, 'POST', `/api/expenses/${prev.expenseId}/approve`, { cookie: poster }));
      return { note: latest('u_helper', 'expense'), link: 'tundo://agreements/agr_fence' };
    }],
    ['circle member added → the people screen', async () => {
      const d = await ok(await call(b, 'POST', '/api/circles', { cookie: poster, body: { name: 'Elm Street' } }));
      await ok(await call(b, 'POST', `/api/circles/${d.circle_id}/members`, { cookie: poster, body: { user_id: 'u_helper' } }));
      return { note: latest('u_helper', 'circle_activity'), link: 'tundo://community/people' };
    }],
    ['team invitation → the leader’s profile', async () => {
      const d = await ok(await call(b, 'POST', '/api/teams', { cookie: helper, body: { name: 'Green thumbs' } }));
      await ok(await call(b, 'POST', `/api/teams/${d.team.id}/invite`, { cookie: helper, body: { user_id: 'u_both' } }));
      return { note: latest('u_both', 'team'), link: 'tundo://helper/u_helper' };
    }],
    ['friend request → the requests tab', async () => {
      await ok(await call(b, 'POST', '/api/friends/requests', { cookie: poster, body: { target_user_id: 'u_mod' } }));
      return { note: latest('u_mod', 'friend_request'), link: 'tundo://community/people/requests' };
    }],
    ['friend request accepted → the friends tab', async () => {
      await ok(await call(b, 'PATCH', '/api/friends/requests/frq_mod_helper', { cookie: helper, body: { action: 'accept' } }));
      return { note: latest('u_mod', 'friend_request_accepted'), link: 'tundo://community/people' };
    }],
  ];
  let prev = {};
  for (const [name, run] of cases) {
    prev = await run(prev);
    assert.ok(prev.note, `${name}: no notification`);
    assert.equal(prev.note.action_url, prev.link, name);
    assert.ok(isAppLink(prev.note.action_url), `${name}: ${prev.note.action_url}`);
  }
});

test('an expense takes a receipt uploaded to this server and hands it back', async () => {
  const form = new FormData();
  form.append('photo', new Blob([tinyPictures.jpeg()], { type: 'image/jpeg' }), 'receipt.jpg');
  const up = await fetch(`${server.base}/api/tasks/upload-photo`, { method: 'POST', headers: { cookie: helper }, body: form });
  assert.equal(up.status, 200);
  const receiptUrl = (await up.json()).data.photo_url;
  assert.match(receiptUrl, /^http:\/\/127\.0\.0\.1:\d+\/uploads\//);

  const created = await ok(await call(server.base, 'POST', '/api/expenses', { cookie: helper, body: { category: 'supplies', amount: 4, currency: 'CAD', date: '2026-01-06', receipt_url: receiptUrl } }));
  assert.equal(created.expense.receipt_url, receiptUrl);
  const stored = server.app.store.collection('expenses').get(created.expense.id);
  assert.match(stored.receipt_url, /^\/uploads\//);
  const read = await ok(await call(server.base, 'GET', `/api/expenses/${created.expense.id}`, { cookie: helper }));
  assert.equal(read.expense.receipt_url, receiptUrl);
  const changed = await ok(await call(server.base, 'PATCH', `/api/expenses/${created.expense.id}`, { cookie: helper, body: { receipt_url: receiptUrl } }));
  assert.equal(changed.expense.receipt_url, receiptUrl);

  for (const bad of ['javascript:alert(1)', '/etc/passwd', 'file:///etc/passwd']) {
    const res = await call(server.base, 'POST', '/api/expenses', { cookie: helper, body: { category: 'supplies', amount: 4, currency: 'CAD', date: '2026-01-06', receipt_url: bad } });
    assert.equal(res.status, 422, bad);
  }
});

// A photo the user took down or replaced, or whose account is deleted, is gone
// from the server, not only from the profile; the sample pictures stay for the accounts that share them.
test('a removed or replaced profile photo, and that of a deleted account, is no longer served', async () => {
  const upload = async (cookie) => {
    const form = new FormData();
    form.append('photo', new Blob([tinyPictures.jpeg()], { type: 'image/jpeg' }), 'avatar.jpg');
    const res = await fetch(`${server.base}/api/users/me/photo`, { method: 'POST', headers: { cookie }, body: form });
    assert.equal(res.status, 200);
    return (await res.json()).data.user.photo_url;
  };
  const status = async (url) => (await fetch(new URL(url, server.base))).status;
  const sample = (await call(server.base, 'GET', '/api/users/me', { cookie: poster })).json.data.user.photo_url;
  assert.equal(await status(sample), 200);

  const first = await upload(poster);
  assert.equal(await status(sample), 200, 'the sample picture stays');
  const second = await upload(poster);
  assert.equal(await status(second), 200);
  assert.equal(await status(first), 404, 'the replaced photo');
  assert.equal((await call(server.base, 'DELETE', '/api/users/me/photo', { cookie: poster })).status, 200);
  assert.equal((await call(server.base, 'GET', '/api/users/me', { cookie: poster })).json.data.user.photo_url, null);
  assert.equal(await status(second), 404, 'the removed photo');

  // So is the photo of an account that is deleted.
  const account = { email: 'gone@tundo.test', password: 'gone-pass-1', username: 'gonesoon', first_name: 'Gale', last_name: 'Gone', city: 'Portland', region: 'OR', preferred_currency: 'USD', is_helper: false };
  const joined = await call(server.base, 'POST', '/api/auth/register', { body: account });
  const cookie = joined.headers.get('set-cookie').split(';')[0];
  const own = await upload(cookie);
  assert.equal((await call(server.base, 'DELETE', '/api/users/me', { cookie, body: { current_password: account.password } })).status, 200);
  assert.equal(await status(own), 404, 'the deleted account\'s photo');
});
