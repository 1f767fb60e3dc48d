'use strict';
// What one user does reaches the other: tasks in lists and search, offers and
// their notifications, agreements, messages and unread counts, live events,
// device pushes and the payment service.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { start, call, signIn, signInAs, accounts, socket, firstPush } = require('./helpers');

let server;
let poster;
let helper;
let both;
const sockets = [];
before(async () => {
  server = await start();
  [poster, helper] = await signInAs(server.base, 'poster', 'helper');
  // Bea signs in with her second factor.
  const { totp } = require('../lib/security');
  const first = await call(server.base, 'POST', '/api/auth/login', { body: { username: 'bea@tundo.test', password: 'both-pass-1' } });
  const second = await call(server.base, 'POST', '/api/auth/login/2fa', { body: { challenge: first.json.data.two_factor_challenge, code: totp('JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP') } });
  both = second.headers.get('set-cookie').split(';')[0];
});
after(async () => {
  for (const s of sockets) s.close();
  await server.close();
});

const open = (cookie) => {
  const s = socket(server.base, cookie);
  sockets.push(s);
  return s;
};

test('the realtime connection needs the session cookie and confirms it', async () => {
  const live = open(poster);
  assert.equal((await live.waitFor('authenticated')).user_id, 'u_poster');
  const stranger = open('nh_session=forged');
  await assert.rejects(stranger.waitFor('authenticated', () => true, 1500));
});

test('a posted task shows in the lists and the search, and an offer on it reaches the poster', async () => {
  const live = open(poster);
  await live.waitFor('authenticated');
  const posted = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Hang a heavy mirror', description: 'Plaster wall, anchors needed', category: 'Handyman', comp: { mode: 'fixed', amount: 45, currency: 'USD' } }, headers: { 'Idempotency-Key': 'mirror-1' } });
  const taskId = posted.json.data.task_id;
  // The same key posts nothing new.
  const again = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Hang a heavy mirror' }, headers: { 'Idempotency-Key': 'mirror-1' } });
  assert.equal(again.json.data.task_id, taskId);

  const ids = (res) => res.json.data.tasks.map((t) => t.id);
  assert.ok(ids(await call(server.base, 'GET', '/api/tasks?status=open&limit=50', { cookie: helper })).includes(taskId));
  assert.ok(ids(await call(server.base, 'GET', '/api/tasks?status=open&q=mirror&limit=10', { cookie: helper })).includes(taskId));
  assert.ok(ids(await call(server.base, 'GET', '/api/tasks/mine?status=open', { cookie: poster })).includes(taskId));
  assert.ok(ids(await call(server.base, 'GET', '/api/matching-tasks', { cookie: helper })).includes(taskId));
  assert.ok(!ids(await call(server.base, 'GET', '/api/tasks?status=open&category=Tutoring', { cookie: helper })).includes(taskId));

  const before = (await call(server.base, 'GET', '/api/notifications/unread-count', { cookie: poster })).json.data.unread_count;
  const offer = await call(server.base, 'POST', '/api/offers', { cookie: helper, body: { task_id: taskId, message: 'I have anchors', comp: { mode: 'fixed', amount: 50, currency: 'USD' } } });
  assert.equal(offer.status, 200);
  const note = await live.waitFor('notification', (n) => n.data && n.data.offer_id === offer.json.data.offer_id);
  assert.equal(note.type, 'new_bid');
  assert.equal((await call(server.base, 'GET', '/api/notifications/unread-count', { cookie: poster })).json.data.unread_count, before + 1);
  const listed = (await call(server.base, 'GET', `/api/tasks/${taskId}/offers`, { cookie: poster })).json.data.offers;
  assert.deepEqual(listed.map((o) => o.id), [offer.json.data.offer_id]);
  // The app offers the poster a counter-offer on a helper's offer by its direction.
  const inbox = (await call(server.base, 'GET', '/api/offers?limit=100', { cookie: poster })).json.data.offers;
  assert.equal(inbox.find((o) => o.id === offer.json.data.offer_id).direction, 'helper_to_buyer');
  assert.equal(note.action_url, 'tundo://offers');

  // Only the poster may accept; then it is an agreement for both.
  assert.equal((await call(server.base, 'POST', `/api/offers/${offer.json.data.offer_id}/accept`, { cookie: helper })).status, 403);
  assert.equal((await call(server.base, 'POST', `/api/offers/${offer.json.data.offer_id}/accept`, { cookie: both })).status, 403);
  const accepted = await call(server.base, 'POST', `/api/offers/${offer.json.data.offer_id}/accept`, { cookie: poster });
  assert.equal(accepted.json.data.status, 'accepted');
  const agreementId = accepted.json.data.agreement_id;
  for (const cookie of [poster, helper]) {
    const detail = (await call(server.base, 'GET', `/api/tasks/${taskId}/detail`, { cookie })).json.data;
    assert.equal(detail.agreement.id, agreementId);
    assert.deepEqual([detail.task.status, detail.agreement.status], ['pending_payment', 'pending_payment']);
    const agreement = await call(server.base, 'GET', `/api/agreements/${agreementId}`, { cookie });
    if (agreement.status !== 404 || agreement.json.error.code !== 'route_not_found') assert.equal(agreement.status, 200);
  }
  assert.equal((await call(server.base, 'GET', `/api/tasks/${taskId}`, { cookie: both })).status, 403);
  assert.equal((await call(server.base, 'PATCH', `/api/tasks/${taskId}`, { cookie: helper, body: { title: 'Mine now' } })).status, 403);
});

test('a request taken at its price books that price; the poster is asked only about the requests still waiting', async () => {
  const posted = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Assemble a wardrobe', category: 'Assembly', comp: { mode: 'budget', budget: { min: 60, max: 80, currency: 'USD' }, currency: 'USD' } } });
  const taskId = posted.json.data.task_id;
  for (const [cookie, amount] of [[helper, '70'], [both, '65']])
    assert.equal((await call(server.base, 'POST', `/api/tasks/${taskId}/request`, { cookie, body: { amount, message: 'I can' } })).status, 200);
  const detail = async (cookie) => (await call(server.base, 'GET', `/api/tasks/${taskId}/detail`, { cookie })).json.data;
  const waiting = (await detail(poster)).interested;
  assert.equal(waiting.length, 2);
  const hectors = waiting.find((r) => r.helper_id === 'u_helper');
  const accepted = await call(server.base, 'POST', `/api/task-requests/${hectors.id}/accept`, { cookie: poster });
  assert.equal(accepted.status, 200);

  const after = await detail(poster);
  assert.deepEqual(after.interested, [], 'the taken request and the one closed with it wait for nothing');
  assert.deepEqual(after.agreement.terms.comp, { mode: 'fixed', amount: 70, currency: 'USD' });
  assert.equal(after.agreement.final_price, 70);
  // Answering the taken request again changes nothing.
  for (const action of ['accept', 'decline']) {
    const again = await call(server.base, 'POST', `/api/task-requests/${hectors.id}/${action}`, { cookie: poster });
    assert.equal(again.status, 409, action);
    assert.equal(again.json.error.code, 'request_not_pending', action);
  }
  assert.equal((await detail(helper)).my_request.status, 'accepted');
});

test('a task that auto-accepts and auto-shares its address hands the address to the helper in the agreement', async () => {
  const cases = [
    { name: 'shared', share: true, address: '22 Birch St' },
    { name: 'kept back', share: false, address: undefined },
  ];
  for (const c of cases) {
    const body = { title: 'Water my plants', comp: { mode: 'trade', trade: 'Cookies' }, auto_accept: { enabled: true, auto_share_address: c.share, exact_address: '22 Birch St' } };
    const taskId = (await call(server.base, 'POST', '/api/tasks', { cookie: poster, body })).json.data.task_id;
    const asked = await call(server.base, 'POST', `/api/tasks/${taskId}/request`, { cookie: helper, body: { message: 'I can' } });
    assert.equal(asked.json.data.status, 'accepted', c.name);
    for (const cookie of [poster, helper]) {
      const { agreement } = (await call(server.base, 'GET', `/api/tasks/${taskId}/detail`, { cookie })).json.data;
      assert.equal((agreement.terms.location || {}).exact_address, c.address, c.name);
    }
  }
});

