'use strict';
// The running plan: cancelling or downgrading it and taking that back.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { call, serveSignedIn } = require('./helpers');

let server;
let helper;
serveSignedIn(['helper'], (...got) => {
  [server, helper] = got;
});

const post = async (path, body) => (await call(server.base, 'POST', path, { cookie: helper, body })).json.data;
const status = async () => (await call(server.base, 'GET', '/api/subscription/status', { cookie: helper })).json.data;
const intents = () => [...server.app.store.collection('payment_intents').values()].filter((i) => i.kind === 'subscription');

test('keeping the paid plan after a cancellation or a downgrade charges nothing and keeps its renewal date', async () => {
  // Hector is on Pro, paid monthly.
  const before = await status();
  assert.equal(before.tier_id, 'pro');
  const cases = [
    ['a cancellation', () => post('/api/subscription/cancel')],
    ['a downgrade to Plus', () => post('/api/subscription/upgrade', { tier_id: 'plus', interval: 'month' })],
  ];
  for (const [what, undo] of cases) {
    await undo();
    assert.equal((await status()).status, 'cancelling', what);
    const charged = intents().length;
    const kept = await post('/api/payments/subscription/intent', { tier_id: 'pro', interval: 'month', request_key: `keep-${what}` });
    assert.equal(kept.requires_payment, false, what);
    assert.equal(kept.client_secret, undefined, what);
    assert.equal(intents().length, charged, what);
    const after = await status();
    assert.equal(after.status, 'active', what);
    assert.equal(after.tier_id, 'pro', what);
    assert.equal(after.scheduled_tier_id, undefined, what);
    assert.equal(after.renews_at, before.renews_at, what);
  }
});

test('the plan change by the plain call takes a cancellation back too', async () => {
  await post('/api/subscription/cancel');
  assert.equal((await post('/api/subscription/upgrade', { tier_id: 'pro', interval: 'month' })).status, 'active');
  assert.equal((await status()).scheduled_tier_id, undefined);
});

test('the same tier on another billing interval is a new plan and is paid for', async () => {
  const yearly = await post('/api/payments/subscription/intent', { tier_id: 'pro', interval: 'year', request_key: 'yearly' });
  assert.equal(yearly.requires_payment, true);
  assert.ok(yearly.client_secret);
  assert.equal((await status()).subscription.billing_interval, 'month');
});
