'use strict';
// The payment service as the payment sheet meets it: an intent read by its
// client secret, a customer's saved cards by the ephemeral key handed out for
// that customer, a card refused on record against the intent, and payments
// with a saved card. No card number is kept whole.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { call, serveSignedIn } = require('./helpers');

let server;
let poster;
let helper;
serveSignedIn(['poster', 'helper'], (...got) => {
  [server, poster, helper] = got;
});

const PK = 'pk_test_tundo_local';
const post = async (path, cookie, body) => {
  const res = await call(server.base, 'POST', path, { cookie, body });
  assert.equal(res.status, 200, `${path}: ${res.text}`);
  return res.json.data;
};
const retrieve = (secret, key = PK, id = secret.split('_secret_')[0]) =>
  call(server.base, 'GET', `/payment-service/v1/intents/${id}?client_secret=${encodeURIComponent(secret)}`, { headers: { authorization: `Bearer ${key}` } });
const cards = (customer, key) =>
  call(server.base, 'GET', `/payment-service/v1/customers/${customer}/payment_methods`, { headers: key ? { authorization: `Bearer ${key}` } : {} });
const confirm = (secret, fields) =>
  call(server.base, 'POST', '/payment-service/v1/confirm', { body: { client_secret: secret, publishable_key: PK, ...fields } });
const typed = (number) => ({ card: { number, exp_month: 12, exp_year: 2034, cvc: '123' } });
const billingView = async (id) => (await call(server.base, 'GET', `/api/agreements/${id}/billing-view`, { cookie: poster })).json.data.agreement;

test('an intent is read by its client secret with what it charges and what for; a set-up intent charges nothing', async () => {
  const tip = await post('/api/payments/agreement/agr_done/tip/intent', poster, { amount: 10 });
  const shown = await retrieve(tip.client_secret);
  assert.equal(shown.status, 200, shown.text);
  assert.deepEqual([shown.json.object, shown.json.amount, shown.json.currency], ['payment_intent', tip.total, 'usd']);
  assert.match(shown.json.description, /^Tip for “.+”$/);
  assert.equal(shown.json.payment_method, null);

  const plan = await post('/api/payments/subscription/intent', poster, { tier_id: 'plus', interval: 'month' });
  const planShown = (await retrieve(plan.client_secret)).json;
  assert.deepEqual([planShown.amount, planShown.currency, planShown.description], [499, 'cad', 'Tundo Plus, monthly']);

  const setup = await post('/api/payments/agreement/agr_tutoring/setup-intent', poster);
  const setupShown = (await retrieve(setup.client_secret)).json;
  assert.equal(setupShown.object, 'setup_intent');
  assert.equal('amount' in setupShown, false);
  assert.equal('currency' in setupShown, false);

  const refusals = [
    ['another intent\'s secret', await retrieve(tip.client_secret, PK, plan.payment_intent_id), 404],
    ['a secret made up', await retrieve(`${tip.payment_intent_id}_secret_guess`), 404],
    ['no publishable key', await retrieve(tip.client_secret, 'pk_other'), 401],
  ];
  for (const [what, res, status] of refusals) assert.equal(res.status, status, `${what}: ${res.text}`);
});

test('saved cards are listed by the ephemeral key, only for the customer it was handed out for, default first', async () => {
  const mine = await post('/api/payments/agreement/agr_done/tip/intent', poster, { amount: 5 });
  assert.equal(mine.customer_id, 'cus_u_poster');
  assert.match(mine.ephemeral_key, /^ek_test_/);
  const listed = await cards(mine.customer_id, mine.ephemeral_key);
  assert.equal(listed.status, 200, listed.text);
  assert.deepEqual(listed.json.data.map((c) => [c.brand, c.last4, c.is_default]), [['visa', '4242', true], ['mastercard', '4444', false]]);
  assert.deepEqual([listed.json.data[0].exp_month, listed.json.data[0].exp_year], [8, 2029]);

  const other = await post('/api/payments/agreement/agr_checkin/setup-intent', poster);
  assert.equal((await cards(other.customer_id, other.ephemeral_key)).status, 200, 'every answer hands out a key of its own');
  const refusals = [
    ['another customer', await cards('cus_u_helper', mine.ephemeral_key), 403],
    ['a key made up', await cards(mine.customer_id, 'ek_test_guess'), 401],
    ['no key', await cards(mine.customer_id), 401],
    ['the publishable key', await cards(mine.customer_id, PK), 401],
  ];
  for (const [what, res, status] of refusals) assert.equal(res.status, status, `${what}: ${res.text}`);
});