test('an agreement has a final price only when money is agreed; a trade or a favour has none', async () => {
  const cases = [
    { name: 'trade', comp: { mode: 'trade', trade: 'Cookies' }, price: undefined },
    { name: 'pay it forward', comp: { mode: 'free' }, price: undefined },
    { name: 'fixed', comp: { mode: 'fixed', amount: 40, currency: 'USD' }, price: 40 },
  ];
  for (const c of cases) {
    const taskId = (await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Priced or not', comp: c.comp, auto_accept: { enabled: true } } })).json.data.task_id;
    await call(server.base, 'POST', `/api/tasks/${taskId}/request`, { cookie: helper, body: { message: 'I can' } });
    const { agreement } = (await call(server.base, 'GET', `/api/tasks/${taskId}/detail`, { cookie: poster })).json.data;
    assert.equal(agreement.final_price, c.price, c.name);
  }
});

test('once a request hires the helper, the offers still waiting on the task close with the other requests', async () => {
  const cases = [
    { name: 'the poster accepts the request', body: {}, take: async (taskId) => {
      const waiting = (await call(server.base, 'GET', `/api/tasks/${taskId}/detail`, { cookie: poster })).json.data.interested;
      const taken = await call(server.base, 'POST', `/api/task-requests/${waiting[0].id}/accept`, { cookie: poster });
      assert.equal(taken.status, 200, taken.text);
    } },
    { name: 'the task auto-accepts it', body: { auto_accept: { enabled: true } }, take: async () => {} },
  ];
  for (const c of cases) {
    const taskId = (await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Build a shelf', ...c.body } })).json.data.task_id;
    const offer = await call(server.base, 'POST', '/api/offers', { cookie: both, body: { task_id: taskId, comp: { mode: 'fixed', amount: 40, currency: 'USD' } } });
    assert.equal(offer.status, 200, offer.text);
    assert.equal((await call(server.base, 'POST', `/api/tasks/${taskId}/request`, { cookie: helper, body: { message: 'I can' } })).status, 200, c.name);
    await c.take(taskId);
    const offers = (await call(server.base, 'GET', `/api/tasks/${taskId}/offers`, { cookie: both })).json.data.offers;
    assert.deepEqual(offers.map((o) => [o.id, o.status]), [[offer.json.data.offer_id, 'declined']], c.name);
  }
});

test('schedule slots sent at minute precision, as the posting and edit forms write them, come back as full date-times', async () => {
  const body = { title: 'Fix a squeaky door', comp: { mode: 'fixed', amount: 20, currency: 'USD' }, schedule_slots: [{ start_at: '2027-03-04T14:30Z', end_at: '2027-03-04T15:30-05:00', required_workers: 1 }] };
  const taskId = (await call(server.base, 'POST', '/api/tasks', { cookie: poster, body })).json.data.task_id;
  const edited = await call(server.base, 'PATCH', `/api/tasks/${taskId}`, { cookie: poster, body: { schedule_slots_add: [{ start_at: '2027-03-05T09:00+01:00', end_at: '2027-03-05T10:00Z' }] } });
  assert.equal(edited.status, 200, edited.text);
  const slots = (await call(server.base, 'GET', `/api/tasks/${taskId}/detail`, { cookie: helper })).json.data.task.schedule_pool.slots;
  assert.deepEqual(slots.map((x) => [x.start_at, x.end_at]), [
    ['2027-03-04T14:30:00.000Z', '2027-03-04T20:30:00.000Z'],
    ['2027-03-05T08:00:00.000Z', '2027-03-05T10:00:00.000Z'],
  ]);
});

test('a message reaches the other side live and read marks change the unread counts', async () => {
  const helperLive = open(helper);
  await helperLive.waitFor('authenticated');
  const started = await call(server.base, 'POST', '/api/chat/conversations', { cookie: poster, body: { other_user_id: 'u_helper' } });
  const id = started.json.data.conversation_id;
  helperLive.emit('join_conversation', { conversation_id: id });
  await helperLive.waitFor('conversation_joined', (p) => p.conversation_id === id);
  const unread = async () => (await call(server.base, 'GET', '/api/chat/unread-count', { cookie: helper })).json.data.count;
  const before = await unread();
  const sent = await call(server.base, 'POST', `/api/chat/conversations/${id}/messages`, { cookie: poster, body: { text: 'Are you free tomorrow?' } });
  const event = await helperLive.waitFor('new_message', (p) => p.conversation_id === id);
  assert.equal(event.id, sent.json.data.message_id);
  assert.equal(await unread(), before + 1);
  const listed = (await call(server.base, 'GET', '/api/chat/conversations', { cookie: helper })).json.data.conversations.find((c) => c.id === id);
  assert.equal(listed.unread_count, 1);
  assert.equal((await call(server.base, 'POST', `/api/chat/conversations/${id}/mark-read`, { cookie: helper })).json.data.marked_count, 1);
  assert.equal(await unread(), before);

  // Typing goes to the others in the room.
  const posterLive = open(poster);
  await posterLive.waitFor('authenticated');
  posterLive.emit('join_conversation', { conversation_id: id });
  await posterLive.waitFor('conversation_joined', (p) => p.conversation_id === id);
  helperLive.emit('typing', { conversation_id: id, typing: true });
  assert.deepEqual(await posterLive.waitFor('typing'), { conversation_id: id, user_id: 'u_helper', typing: true });

  // A third person can neither read, write nor listen in.
  assert.equal((await call(server.base, 'GET', `/api/chat/conversations/${id}/messages`, { cookie: both })).status, 403);
  assert.equal((await call(server.base, 'POST', `/api/chat/conversations/${id}/messages`, { cookie: both, body: { text: 'hi' } })).status, 403);
  const bea = open(both);
  await bea.waitFor('authenticated');
  bea.emit('join_conversation', { conversation_id: id });
  await assert.rejects(bea.waitFor('conversation_joined', () => true, 800));
  await call(server.base, 'POST', `/api/chat/conversations/${id}/messages`, { cookie: poster, body: { text: 'Second' } });
  await helperLive.waitFor('new_message', (p) => p.text === 'Second');
  assert.equal(bea.events.filter((e) => e.name === 'new_message').length, 0);
});

test('mail to a user name reaches that user at their mailbox address; an unknown name is refused', async () => {
  const sent = await call(server.base, 'POST', '/api/email/send', { cookie: poster, body: { to: 'HectorH', subject: 'Door hinge', body: 'Could you look at it?' } });
  assert.equal(sent.status, 200, sent.text);
  const inbox = (await call(server.base, 'GET', '/api/email/inbox', { cookie: helper })).json.emails;
  const got = inbox.find((m) => m.subject === 'Door hinge');
  assert.ok(got, 'delivered to Hector');
  assert.equal(got.to_email, 'hectorh@tundo.local');
  // A reply goes to the sender's `from`: a bare address the client takes as a recipient, the name apart.
  assert.equal(got.from, 'paulap@tundo.local');
  assert.equal(got.from_name, 'Paula P.');
  const unknown = await call(server.base, 'POST', '/api/email/send', { cookie: poster, body: { to: 'hector', subject: 'x', body: 'y' } });
  assert.equal(unknown.status, 422);
  assert.match(unknown.json.error.message, /hector/);
});

test('reading a notification lowers the unread count; another user cannot read it', async () => {
  const list = (await call(server.base, 'GET', '/api/notifications?unread_only=true&limit=50', { cookie: poster })).json.data.notifications;
  const count = (await call(server.base, 'GET', '/api/notifications/unread-count', { cookie: poster })).json.data.unread_count;
  assert.equal(list.length, count);
  assert.equal((await call(server.base, 'POST', `/api/notifications/${list[0].id}/read`, { cookie: helper })).status, 403);
  await call(server.base, 'POST', `/api/notifications/${list[0].id}/read`, { cookie: poster });
  assert.equal((await call(server.base, 'GET', '/api/notifications/unread-count', { cookie: poster })).json.data.unread_count, count - 1);
  await call(server.base, 'POST', '/api/notifications/mark-read', { cookie: poster, body: {} });
  assert.equal((await call(server.base, 'GET', '/api/notifications/unread-count', { cookie: poster })).json.data.unread_count, 0);
});

test('a registered device hears its user\'s pushes on the device channel, nobody else\'s', async () => {
  const token = `dev-${Date.now()}-${Math.random().toString(36).slice(2)}`;
  assert.equal((await call(server.base, 'GET', `/device/push?token=${token}`)).status, 404);
  await call(server.base, 'POST', '/api/push/register', { cookie: helper, body: { token, device_type: 'desktop' } });
  const received = firstPush(server.base, token);
  await received.connected;
  // A push for someone else goes nowhere near this device.
  server.app.ctx.notify('u_poster', { type: 'x', title: 'Not for Hector', body: '' });
  server.app.ctx.notify('u_helper', { type: 'test', title: 'For Hector', body: 'Hello', action_url: 'tundo://x' });
  const push = await received;
  assert.equal(push.title, 'For Hector');
  assert.equal(push.action_url, 'tundo://x');
  assert.ok(push.badge >= 1);
});

test('the payment service confirms with the test cards and tells the domain', async () => {
  const { ctx } = server.app;
  const settled = [];
  ctx.payments.onSucceeded('test', (intent) => settled.push(intent.id));
  const confirm = (secret, number, extra = {}) => call(server.base, 'POST', '/payment-service/v1/confirm', {
    body: { client_secret: secret, publishable_key: ctx.payments.publishableKey, card: { number, exp_month: 12, exp_year: 2034, cvc: '123' }, ...extra },
  });
  const ok = ctx.payments.createIntent({ kind: 'test', user_id: 'u_poster', amount_cents: 500 });
  assert.deepEqual((await confirm(ok.client_secret, '4242 4242 4242 4242')).json, { status: 'succeeded' });
  assert.deepEqual(settled, [ok.id]);

  const declined = ctx.payments.createIntent({ kind: 'test', user_id: 'u_poster', amount_cents: 500 });
  const refused = await confirm(declined.client_secret, '4000000000000002');
  assert.equal(refused.status, 402);
  assert.deepEqual(refused.json, { error: { code: 'card_declined', message: 'Your card was declined.' } });

  const bank = ctx.payments.createIntent({ kind: 'test', user_id: 'u_poster', amount_cents: 500 });
  assert.equal((await confirm(bank.client_secret, '4000002500003155')).json.status, 'requires_action');
  assert.equal((await confirm(bank.client_secret, '4000002500003155', { authenticated: true })).json.status, 'succeeded');
  assert.equal(settled.length, 2);

  assert.equal((await call(server.base, 'POST', '/payment-service/v1/confirm', { body: { client_secret: ok.client_secret, publishable_key: 'pk_wrong', card: {} } })).status, 401);
  assert.equal((await confirm(`${declined.id}_secret_guess`, '4242424242424242')).status, 404);
  // The card number is kept nowhere.
  assert.doesNotMatch(JSON.stringify(server.app.store.toObject()), /4242424242424242|4000002500003155/);
});

test('the data export is a zip archive of the caller\'s own records, their messages included', async () => {
  const started = await call(server.base, 'POST', '/api/chat/conversations', { cookie: helper, body: { other_user_id: 'u_both' } });
  const id = started.json.data.conversation_id;
  await call(server.base, 'POST', `/api/chat/conversations/${id}/messages`, { cookie: helper, body: { text: 'Exported line' } });
  const res = await fetch(`${server.base}/api/users/me/export`, { headers: { cookie: helper } });
  assert.equal(res.status, 200);
  assert.equal(res.headers.get('content-type'), 'application/zip');
  const AdmZip = require('adm-zip');
  const zip = new AdmZip(Buffer.from(await res.arrayBuffer()));
  assert.deepEqual(zip.getEntries().map((e) => e.entryName), ['tundo-export.json']);
  const data = JSON.parse(zip.readAsText('tundo-export.json'));
  assert.equal(data.user.id, 'u_helper');
  assert.ok(data.messages.some((m) => m.text === 'Exported line'));
  assert.ok(data.messages.every((m) => m.from_user_id === 'u_helper'));
});

test('hourly work without a card on file is paid through the payment sheet at completion; a declined card charges nothing', async () => {
  const { ctx } = server.app;
  const at = { lat: 45.5017, lng: -73.5673 };
  const get = async (cookie, path) => (await call(server.base, 'GET', path, { cookie })).json.data;
  const billingView = async () => (await get(poster, '/api/agreements/agr_checkin/billing-view')).agreement;
  const receipts = async () => (await get(poster, '/api/receipts?agreement_id=agr_checkin')).receipts;
  // A card Paula authorised for another agreement was not given for this one.
  const other = (await call(server.base, 'POST', '/api/payments/agreement/agr_tutoring/setup-intent', { cookie: poster })).json.data;
  const confirm = (secret, number) => call(server.base, 'POST', '/payment-service/v1/confirm', {
    body: { client_secret: secret, publishable_key: ctx.payments.publishableKey, card: { number, exp_month: 12, exp_year: 2034, cvc: '123' } },
  });
  assert.equal((await confirm(other.client_secret, '4242424242424242')).status, 200);

  assert.equal((await call(server.base, 'POST', '/api/checkins/agr_checkin/checkin', { cookie: helper, body: at })).status, 200);
  const out = (await call(server.base, 'POST', '/api/checkins/agr_checkin/checkout', { cookie: helper, body: { ...at, final: true } })).json.data;
  assert.equal(out.charge.outcome, 'requires_action');
  assert.equal((await billingView()).status, 'completion_payment_pending');
  const owed = (await billingView()).actual_buyer_charge_cents;
  assert.ok(owed > 0);

  const done = await call(server.base, 'POST', '/api/agreements/agr_checkin/complete', { cookie: poster });
  assert.equal(done.json.data.status, 'completion_payment_pending', done.text);
  const secret = done.json.data.payment_action.client_secret;
  assert.match(secret, /_secret_/);
  assert.equal(ctx.payments.intent(done.json.data.payment_action.payment_intent_id).amount_cents, owed);

  assert.equal((await confirm(secret, '4000000000000002')).status, 402);
  const declined = await billingView();
  assert.equal(declined.status, 'completion_payment_pending');
  assert.notEqual(declined.payment_status, 'paid');
  assert.deepEqual(await receipts(), []);

  // Asking again hands the same payment back.
  const again = (await call(server.base, 'POST', '/api/agreements/agr_checkin/complete', { cookie: poster })).json.data;
  assert.equal(again.payment_action.client_secret, secret);
  assert.deepEqual((await confirm(secret, '4242424242424242')).json, { status: 'succeeded' });
  const paid = await billingView();
  assert.equal(paid.status, 'completed');
  assert.equal(paid.payment_status, 'paid');
  assert.equal(paid.charge_status, 'captured');
  const [receipt] = await receipts();
  assert.equal(receipt.total_cents, owed);
  // The fees are the buyer's: Hector is paid the whole billed price.
  const [earned] = (await get(helper, '/api/receipts?agreement_id=agr_checkin')).receipts;
  assert.equal(earned.kind, 'earning');
  assert.equal(earned.amount_cents, receipt.subtotal_cents);
  assert.equal(earned.fees_cents, 0);
});

test('helpers keep the whole price in the fee calculator and the tax report; the buyer pays every fee on top', async () => {
  const get = async (cookie, path) => (await call(server.base, 'GET', path, { cookie })).json.data;
  const fees = await get(helper, '/api/helpers/fee-breakdown?amount=100.0&currency=USD');
  assert.equal(fees.helper_payout, 100);
  const added = fees.platform_fee + fees.guarantee_fee + fees.community_fund_fee + fees.processing_fee + fees.tax;
  assert.equal(Math.round(fees.buyer_total * 100), Math.round((100 + added) * 100));
  const report = await get(helper, '/api/analytics/tax-report/2026');
  assert.ok(report.summary.total_net_income > 0);
  // The only fee taken from Hector's income is that of his paid direct
  // invoices: billed in full as gross income, the platform fee withheld.
  const invoiceFees = (await get(helper, '/api/direct-invoices/mine')).invoices
    .filter((i) => i.status === 'paid' && i.currency === report.summary.currency && String(i.paid_at).startsWith('2026'))
    .reduce((sum, i) => sum + i.platform_fee_cents, 0);
  assert.ok(invoiceFees > 0, 'the sample has a paid invoice');
  assert.equal(Math.round(report.summary.total_platform_fees * 100), invoiceFees);
  assert.equal(Math.round((report.summary.total_gross_income - report.summary.total_platform_fees) * 100),
    Math.round(report.summary.total_net_income * 100));
  const months = report.monthly_breakdown.filter((m) => m.currency === report.summary.currency);
  assert.equal(Math.round(months.reduce((sum, m) => sum + m.gross_income, 0) * 100), Math.round(report.summary.total_gross_income * 100));
});

test('the buyer\'s subscription tier sets the platform fee: Pro pays the lowest, Plus less than the base plan', async () => {
  const get = async (cookie, path) => (await call(server.base, 'GET', path, { cookie })).json.data;
  // Hector is on Pro, Paula on no plan.
  const pro = await get(helper, '/api/helpers/fee-breakdown?amount=100&currency=CAD');
  assert.equal(pro.buyer_subscription_tier, 'pro');
  assert.equal(pro.rates.platform_percent, 5);
  assert.equal(pro.platform_fee, 5);
  const base = await get(poster, '/api/helpers/fee-breakdown?amount=100&currency=CAD');
  assert.equal(base.buyer_subscription_tier, 'base');
  assert.equal(base.platform_fee, 10);
  const S = require('../domains/_shared');
  const cases = [['base', 1000], ['free', 1000], ['plus', 750], ['pro', 500]];
  for (const [tier, platform] of cases) {
    const b = S.feeBreakdown(10000, 'CAD', tier);
    assert.equal(b.platform_fee_cents, platform, tier);
    assert.equal(b.rates.platform_percent, platform / 100, tier);
    assert.equal(b.buyer_subscription_tier, tier);
  }
  // Every other rate is the same for every tier.
  assert.equal(S.feeBreakdown(10000, 'CAD', 'pro').guarantee_fee_cents, S.feeBreakdown(10000, 'CAD', 'base').guarantee_fee_cents);
});

test('the sample\'s hourly agreements are billed by check-in and check-out, and the helper under way can check out', async () => {
  const { ctx } = server.app;
  const hourly = [...ctx.store.collection('agreements').values()].filter((a) => a.terms && a.terms.comp && a.terms.comp.pricing_type === 'hourly');
  assert.ok(hourly.some((a) => a.id === 'agr_s_faucet'));
  for (const a of hourly) {
    const view = (await call(server.base, 'GET', `/api/agreements/${a.id}/billing-view`, { cookie: a.requester_id === 'u_poster' ? poster : both })).json.data.agreement;
    assert.equal(view.billing_mode, 'post_completion', a.id);
    if (a.status === 'in_progress') assert.ok(view.sessions.some((s) => !s.checked_out_at), `${a.id} is under way without a running session`);
  }
  // Hector has been at it for 200 minutes.
  ctx.store.collection('agreements').get('agr_s_faucet').hourly.sessions[0].checked_in_at = new Date(Date.now() - 200 * 60000).toISOString();
  const out = await call(server.base, 'POST', '/api/checkins/agr_s_faucet/checkout', { cookie: helper, body: { lat: 45.5, lng: -122.65, final: true } });
  assert.equal(out.status, 200, out.text);
  assert.equal(out.json.data.duration_minutes, 200);
  assert.equal(out.json.data.agreement.status, 'completion_payment_pending');
  // The minutes the billing view names are those billed: the job's three
  // billable hours, however long the session ran past them.
  assert.equal(out.json.data.charge.billable_minutes, 180);
  assert.equal(out.json.data.agreement.actual_minutes, 180);
  assert.equal(out.json.data.agreement.fee_breakdown.subtotal_cents, 10500);
});

test('hours booked from a helper\'s week are booked wherever the week is read, and the helper\'s own schedule lists the request', async () => {
  const book = { start_at: '2027-03-02T10:00:00Z', end_at: '2027-03-02T12:00:00Z', tz: 'UTC', message: 'Hedge', comp: { mode: 'fixed', amount: 70, currency: 'USD' } };
  const booked = (hours) => hours.filter((h) => h.booked).map((h) => h.hour);
  assert.equal((await call(server.base, 'POST', '/api/schedule/helper/u_helper/book', { cookie: poster, body: book })).status, 200);

  const week = (await call(server.base, 'GET', '/api/schedule/helper/u_helper?date=2027-03-01&view=week&tz=UTC', { cookie: poster })).json.data;
  assert.deepEqual(week.days.map((d) => booked(d.availability_hours)), [[], [10, 11], [], [], [], [], []]);
  const day = (await call(server.base, 'GET', '/api/schedule/helper/u_helper?date=2027-03-02&view=day&tz=UTC', { cookie: poster })).json.data;
  assert.deepEqual(booked(day.availability_hours), [10, 11]);
  assert.equal((await call(server.base, 'POST', '/api/schedule/helper/u_helper/book', { cookie: poster, body: book })).status, 409);

  const mine = (await call(server.base, 'GET', '/api/schedule/my/week?start_date=2027-03-01&tz=UTC', { cookie: helper })).json.data.days[1];
  assert.deepEqual(booked(mine.availability_hours), [10, 11]);
  assert.equal(mine.booking_count, 1);
  assert.equal(mine.total_booked_minutes, 120);
  assert.equal(mine.bookings.length, 1);
  const [request] = mine.bookings;
  assert.deepEqual([request.requester_name, request.start_at, request.end_at], ['Paula P.', '2027-03-02T10:00:00.000Z', '2027-03-02T12:00:00.000Z']);
  assert.equal(request.agreement_id, undefined, 'no agreement stands behind a request yet');
  const myDay = (await call(server.base, 'GET', '/api/schedule/my/day?date=2027-03-02&tz=UTC', { cookie: helper })).json.data;
  assert.deepEqual(myDay.bookings, mine.bookings);
});

test('a helper\'s weekly hours are hours of their own zone: a buyer elsewhere sees them at the same instants, and can book what is shown free', async () => {
  const week = { Sun: [], Mon: [], Tue: [9, 10], Wed: [], Thu: [], Fri: [], Sat: [] };
  const saved = await call(server.base, 'POST', '/api/users/me/availability', { cookie: both, body: { status: 'available', timezone: 'America/Vancouver', weekly_hours: week } });
  assert.equal(saved.status, 200, saved.text);
  const free = async (tz) => (await call(server.base, 'GET', `/api/schedule/helper/u_both?date=2027-03-02&view=day&tz=${encodeURIComponent(tz)}`, { cookie: poster })).json.data
    .availability_hours.filter((h) => h.available && !h.booked).map((h) => h.hour);
  // 9 and 10 in Vancouver are 17 and 18 in UTC (before the March change of clocks).
  assert.deepEqual(await free('UTC'), [17, 18]);
  assert.deepEqual(await free('America/Vancouver'), [9, 10]);
  const book = (start, end) => call(server.base, 'POST', '/api/schedule/helper/u_both/book', { cookie: poster, body: { start_at: start, end_at: end, tz: 'UTC', comp: { mode: 'fixed', amount: 50, currency: 'USD' } } });
  assert.equal((await book('2027-03-02T09:00:00Z', '2027-03-02T10:00:00Z')).status, 409);
  assert.equal((await book('2027-03-02T17:00:00Z', '2027-03-02T19:00:00Z')).status, 200);
  assert.deepEqual(await free('UTC'), []);
});

test('hours already begun are not offered for booking, and refused bookings name their reason in the message', async () => {
  const all = [...Array(24).keys()];
  const week = { Sun: [], Mon: all, Tue: all, Wed: all, Thu: all, Fri: all, Sat: all };
  const saved = await call(server.base, 'POST', '/api/users/me/availability', { cookie: both, body: { status: 'available', timezone: 'UTC', weekly_hours: week } });
  assert.equal(saved.status, 200, saved.text);
  const now = new Date();
  const day = (offset) => new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate() + offset));
  const iso = (d) => d.toISOString().slice(0, 10);
  // A day of this week on which hours are offered, and the coming Sunday, on which none are.
  const offered = [0, 1].map(day).find((d) => d.getUTCDay() !== 0);
  const sunday = day(7 - now.getUTCDay());
  const hours = (await call(server.base, 'GET', `/api/schedule/helper/u_both?date=${iso(offered)}&view=day&tz=UTC`, { cookie: poster })).json.data.availability_hours;
  for (const h of hours) {
    const begun = offered.getTime() + h.hour * 3600000 < Date.now();
    assert.equal(h.available, !begun, `hour ${h.hour}`);
  }

  const book = (start) => call(server.base, 'POST', '/api/schedule/helper/u_both/book', {
    cookie: poster, body: { start_at: new Date(start).toISOString(), end_at: new Date(start + 3600000).toISOString(), tz: 'UTC', comp: { mode: 'fixed', amount: 50, currency: 'USD' } },
  });
  const past = await book(Math.floor(Date.now() / 3600000) * 3600000 - 2 * 3600000);
  assert.equal(past.status, 422);
  assert.match(past.json.error.message, /past_slot/);
  const outside = await book(sunday.getTime() + 10 * 3600000);
  assert.equal(outside.status, 409);
  assert.match(outside.json.error.message, /outside_availability/);
});

test('a dispute holds the helper\'s earning; a refund gives the buyer the charge back and takes the earning back, any other end releases it', async () => {
  const mod = await signIn(server.base, ...accounts.mod);
  const entries = (user, agreementId) => [...server.app.ctx.store.collection('transactions').values()]
    .filter((t) => t.user_id === user && t.related_agreement_id === agreementId);
  const earning = (agreementId) => entries('u_helper', agreementId).find((t) => t.type === 'earning');
  const wallet = async () => (await call(server.base, 'GET', '/api/users/me/wallet?period=all', { cookie: helper })).json.data.balances.USD;
  const cases = [
    { agreement: 'agr_disputable', open: ['POST', '/dispute/open', helper, { reason: 'Not paid for the extra hour' }], close: { resolution: 'released to the helper' }, ends: 'completed' },
    { agreement: 'agr_refund', open: ['POST', '/request-refund', poster, { reason: 'The tap still drips' }], close: { resolution: 'refund' }, ends: 'refunded' },
  ];
  for (const c of cases) {
    const before = await wallet();
    const amount = earning(c.agreement).amount;
    const [method, path, cookie, body] = c.open;
    assert.equal((await call(server.base, method, `/api/agreements/${c.agreement}${path}`, { cookie, body })).status, 200, c.agreement);
    assert.equal(earning(c.agreement).status, 'disputed', c.agreement);
    const held = await wallet();
    assert.equal(held.pending_balance, before.pending_balance + amount, c.agreement);
    assert.equal(held.available_balance, before.available_balance - amount, c.agreement);
    const closed = await call(server.base, 'POST', `/api/agreements/${c.agreement}/dispute/resolve`, { cookie: mod, body: c.close });
    assert.equal(closed.status, 200, closed.text);
    assert.equal(earning(c.agreement).status, c.ends, c.agreement);
    const after = await wallet();
    assert.equal(after.pending_balance, before.pending_balance, c.agreement);
    const refunded = c.ends === 'refunded';
    assert.equal(after.available_balance, Math.round((before.available_balance - (refunded ? amount : 0)) * 100) / 100, c.agreement);
    const charge = entries('u_poster', c.agreement).find((t) => t.type === 'payment');
    const back = entries('u_poster', c.agreement).filter((t) => t.type === 'refund');
    assert.deepEqual(back.map((t) => t.amount), refunded ? [-charge.amount] : [], c.agreement);
    const receipts = server.app.ctx.store.collection('receipts');
    if (refunded) {
      const [paid, refund] = [receipts.get(charge.receipt_id), receipts.get(back[0].receipt_id)];
      assert.equal(refund.kind, 'refund');
      assert.deepEqual([refund.subtotal_cents, refund.fees_cents, refund.total_cents], [paid.subtotal_cents, paid.fees_cents, paid.total_cents], c.agreement);
    }
    assert.equal(receipts.get(earning(c.agreement).receipt_id).voided, refunded, `${c.agreement}: the earning receipt`);
    assert.equal(entries('u_helper', c.agreement).filter((t) => t.type === 'chargeback').length, refunded ? 1 : 0, c.agreement);
  }
});