test('a declined sheet stays on record: the hourly charge reads as declined, and the card on file then pays what the receipt shows', async () => {
  const at = { lat: 45.5017, lng: -73.5673 };
  assert.equal((await call(server.base, 'POST', '/api/checkins/agr_checkin/checkin', { cookie: helper, body: at })).status, 200);
  await post('/api/checkins/agr_checkin/checkout', helper, { ...at, final: true });
  const owed = (await billingView('agr_checkin')).actual_buyer_charge_cents;
  const { payment_action: action } = await post('/api/agreements/agr_checkin/complete', poster);

  // The payment waits on her default card, which the sheet offers.
  const before = (await retrieve(action.client_secret)).json;
  assert.equal(before.amount, owed);
  assert.deepEqual([before.payment_method.brand, before.payment_method.last4], ['visa', '4242']);

  const refused = await confirm(action.client_secret, typed('4000000000000002'));
  assert.equal(refused.status, 402);
  assert.equal(refused.json.error.code, 'card_declined');
  const declined = await billingView('agr_checkin');
  assert.deepEqual([declined.status, declined.charge_status, declined.last_decline_code], ['completion_payment_pending', 'declined', 'card_declined']);
  const after = (await retrieve(action.client_secret)).json;
  assert.deepEqual(after.last_payment_error, { code: 'card_declined', message: 'Your card was declined.' });

  // Another customer's card is not hers to pay with.
  assert.equal((await confirm(action.client_secret, { payment_method: 'pm_s_helper_visa' })).status, 404);

  const again = await post('/api/agreements/agr_checkin/complete', poster);
  assert.equal(again.payment_action.client_secret, action.client_secret);
  const offered = (await retrieve(action.client_secret)).json.payment_method;
  const paid = await confirm(action.client_secret, { payment_method: offered.id });
  assert.deepEqual(paid.json, { status: 'succeeded' });
  const done = await billingView('agr_checkin');
  assert.deepEqual([done.status, done.charge_status, 'last_decline_code' in done], ['completed', 'captured', false]);
  const receipts = (await call(server.base, 'GET', '/api/receipts?agreement_id=agr_checkin', { cookie: poster })).json.data.receipts;
  assert.equal(receipts[0].total_cents, owed);
});

test('a card saved from the sheet keeps its brand, last four and expiry, never its number, and is offered next time', async () => {
  const number = '4000002500003155';
  const tip = await post('/api/payments/agreement/agr_done/tip/intent', poster, { amount: 3 });
  assert.equal((await confirm(tip.client_secret, { ...typed(number), save_card: true })).json.status, 'requires_action');
  assert.deepEqual((await confirm(tip.client_secret, { ...typed(number), save_card: true, authenticated: true })).json, { status: 'succeeded' });
  // The same card again is the same saved card.
  const more = await post('/api/payments/agreement/agr_done/tip/intent', poster, { amount: 4 });
  await confirm(more.client_secret, { ...typed(number), save_card: true, authenticated: true });

  const listed = (await cards(more.customer_id, more.ephemeral_key)).json.data;
  const saved = listed.filter((c) => c.last4 === '3155');
  assert.deepEqual(saved.map((c) => [c.brand, c.exp_month, c.exp_year, c.is_default]), [['visa', 12, 2034, false]]);
  assert.equal(JSON.stringify(server.app.store.toObject()).includes(number), false, 'no card number is kept whole');

  // Paying with it asks the bank again, as the test card does.
  const next = await post('/api/payments/agreement/agr_done/tip/intent', poster, { amount: 2 });
  assert.equal((await confirm(next.client_secret, { payment_method: saved[0].id })).json.status, 'requires_action');
  assert.equal((await confirm(next.client_secret, { payment_method: saved[0].id, authenticated: true })).json.status, 'succeeded');
  // Without save_card a paid card is not kept.
  const plain = await post('/api/payments/agreement/agr_done/tip/intent', poster, { amount: 1 });
  await confirm(plain.client_secret, typed('4242424242424242'));
  const after = (await cards(plain.customer_id, plain.ephemeral_key)).json.data;
  assert.equal(after.length, listed.length);
});