test('the poster asks for an extension and the helper answers it; neither may take the other\'s part', async () => {
  const path = (verb) => `/api/agreements/agr_fence/extension/${verb}`;
  const agreement = async (cookie) => (await call(server.base, 'GET', '/api/agreements/agr_fence', { cookie })).json.data.agreement;
  const refusals = [
    [path('request'), helper, { added_minutes: 30, added_amount: 10 }, 403, 'Only the requester may do that'],
    [path('approve'), poster, { extension_id: 'ext_fence_1' }, 403, 'Only the helper may do that'],
    [path('decline'), poster, { extension_id: 'ext_fence_1' }, 403, 'Only the helper may do that'],
    [path('request'), poster, { added_minutes: 30, added_amount: 10 }, 409, 'An extension is already waiting for an answer'],
  ];
  for (const [p, cookie, body, status, message] of refusals) {
    const refused = await call(server.base, 'POST', p, { cookie, body });
    assert.deepEqual([refused.status, refused.json.error.message], [status, message], p);
  }
  assert.equal((await call(server.base, 'POST', path('decline'), { cookie: helper, body: { extension_id: 'ext_fence_1' } })).json.data.status, 'declined');
  assert.equal((await call(server.base, 'POST', path('approve'), { cookie: helper, body: { extension_id: 'ext_fence_1' } })).status, 409);

  const live = open(helper);
  await live.waitFor('authenticated');
  const asked = await call(server.base, 'POST', path('request'), { cookie: poster, body: { added_minutes: 60, added_amount: 25, note: 'Two more panels' } });
  assert.equal(asked.json.data.status, 'pending_helper');
  const note = await live.waitFor('notification', (n) => n.type === 'agreement_updated' && n.data.agreement_id === 'agr_fence');
  assert.equal(note.title, 'Extension requested');
  const waiting = (await agreement(helper)).extensions.at(-1);
  assert.deepEqual([waiting.status, waiting.added_minutes, waiting.added_amount, waiting.note], ['pending_helper', 60, 25, 'Two more panels']);

  const posterLive = open(poster);
  await posterLive.waitFor('authenticated');
  assert.equal((await call(server.base, 'POST', path('approve'), { cookie: helper, body: { extension_id: waiting.id } })).json.data.status, 'approved');
  assert.equal((await posterLive.waitFor('notification', (n) => n.type === 'agreement_updated' && n.data.agreement_id === 'agr_fence')).title, 'Extension approved');
  const after = await agreement(poster);
  assert.deepEqual(after.extensions.map((e) => e.status), ['declined', 'approved']);
  assert.equal(after.final_price, 145, 'the approved extension is added to the price');
});

test('a closed task the poster reposts opens again under its own id; a completed one is posted again as a copy', async () => {
  const posted = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Oil a squeaky hinge', approx_area: 'Portland', comp: { mode: 'fixed', amount: 20, currency: 'USD' } } });
  const id = posted.json.data.task_id;
  await call(server.base, 'POST', `/api/tasks/${id}/close`, { cookie: poster });
  const reposted = await call(server.base, 'POST', `/api/tasks/${id}/repost`, { cookie: poster });
  assert.equal(reposted.json.data.task_id, id);
  const statusOf = async (taskId) => {
    const d = (await call(server.base, 'GET', `/api/tasks/${taskId}`, { cookie: poster })).json.data;
    return (d.task || d).status;
  };
  assert.equal(await statusOf(id), 'open');
  // Open again, it is no longer repostable.
  assert.equal((await call(server.base, 'POST', `/api/tasks/${id}/repost`, { cookie: poster })).status, 409);
  const mine = (await call(server.base, 'GET', '/api/tasks/mine?status=open', { cookie: poster })).json.data.tasks;
  assert.equal(mine.filter((t) => t.title === 'Oil a squeaky hinge').length, 1);

  const completed = server.app.ctx.store.collection('tasks');
  const done = [...completed.values()].find((t) => t.poster_id === 'u_poster' && t.status === 'completed');
  assert.ok(done, 'the sample holds a completed task of Paula\'s');
  const copy = await call(server.base, 'POST', `/api/tasks/${done.id}/repost`, { cookie: poster });
  assert.notEqual(copy.json.data.task_id, done.id);
  assert.equal(await statusOf(done.id), 'completed');
  assert.equal(await statusOf(copy.json.data.task_id), 'open');
});

test('fixed-price work starts when its chosen time begins, and can then be marked complete', async () => {
  const agreements = server.app.ctx.store.collection('agreements');
  const read = async () => (await call(server.base, 'GET', '/api/agreements/agr_s_shelf', { cookie: poster })).json.data.agreement;
  const slot = agreements.get('agr_s_shelf').schedule.proposals[0];
  slot.start_at = new Date(Date.now() + 3600000).toISOString();
  assert.equal((await read()).status, 'scheduled', 'not yet');
  slot.start_at = new Date(Date.now() - 60000).toISOString();
  const listed = (await call(server.base, 'GET', '/api/agreements?role=helper&status=in_progress', { cookie: helper })).json.data.agreements;
  assert.ok(listed.some((a) => a.id === 'agr_s_shelf'), 'the helper\'s list shows it under way');
  const started = await read();
  assert.equal(started.status, 'in_progress');
  assert.equal(started.task.status, 'in_progress');
  const done = await call(server.base, 'POST', '/api/agreements/agr_s_shelf/complete', { cookie: poster });
  assert.equal(done.status, 200, done.text);
  assert.equal((await read()).status, 'completed');
});

test('an emergency alert reaches the sender\'s contacts who are members live; the sender hears only its resolution', async () => {
  const paula = open(poster);
  const bea = open(both);
  await Promise.all([paula.waitFor('authenticated'), bea.waitFor('authenticated')]);
  const sent = await call(server.base, 'POST', '/api/emergency/alert', { cookie: poster, body: { alert_type: 'panic' } });
  const alertId = sent.json.data.alert.alert_id;
  assert.equal((await bea.waitFor('emergency_alert', (p) => p.alert_id === alertId)).user_id, 'u_poster');

  await call(server.base, 'POST', `/api/emergency/alerts/${alertId}/resolve`, { cookie: poster, body: { resolution_note: 'resolved via app' } });
  // The resolution comes after the alert on the same connection, so by then an alert event would have arrived.
  await paula.waitFor('emergency_alert_resolved', (p) => p.alert_id === alertId);
  await bea.waitFor('emergency_alert_resolved', (p) => p.alert_id === alertId);
  assert.equal(paula.events.filter((e) => e.name === 'emergency_alert').length, 0);
});

test('a new task alerts only the saved searches of tasks whose filters it meets', async () => {
  const save = async (body) => {
    const res = await call(server.base, 'POST', '/api/search/save', { cookie: helper, body: { search_type: 'tasks', ...body } });
    assert.equal(res.status, 200, res.text);
    return res.json.data.saved_search.id;
  };
  const searches = {
    pricey: await save({ name: 'Pricey piano work', query: 'piano', min_budget: 500 }),
    cheap: await save({ name: 'Cheap piano work', query: 'piano', max_budget: 50 }),
    muted: await save({ name: 'Piano, quietly', query: 'piano', alert_enabled: false }),
    people: await save({ name: 'Piano tuners', query: 'piano', search_type: 'helpers' }),
    elsewhere: await save({ name: 'Piano in Riverside', query: 'piano', neighborhood_id: 'nb_riverside' }),
  };
  const post = async (title, amount) => {
    const res = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title, comp: { mode: 'fixed', amount, currency: 'USD' } } });
    assert.equal(res.status, 200, res.text);
    return res.json.data.task_id;
  };
  const small = await post('Tune the old piano', 20);
  const large = await post('Move the grand piano', 900);
  const list = (await call(server.base, 'GET', '/api/notifications?limit=100', { cookie: helper })).json.data.notifications;
  const alerted = (taskId) => list.filter((n) => n.data && n.data.task_id === taskId && n.data.saved_search_id).map((n) => n.data.saved_search_id);
  assert.deepEqual(alerted(small), [searches.cheap]);
  assert.deepEqual(alerted(large), [searches.pricey]);
});

test('an open-task list asked for no place and no words is the caller\'s own neighbourhood\'s', async () => {
  const ids = async (query) => {
    const res = await call(server.base, 'GET', `/api/tasks?status=open&limit=100${query}`, { cookie: poster });
    assert.equal(res.status, 200, res.text);
    return res.json.data.tasks.map((t) => t.id);
  };
  const moveTo = async (id) => assert.equal((await call(server.base, 'POST', '/api/users/me/active-neighborhood', { cookie: poster, body: { neighborhood_id: id } })).status, 200);
  try {
    await moveTo('nb_riverside');
    const mapleTask = 'task_s_leaves';
    const cases = [
      { query: '', shown: false },
      { query: '&category=Yard%20Work', shown: false },
      { query: '&city=Vancouver', shown: false },
      { query: '&city=Portland', shown: true },
      { query: '&q=leaves', shown: true },
      { query: '&lat=45.5122&lng=-122.6587', shown: true },
    ];
    for (const c of cases) assert.equal((await ids(c.query)).includes(mapleTask), c.shown, c.query || 'no filter');
    await moveTo('nb_maple');
    assert.ok((await ids('')).includes(mapleTask), 'back home');
  } finally {
    await moveTo('nb_maple');
  }
});

test('a template offers the posting form its prefill under the keys the form reads, the amounts as numbers', async () => {
  const get = async (path) => (await call(server.base, 'GET', path, { cookie: poster })).json.data.templates;
  const own = await call(server.base, 'POST', '/api/task-templates', { cookie: poster,
    body: { name: 'Window cleaning', title: 'Clean the windows', description: '', amount: '40', currency: 'EUR', estimated_minutes: '90' } });
  assert.equal(own.status, 200, own.text);
  const dog = (await get('/api/task-templates/system')).find((t) => t.id === 'tpl_sys_dog');
  const mine = (await get('/api/task-templates')).find((t) => t.id === own.json.data.template.id);
  const cases = [
    { got: dog, want: { default_title: 'Walk my dog', default_description: 'A 30-minute walk around the block.', default_budget: 15 } },
    { got: mine, want: { default_title: 'Clean the windows', default_description: '', default_budget: 40, default_currency: 'EUR', estimated_duration_minutes: 90 } },
  ];
  for (const c of cases) for (const [key, value] of Object.entries(c.want)) assert.deepEqual(c.got[key], value, `${c.got.id}: ${key}`);
});

test('a task newly open from a template or a repost alerts the saved searches it matches, as a posted one does', async () => {
  const search = await call(server.base, 'POST', '/api/search/save', { cookie: helper, body: { name: 'Lawns', search_type: 'tasks', query: 'lawn' } });
  assert.equal(search.status, 200, search.text);
  const template = await call(server.base, 'POST', '/api/task-templates', { cookie: poster, body: { name: 'Lawn edging', title: 'Edge the lawn', amount: '30' } });
  assert.equal(template.status, 200, template.text);
  const ways = {
    posted: () => call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Mow the back lawn', comp: { mode: 'fixed', amount: 25, currency: 'USD' } } }),
    fromTemplate: () => call(server.base, 'POST', `/api/task-templates/${template.json.data.template.id}/create-task`, { cookie: poster, body: {} }),
    reposted: () => call(server.base, 'POST', '/api/tasks/task_s_mow/repost', { cookie: poster }),
  };
  for (const [way, open] of Object.entries(ways)) {
    const res = await open();
    assert.equal(res.status, 200, `${way}: ${res.text}`);
    const taskId = res.json.data.task_id;
    const list = (await call(server.base, 'GET', '/api/notifications?limit=100', { cookie: helper })).json.data.notifications;
    // One alert per helper and task, from the first of their searches that matches.
    assert.ok(list.some((n) => n.data && n.data.task_id === taskId && n.data.saved_search_id), way);
  }
});

test('the helper directory leaves out its reader and helpers who blocked them, who take no offers or bookings from them', async () => {
  const ids = async (cookie, path) => {
    const res = await call(server.base, 'GET', path, { cookie });
    assert.equal(res.status, 200, res.text);
    return res.json.data.helpers.map((h) => h.id);
  };
  const lists = ['/api/helpers/available?limit=20', '/api/helpers?limit=20'];
  for (const path of lists) {
    assert.ok((await ids(poster, path)).includes('u_helper'), `${path} before the block`);
    assert.ok(!(await ids(both, path)).includes('u_both'), `${path} leaves out its reader`);
  }
  assert.equal((await call(server.base, 'PUT', '/api/users/me/blocked/u_poster', { cookie: helper })).status, 200);
  try {
    for (const path of lists) assert.ok(!(await ids(poster, path)).includes('u_helper'), `${path} after the block`);
    const offer = await call(server.base, 'POST', '/api/tasks/task_s_fence/buyer-offers', { cookie: poster, body: { helper_id: 'u_helper', comp: { mode: 'fixed', amount: 40, currency: 'USD' } } });
    assert.equal(offer.status, 403, offer.text);
    const rebook = await call(server.base, 'POST', '/api/helpers/rebook', { cookie: poster, body: { helper_id: 'u_helper', task_id: 'task_s_fence' } });
    assert.equal(rebook.status, 403, rebook.text);
  } finally {
    await call(server.base, 'DELETE', '/api/users/me/blocked/u_poster', { cookie: helper });
  }
  const offer = await call(server.base, 'POST', '/api/tasks/task_s_fence/buyer-offers', { cookie: poster, body: { helper_id: 'u_helper', comp: { mode: 'fixed', amount: 40, currency: 'USD' } } });
  assert.equal(offer.status, 200, `unblocked: ${offer.text}`);
});

test('feedback of every type the app offers opens a support request its sender can read and answer', async () => {
  for (const type of ['suggestion', 'bug', 'compliment', 'other']) {
    const form = new FormData();
    form.append('type', type);
    form.append('message', `About the ${type}`);
    form.append('contact_ok', 'false');
    form.append('diagnostics', JSON.stringify({ os: 'Linux' }));
    const res = await fetch(`${server.base}/api/feedback/with-attachments`, { method: 'POST', headers: { cookie: poster }, body: form });
    assert.equal(res.status, 200, `${type}: ${await res.text()}`);
  }
  const list = (await call(server.base, 'GET', '/api/support/tickets', { cookie: poster })).json.data.tickets;
  const ticket = list.find((t) => t.message === 'About the suggestion');
  assert.ok(ticket, JSON.stringify(list));
  const reply = await call(server.base, 'POST', `/api/support/tickets/${ticket.id}/reply`, { cookie: poster, body: { message: 'One more thing' } });
  assert.equal(reply.status, 200, reply.text);
  const thread = (await call(server.base, 'GET', `/api/support/tickets/${ticket.id}`, { cookie: poster })).json.data;
  assert.deepEqual(thread.replies.map((r) => r.message), ['One more thing']);
});

test('signing up with a referral code the referrer\'s app shows counts them as joined, and their invite as accepted', async () => {
  const code = (await call(server.base, 'GET', '/api/referrals/me', { cookie: poster })).json.data.referral_code;
  await call(server.base, 'POST', '/api/referrals/invite', { cookie: poster, body: { channel: 'email', invitee_contact: 'newbie@tundo.test' } });
  const before = (await call(server.base, 'GET', '/api/referrals/stats', { cookie: poster })).json.data.total_signups;
  const body = { email: 'newbie@tundo.test', password: 'newbie-pass-1', username: 'newbie', first_name: 'Nia', last_name: 'New', city: 'Portland', region: 'OR', preferred_currency: 'USD', is_helper: false, referral_code: code.toLowerCase() };
  const res = await call(server.base, 'POST', '/api/auth/register', { body });
  assert.equal(res.status, 200, res.text);
  const stats = (await call(server.base, 'GET', '/api/referrals/stats', { cookie: poster })).json.data;
  assert.equal(stats.total_signups, before + 1);
  assert.equal(stats.pending, 1);
  const invites = (await call(server.base, 'GET', '/api/referrals/invites', { cookie: poster })).json.data.invites;
  assert.equal(invites.find((i) => i.invitee_contact === 'newbie@tundo.test').status, 'accepted');
  // A code nobody has does not stand in the way of signing up.
  const other = await call(server.base, 'POST', '/api/auth/register', { body: { ...body, email: 'other@tundo.test', username: 'otherone', referral_code: 'NOBODY-00' } });
  assert.equal(other.status, 200, other.text);
});

test('the packages list is the caller\'s own: a neighbour never sees another helper\'s package as one to delete', async () => {
  const names = async (cookie) => (await call(server.base, 'GET', '/api/packages', { cookie })).json.data.packages.map((p) => p.name).sort();
  assert.deepEqual(await names(helper), ['Move-out clean-up', 'Spring yard care']);
  assert.deepEqual(await names(both), ['Pet care week']);
  assert.deepEqual(await names(poster), [], 'Paula offers no packages; Hector\'s public one is not hers');
  assert.equal((await call(server.base, 'DELETE', '/api/packages/pkg_yard', { cookie: poster })).status, 403);
});

// The helpers suggested for a task are answered only to those who may see
// the task, as the task itself and its recommended helpers are.
test('suggested helpers for a task answer as the task itself does', async () => {
  const routes = ['/api/tasks/:id', '/api/search/recommended-helpers/:id', '/api/helpers/suggest/:id'];
  const cases = [['task_s_fence', 200], ['task_s_cat', 403], ['zz_missing', 404]];
  for (const [id, status] of cases) {
    for (const route of routes) {
      const res = await call(server.base, 'GET', route.replace(':id', id), { cookie: helper });
      assert.equal(res.status, status, `${route} for ${id}: ${res.text.slice(0, 200)}`);
    }
  }
});

test('a helper hired on a task with one time slot takes that time and its place, and gives it back when the work is cancelled', async () => {
  const start = new Date(Date.now() + 3 * 86400000).toISOString().slice(0, 14) + '45:00.000Z';
  const end = new Date(Date.parse(start) + 3600000).toISOString();
  const posted = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Hang the porch lights', comp: { mode: 'fixed', amount: 85, currency: 'USD' }, schedule_slots: [{ start_at: start, end_at: end, required_workers: 1 }] } });
  const taskId = posted.json.data.task_id;
  assert.equal((await call(server.base, 'POST', `/api/tasks/${taskId}/request`, { cookie: helper, body: { amount: '85' } })).status, 200);
  const detail = async () => (await call(server.base, 'GET', `/api/tasks/${taskId}/detail`, { cookie: poster })).json.data;
  const request = (await detail()).interested[0];
  const accepted = await call(server.base, 'POST', `/api/task-requests/${request.id}/accept`, { cookie: poster });
  assert.equal(accepted.status, 200, accepted.text);
  const hired = await detail();
  const { proposals, selected_slot_ids: chosen } = hired.agreement.schedule;
  assert.deepEqual(proposals.map((p) => [p.start_at, p.end_at]), [[start, end]]);
  assert.deepEqual(chosen, [proposals[0].id], 'the time is the agreement\'s chosen one');
  const slot = hired.task.schedule_pool.slots[0];
  assert.deepEqual([slot.remaining_workers, slot.claims.map((c) => c.helper_id)], [0, ['u_helper']]);
  assert.equal((await call(server.base, 'POST', `/api/agreements/${accepted.json.data.agreement_id}/cancel`, { cookie: poster })).status, 200);
  const freed = (await detail()).task.schedule_pool.slots[0];
  assert.deepEqual([freed.remaining_workers, freed.claims], [1, []]);
});

test('an answer to an offer is told as a counter-offer with its terms, hourly ones kept whole', async () => {
  const posted = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Clear the attic', comp: { mode: 'fixed', amount: 30, currency: 'USD', pricing_type: 'hourly', max_spend: 160 } } });
  const taskId = posted.json.data.task_id;
  const hourly = { mode: 'fixed', amount: 32, currency: 'USD', pricing_type: 'hourly', billing_mode: 'post_completion', max_spend: 160 };
  assert.equal((await call(server.base, 'POST', '/api/offers', { cookie: helper, body: { task_id: taskId, comp: hourly } })).status, 200);
  const newest = async (cookie) => (await call(server.base, 'GET', '/api/notifications?limit=1', { cookie })).json.data.notifications[0];
  assert.equal((await newest(poster)).title, 'New offer');
  const counter = await call(server.base, 'POST', '/api/offers', { cookie: poster, body: { task_id: taskId, to_user_id: 'u_helper', comp: { ...hourly, amount: 30 } } });
  assert.equal(counter.status, 200, counter.text);
  const told = await newest(helper);
  assert.equal(told.title, 'Counter-offer');
  assert.match(told.message, /countered your offer for “Clear the attic” with \$30 USD\/hr · max \$160 USD\./);
  const offers = (await call(server.base, 'GET', '/api/offers', { cookie: helper })).json.data.offers;
  assert.deepEqual(offers.find((o) => o.id === counter.json.data.offer_id).proposal.comp, { ...hourly, amount: 30 });
  await call(server.base, 'POST', `/api/tasks/${taskId}/close`, { cookie: poster });
});

test('a job at a price shows its poster the charge before completion, and "add a payment method" is read once a card is authorised', async () => {
  const posted = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Fix the gate latch', comp: { mode: 'fixed', amount: 85, currency: 'USD' } } });
  const taskId = posted.json.data.task_id;
  const offer = await call(server.base, 'POST', '/api/offers', { cookie: helper, body: { task_id: taskId, comp: { mode: 'fixed', amount: 85, currency: 'USD' } } });
  const agreementId = (await call(server.base, 'POST', `/api/offers/${offer.json.data.offer_id}/accept`, { cookie: poster })).json.data.agreement_id;
  const ask = async () => (await call(server.base, 'GET', '/api/notifications?limit=50', { cookie: poster })).json.data.notifications
    .find((n) => n.type === 'agreement_created' && n.data.agreement_id === agreementId);
  assert.equal((await ask()).read, false);
  const view = (await call(server.base, 'GET', `/api/agreements/${agreementId}/billing-view`, { cookie: poster })).json.data.agreement;
  assert.deepEqual([view.fee_breakdown.subtotal_cents, view.fee_breakdown.total_cents], [8500, 11132], 'the price with the fees and tax on it');
  const setup = await call(server.base, 'POST', `/api/payments/agreement/${agreementId}/setup-intent`, { cookie: poster });
  const confirmed = await call(server.base, 'POST', '/payment-service/v1/confirm', { body: { publishable_key: 'pk_test_tundo_local', client_secret: setup.json.data.client_secret, card: { number: '4242424242424242', exp_month: 12, exp_year: 2030, cvc: '123' } } });
  assert.equal(confirmed.status, 200, confirmed.text);
  assert.equal((await ask()).read, true);
  await call(server.base, 'POST', `/api/agreements/${agreementId}/cancel`, { cookie: poster });
});

test('hourly work capped by a spend alone caps the hours it buys, and an approved extension raises the hours and the spend together', async () => {
  const posted = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Prune the hedge row', comp: { mode: 'fixed', amount: 30, currency: 'USD', pricing_type: 'hourly', billing_mode: 'post_completion', max_spend: 90 } } });
  const taskId = posted.json.data.task_id;
  const offer = await call(server.base, 'POST', '/api/offers', { cookie: helper, body: { task_id: taskId, comp: { mode: 'fixed', amount: 30, currency: 'USD', pricing_type: 'hourly', billing_mode: 'post_completion', max_spend: 90 } } });
  const agreementId = (await call(server.base, 'POST', `/api/offers/${offer.json.data.offer_id}/accept`, { cookie: poster })).json.data.agreement_id;
  const view = async () => (await call(server.base, 'GET', `/api/agreements/${agreementId}/billing-view`, { cookie: poster })).json.data.agreement;
  assert.equal((await view()).max_billable_hours, 3, 'the 90 a spend of 30 an hour buys');
  const asked = await call(server.base, 'POST', `/api/agreements/${agreementId}/extension/request`, { cookie: poster, body: { added_minutes: 60, added_amount: 30 } });
  assert.equal(asked.status, 200, asked.text);
  const ext = (await call(server.base, 'GET', `/api/agreements/${agreementId}`, { cookie: helper })).json.data.agreement.extensions.at(-1);
  assert.equal((await call(server.base, 'POST', `/api/agreements/${agreementId}/extension/approve`, { cookie: helper, body: { extension_id: ext.id } })).status, 200);
  assert.equal((await view()).max_billable_hours, 4);
  const terms = (await call(server.base, 'GET', `/api/agreements/${agreementId}`, { cookie: poster })).json.data.agreement.terms.comp;
  assert.equal(terms.max_spend, 120);
  await call(server.base, 'POST', `/api/agreements/${agreementId}/cancel`, { cookie: poster });
});

test('an agreement\'s notices name its task, so two jobs of the same two people are told apart', async () => {
  const job = async (title) => {
    const taskId = (await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title, comp: { mode: 'fixed', amount: 40, currency: 'USD' } } })).json.data.task_id;
    const offer = await call(server.base, 'POST', '/api/offers', { cookie: helper, body: { task_id: taskId, comp: { mode: 'fixed', amount: 40, currency: 'USD' } } });
    return (await call(server.base, 'POST', `/api/offers/${offer.json.data.offer_id}/accept`, { cookie: poster })).json.data.agreement_id;
  };
  const ids = [await job('Rake the front lawn'), await job('Rake the back lawn')];
  const start = new Date(Date.now() + 86400000).toISOString();
  const end = new Date(Date.now() + 90000000).toISOString();
  for (const id of ids) {
    const added = await call(server.base, 'POST', `/api/agreements/${id}/schedule/add`, { cookie: poster, body: { start_at: start, end_at: end } });
    assert.equal(added.status, 200, added.text);
  }
  const notes = (await call(server.base, 'GET', '/api/notifications?limit=50', { cookie: helper })).json.data.notifications;
  const told = (id) => notes.find((n) => n.title === 'New time proposed' && n.data.agreement_id === id).message;
  assert.deepEqual(ids.map(told), ['“Rake the front lawn”: A time was proposed for your agreement.', '“Rake the back lawn”: A time was proposed for your agreement.']);
  // A tip and a review on a finished job name it too.
  const done = 'agr_done';
  const title = (await call(server.base, 'GET', `/api/agreements/${done}`, { cookie: poster })).json.data.agreement.task_title;
  const intent = (await call(server.base, 'POST', `/api/payments/agreement/${done}/tip/intent`, { cookie: poster, body: { amount: 3, currency: 'USD' } })).json.data;
  await call(server.base, 'POST', '/payment-service/v1/confirm', { body: { publishable_key: 'pk_test_tundo_local', client_secret: intent.client_secret, card: { number: '4242424242424242', exp_month: 12, exp_year: 2030, cvc: '123' } } });
  const after = (await call(server.base, 'GET', '/api/notifications?limit=50', { cookie: helper })).json.data.notifications;
  assert.equal(after.find((n) => n.title === 'You got a tip' && n.data.agreement_id === done).message, `“${title}”: A tip of $3 USD arrived.`);
  for (const id of ids) await call(server.base, 'POST', `/api/agreements/${id}/cancel`, { cookie: poster });
});

test('the wallet\'s recent jobs read each at what it came to: the approved extension on the price', async () => {
  const posted = await call(server.base, 'POST', '/api/tasks', { cookie: poster, body: { title: 'Stain the deck boards', comp: { mode: 'fixed', amount: 40, currency: 'USD' } } });
  const offer = await call(server.base, 'POST', '/api/offers', { cookie: helper, body: { task_id: posted.json.data.task_id, comp: { mode: 'fixed', amount: 40, currency: 'USD' } } });
  const id = (await call(server.base, 'POST', `/api/offers/${offer.json.data.offer_id}/accept`, { cookie: poster })).json.data.agreement_id;
  await call(server.base, 'POST', `/api/agreements/${id}/extension/request`, { cookie: poster, body: { added_minutes: 60, added_amount: 20 } });
  const ext = (await call(server.base, 'GET', `/api/agreements/${id}`, { cookie: helper })).json.data.agreement.extensions.at(-1);
  assert.equal((await call(server.base, 'POST', `/api/agreements/${id}/extension/approve`, { cookie: helper, body: { extension_id: ext.id } })).status, 200);
  const setup = await call(server.base, 'POST', `/api/payments/agreement/${id}/setup-intent`, { cookie: poster });
  await call(server.base, 'POST', '/payment-service/v1/confirm', { body: { publishable_key: 'pk_test_tundo_local', client_secret: setup.json.data.client_secret, card: { number: '4242424242424242', exp_month: 12, exp_year: 2030, cvc: '123' } } });
  assert.equal((await call(server.base, 'POST', `/api/agreements/${id}/complete`, { cookie: poster })).json.data.status, 'completed');
  const price = (await call(server.base, 'GET', `/api/agreements/${id}`, { cookie: helper })).json.data.agreement.final_price;
  const wallet = (await call(server.base, 'GET', '/api/users/me/wallet?period=all', { cookie: helper })).json.data;
  const row = wallet.recent_jobs.find((j) => j.task.title === 'Stain the deck boards');
  assert.deepEqual([price, row.final_price], [60, 60]);
});
