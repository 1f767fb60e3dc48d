'use strict';
// Money beyond a task's own payment: a paid direct invoice in both wallets,
// disputed and refunded jobs as the lists show them, and the fee of a late
// cancel.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { start, call, serveSignedIn } = require('./helpers');

let server;
let poster;
let helper;
let mod;
serveSignedIn(['poster', 'helper', 'mod'], (...got) => {
  [server, poster, helper, mod] = got;
});

const get = async (path, cookie) => {
  const res = await call(server.base, 'GET', path, { cookie });
  assert.equal(res.status, 200, `${path}: ${res.text}`);
  return res.json.data;
};
const post = (path, cookie, body) => call(server.base, 'POST', path, { cookie, body });
const confirm = (secret, number) => call(server.base, 'POST', '/payment-service/v1/confirm', {
  body: { client_secret: secret, publishable_key: 'pk_test_tundo_local', card: { number, exp_month: 12, exp_year: 2034, cvc: '123' } },
});
const all = (name) => [...server.app.store.collection(name).values()];
const transactions = async (cookie) => (await get('/api/transactions?limit=100', cookie)).transactions;
const usd = async (cookie) => {
  const w = await get('/api/users/me/wallet?period=all', cookie);
  return { ...w.balances.USD, summary: w.summaries.USD };
};

async function invoice(body) {
  const made = await post('/api/direct-invoices', helper, { description: 'Hedge trimming', amount_cents: 5000, currency: 'USD', ...body });
  assert.equal(made.status, 200, made.text);
  return made.json.data;
}

test('a direct invoice waits as "pending" behind its pay link, which shows the payer what is billed and nothing private', async () => {
  const { invoice: inv, pay_url: link } = await invoice({ customer_email: 'someone@example.com' });
  assert.equal(inv.status, 'pending');
  const path = new URL(link).pathname;
  const shown = await get(path);
  assert.deepEqual([shown.invoice.id, shown.invoice.amount_cents, shown.invoice.currency, shown.invoice.status], [inv.id, 5000, 'USD', 'pending']);
  assert.equal(shown.invoice.helper.id, 'u_helper');
  for (const k of ['token', 'customer_email', 'helper_payout_cents']) assert.equal(shown.invoice[k], undefined, k);
  assert.equal((await call(server.base, 'GET', '/pay/invoice/not-a-token')).status, 404);
  assert.equal((await post(`${path}/intent`, helper)).status, 403, 'the helper does not pay their own invoice');
});

const BROWSER = 'text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8';

test('the pay link answers JSON to callers that take it and a plain, escaped page to a browser', async () => {
  const refused = await post('/api/direct-invoices', helper, { description: 'Hedge trimming', amount_cents: 5000, currency: 'us<b>' });
  assert.deepEqual([refused.status, refused.json.error.message], [422, 'The currency must be a currency code such as USD, CAD or EUR']);
  const { invoice: inv, pay_url: link } = await invoice({ description: '<script>alert(1)</script> & "hedge" \'trim\'' });
  // A currency kept before codes were checked is still only text to the page.
  server.app.store.collection('direct_invoices').get(inv.id).currency = 'US<B>';
  const path = new URL(link).pathname;
  for (const accept of [undefined, 'application/json', '*/*', 'application/json, text/html']) {
    const res = await call(server.base, 'GET', path, { headers: accept ? { accept } : {} });
    assert.equal(res.status, 200, String(accept));
    assert.match(res.headers.get('content-type'), /^application\/json/, String(accept));
    assert.equal(res.json.data.invoice.id, inv.id, String(accept));
  }
  const page = await call(server.base, 'GET', path, { headers: { accept: BROWSER } });
  assert.equal(page.status, 200);
  assert.match(page.headers.get('content-type'), /^text\/html; charset=utf-8/);
  assert.match(page.headers.get('content-security-policy'), /default-src 'none'; script-src 'nonce-/);
  assert.equal(page.headers.get('x-content-type-options'), 'nosniff');
  assert.equal(page.headers.get('referrer-policy'), 'no-referrer');
  assert.ok(page.text.includes('&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;hedge&quot; &#39;trim&#39;'), 'the description, escaped');
  assert.ok(page.text.includes('50.00 US&lt;B&gt;'), 'the amount and its currency, escaped');
  assert.ok(page.text.includes('Hector H.'));
  assert.ok(!page.text.includes('<script>alert') && !page.text.includes('<b>'), 'no markup of the store reaches the page');
  assert.ok(page.text.includes('<form id="pay"') && page.text.includes('4242 4242 4242 4242'), 'a pending invoice can be paid there');
  assert.ok(!page.text.includes(inv.token), 'the page does not repeat its token');

  const missing = await call(server.base, 'GET', '/pay/invoice/not-a-token', { headers: { accept: BROWSER } });
  assert.deepEqual([missing.status, /^text\/html/.test(missing.headers.get('content-type')), missing.text.includes('Invoice not found')], [404, true, true]);
  assert.equal((await call(server.base, 'GET', '/pay/invoice/not-a-token')).json.error.code, 'not_found');
});

// The page's own script, run against the server with the few browser
// objects it uses: it pays through the link's intent and the payment service.
async function payOnPage(path, card, { agree = true } = {}) {
  const vm = require('node:vm');
  const html = (await call(server.base, 'GET', path, { headers: { accept: BROWSER } })).text;
  const script = /<script nonce="[^"]+">([\s\S]*?)<\/script>/.exec(html);
  if (!script) return { paid: false, text: null };
  let submit;
  const result = { textContent: '' };
  const form = {
    number: { value: card }, exp_month: { value: '12' }, exp_year: { value: '2034' }, cvc: { value: '123' }, hidden: false,
    querySelector: () => ({ disabled: false }),
    addEventListener: (name, fn) => { submit = fn; },
  };
  const document = { getElementById: (id) => (id === 'pay' ? form : result) };
  const window = { confirm: () => agree };
  vm.runInNewContext(script[1], { document, window, location: { pathname: path }, fetch: (url, init) => fetch(server.base + url, init), Number, JSON, Error });
  submit({ preventDefault() {} });
  for (let i = 0; i < 100 && ['', 'Paying…'].includes(result.textContent); i += 1) await new Promise((r) => setTimeout(r, 20));
  return { paid: form.hidden, text: result.textContent };
}

test('the pay page pays with the test cards; paid, cancelled or expired it offers no payment', async () => {
  const cases = [
    { name: 'paid', card: '4242 4242 4242 4242', paid: true, text: 'Paid. Thank you.' },
    { name: 'confirmed by the bank', card: '4000 0025 0000 3155', paid: true, text: 'Paid. Thank you.' },
    { name: 'not confirmed', card: '4000 0025 0000 3155', agree: false, paid: false, text: 'The payment was not confirmed.' },
    { name: 'declined', card: '4000 0000 0000 0002', paid: false, text: 'Your card was declined.' },
  ];
  for (const c of cases) {
    const { invoice: inv, pay_url: link } = await invoice({});
    const path = new URL(link).pathname;
    assert.deepEqual(await payOnPage(path, c.card, c), { paid: c.paid, text: c.text }, c.name);
    assert.equal((await get(`/api/direct-invoices/${inv.id}`, helper)).invoice.status, c.paid ? 'paid' : 'pending', c.name);
    if (c.paid) assert.deepEqual(await payOnPage(path, '4242 4242 4242 4242'), { paid: false, text: null }, `${c.name}: no form once paid`);
  }
  const { invoice: cancelled, pay_url: cancelledLink } = await invoice({});
  await post(`/api/direct-invoices/${cancelled.id}/cancel`, helper, { confirmed: true });
  const { invoice: old, pay_url: oldLink } = await invoice({});
  server.app.ctx.store.collection('direct_invoices').get(old.id).expires_at = '2020-01-01T00:00:00.000Z';
  for (const [link, shows] of [[cancelledLink, 'Cancelled by the sender'], [oldLink, 'Expired']]) {
    const { text } = await call(server.base, 'GET', new URL(link).pathname, { headers: { accept: BROWSER } });
    assert.ok(text.includes(shows) && !text.includes('<form'), shows);
  }
});

test('a paid invoice is the helper\'s earning less the fee and the payer\'s payment, each with its receipt, once', async () => {
  const cases = [
    { name: 'signed-in payer', payer: () => poster, email: undefined, payerId: 'u_poster' },
    { name: 'member it was sent to', payer: () => undefined, email: 'paula@tundo.test', payerId: 'u_poster' },
    { name: 'outside customer', payer: () => undefined, email: 'someone@example.com', payerId: undefined },
  ];
  for (const c of cases) {
    const before = { helper: await usd(helper), poster: (await transactions(poster)).length, seen: new Set((await transactions(helper)).map((t) => t.id)) };
    const { invoice: inv, pay_url: link } = await invoice({ customer_email: c.email });
    const path = new URL(link).pathname;
    const intent = await post(`${path}/intent`, c.payer());
    assert.equal(intent.status, 200, intent.text);
    assert.equal(intent.json.data.amount, 5000);
    // A declined card books nothing.
    assert.equal((await confirm(intent.json.data.client_secret, '4000 0000 0000 0002')).status, 402);
    assert.equal((await get(`/api/direct-invoices/${inv.id}`, helper)).invoice.status, 'pending', c.name);
    assert.equal((await confirm(intent.json.data.client_secret, '4242 4242 4242 4242')).status, 200);

    const paid = (await get(`/api/direct-invoices/${inv.id}`, helper)).invoice;
    assert.equal(paid.status, 'paid', c.name);
    assert.ok(paid.paid_at, c.name);
    assert.ok((await get('/api/direct-invoices/mine?status=paid', helper)).invoices.some((i) => i.id === inv.id), c.name);
    const added = (await transactions(helper)).filter((t) => !before.seen.has(t.id));
    assert.deepEqual(added.map((t) => t.type), ['direct_invoice_earnings'], c.name);
    const [entry] = added;
    assert.deepEqual([entry.amount, entry.currency, entry.status], [47.5, 'USD', 'completed'], c.name);
    assert.equal(entry.other_user && entry.other_user.id, c.payerId, c.name);
    const receipt = (await get(`/api/receipts/${entry.receipt_id}`, helper)).receipt;
    assert.deepEqual([receipt.kind, receipt.subtotal_cents, receipt.fees_cents, receipt.total_cents], ['earning', 5000, 250, 4750], c.name);

    const after = await usd(helper);
    for (const k of ['available_balance', 'lifetime_earned']) assert.equal(after[k], before.helper[k] + 47.5, `${c.name}: ${k}`);
    for (const k of ['total_earned', 'cash_total']) assert.equal(after.summary[k], before.helper.summary[k] + 47.5, `${c.name}: ${k}`);
    assert.ok(after.summary.earnings_by_category.some((x) => x.name === 'Direct invoices'), c.name);

    const payer = (await transactions(poster)).filter((t) => t.type === 'payment' && t.description === 'Invoice: Hedge trimming');
    assert.equal((await transactions(poster)).length - before.poster, c.payerId ? 1 : 0, `${c.name}: the payer's side`);
    if (c.payerId) {
      const newest = payer[0];
      assert.equal(newest.amount, -50, c.name);
      assert.equal((await get(`/api/receipts/${newest.receipt_id}`, poster)).receipt.total_cents, 5000, c.name);
    }
    // Paid is final: no second payment, no cancel; a retried booking books nothing twice.
    assert.equal((await post(`${path}/intent`, c.payer())).status, 409, c.name);
    assert.equal((await post(`/api/direct-invoices/${inv.id}/cancel`, helper, { confirmed: true })).status, 409, c.name);
    const count = (await transactions(helper)).length;
    assert.equal((await post(`/api/direct-invoices/${inv.id}/retry-accounting`, helper)).status, 200, c.name);
    assert.equal((await transactions(helper)).length, count, c.name);
  }
  const dashboard = await get('/api/analytics/dashboard', helper);
  const wallet = await usd(helper);
  assert.equal(dashboard.total_earnings, wallet.summary.total_earned, 'the dashboard counts what the wallet counts');
});

test('an invoice paid but not booked is booked by the accounting retry, once', async () => {
  const { invoice: inv } = await invoice({});
  const stored = server.app.ctx.store.collection('direct_invoices').get(inv.id);
  Object.assign(stored, { status: 'paid_pending_accounting', paid_at: new Date().toISOString() });
  const booked = async () => (await transactions(helper)).filter((t) => t.type === 'direct_invoice_earnings' && t.receipt_id &&
    server.app.ctx.store.collection('receipts').get(t.receipt_id).invoice_id === inv.id).length;
  assert.equal(await booked(), 0);
  for (let i = 0; i < 2; i += 1) {
    const retried = await post(`/api/direct-invoices/${inv.id}/retry-accounting`, helper);
    assert.equal(retried.json.data.invoice.status, 'paid');
    assert.equal(await booked(), 1);
  }
});

test('a cancelled invoice cannot be paid, and a payment that lands after the cancel is given back', async () => {
  const { invoice: inv, pay_url: link } = await invoice({});
  const path = new URL(link).pathname;
  const intent = (await post(`${path}/intent`, poster)).json.data;
  assert.equal((await post(`/api/direct-invoices/${inv.id}/cancel`, helper, { confirmed: true })).status, 200);
  assert.equal((await post(`${path}/intent`, poster)).status, 409);
  const count = (await transactions(helper)).length;
  assert.equal((await confirm(intent.client_secret, '4242 4242 4242 4242')).status, 200);
  assert.equal((await get(`/api/direct-invoices/${inv.id}`, helper)).invoice.status, 'cancelled');
  assert.equal((await transactions(helper)).length, count);
  assert.ok(server.app.ctx.store.collection('payment_intents').get(intent.payment_intent_id).refunded_at);
});

const PAST_TASKS = 'completed,cancelled,closed,expired,archived';
const ACTIVE_TASKS = 'open,scheduled,in_progress';

test('a disputed or refunded job reads so on its task and agreement, stays in its lists and reads as before once released', async () => {
  const listed = async (agreementId, taskId, statuses) => {
    const tasks = (await get(`/api/tasks/mine?status=${statuses}`, poster)).tasks;
    const agreements = (await get(`/api/agreements?status=${statuses === PAST_TASKS ? 'completed,cancelled,no_show' : 'pending_payment,scheduled,in_progress,completion_payment_pending'}&limit=200`, helper)).agreements;
    return { task: tasks.find((t) => t.id === taskId), agreement: agreements.find((a) => a.id === agreementId) };
  };
  const cases = [
    { agreement: 'agr_disputable', task: 't_disputable', list: PAST_TASKS, open: ['/dispute/open', () => helper, { reason: 'The extra hour' }],
      close: [() => mod, { resolution: 'released to the helper' }], ends: 'completed', names: ['Hector H.', 'Morgan M.'] },
    { agreement: 'agr_refund', task: 't_refund', list: PAST_TASKS, open: ['/request-refund', () => poster, { reason: 'It still drips' }],
      close: [() => mod, { resolution: 'refund' }], ends: 'refunded', names: ['Paula P.', 'Morgan M.'] },
    { agreement: 'agr_extend', task: 't_extend', list: ACTIVE_TASKS, open: ['/dispute/open', () => poster, { reason: 'Wrong shelves' }],
      close: [() => poster, {}], ends: 'in_progress', names: ['Paula P.', 'Paula P.'] },
  ];
  for (const c of cases) {
    const [path, who, body] = c.open;
    assert.equal((await post(`/api/agreements/${c.agreement}${path}`, who(), body)).status, 200, c.agreement);
    const detail = await get(`/api/tasks/${c.task}/detail`, poster);
    assert.deepEqual([detail.task.status, detail.agreement.status], ['disputed', 'disputed'], c.agreement);
    const open = await listed(c.agreement, c.task, c.list);
    assert.deepEqual([open.task && open.task.status, open.agreement && open.agreement.status], ['disputed', 'disputed'], `${c.agreement}: listed where it was`);

    const [closer, resolution] = c.close;
    assert.equal((await post(`/api/agreements/${c.agreement}/dispute/resolve`, closer(), resolution)).status, 200, c.agreement);
    const ended = await get(`/api/tasks/${c.task}/detail`, poster);
    assert.deepEqual([ended.task.status, ended.agreement.status], [c.ends, c.ends], c.agreement);
    // Who opened and who closed it read as the names people know, not ids.
    assert.deepEqual([ended.agreement.dispute.opened_by, ended.agreement.dispute.resolved_by], c.names, c.agreement);
    const closed = await listed(c.agreement, c.task, c.list);
    assert.deepEqual([closed.task && closed.task.status, closed.agreement && closed.agreement.status], [c.ends, c.ends], `${c.agreement}: still listed`);
  }
  // A task open again after its helper did not show stays open through a dispute of that agreement.
  assert.equal((await post('/api/agreements/agr_checkin/no_show', poster, { who: 'helper' })).status, 200);
  assert.equal((await post('/api/agreements/agr_checkin/dispute/open', poster, { reason: 'Nobody came' })).status, 200);
  const reopened = await get('/api/tasks/t_checkin/detail', poster);
  assert.deepEqual([reopened.task.status, reopened.agreement.status], ['open', 'disputed']);
  // Every status the lists know, and "all", which asks for every task.
  const all = (await get('/api/tasks/mine?status=all', poster)).tasks;
  const none = (await get('/api/tasks/mine', poster)).tasks;
  assert.equal(all.length, none.length);
  assert.ok(all.some((t) => t.status === 'refunded'));
});

test('a refunded task is posted again as a copy, as a completed one is; a disputed one is still live', async () => {
  // t_refund was refunded by the test before.
  const cases = [
    { task: 't_refund', status: 'refunded', reposts: true },
    { task: 't_move', status: 'disputed', reposts: false },
  ];
  for (const c of cases) {
    assert.equal((await get(`/api/tasks/${c.task}/detail`, poster)).task.status, c.status, c.task);
    const res = await post(`/api/tasks/${c.task}/repost`, poster);
    if (!c.reposts) {
      assert.equal(res.status, 409, `${c.task}: ${res.text}`);
      continue;
    }
    assert.equal(res.status, 200, `${c.task}: ${res.text}`);
    assert.notEqual(res.json.data.task_id, c.task);
    assert.equal((await get(`/api/tasks/${res.json.data.task_id}/detail`, poster)).task.status, 'open', c.task);
    assert.equal((await get(`/api/tasks/${c.task}/detail`, poster)).task.status, c.status, `${c.task}: the original keeps its history`);
  }
});

// A fixed-price booking of the poster's whose chosen time starts `hours` from now.
async function booked(agreementId, hours) {
  const startAt = new Date(Date.now() + hours * 3600000);
  const added = await post(`/api/agreements/${agreementId}/schedule/add`, poster, { start_at: startAt.toISOString(), end_at: new Date(startAt.getTime() + 3600000).toISOString() });
  assert.equal(added.status, 200, added.text);
  const { agreement } = await get(`/api/agreements/${agreementId}`, poster);
  const slot = agreement.schedule.proposals.find((p) => p.start_at === startAt.toISOString());
  assert.equal((await post(`/api/agreements/${agreementId}/schedule/select`, poster, { slot_ids: [slot.id] })).status, 200);
  return agreement;
}

test('a poster who cancels a held booking less than 24 hours before its start pays the announced fee to the helper; other cancels cost nothing', async () => {
  const settings = await get('/api/settings/payments', poster);
  assert.deepEqual([settings.cancellation_fee_enabled, settings.cancellation_fee_percent], [true, 10]);
  const cases = [
    { agreement: 'agr_cancel', hours: 3, by: () => poster, fee: 4.5 }, // 10% of 45
    { agreement: 'agr_noshow', hours: 3, by: () => helper, fee: 0 },
    { agreement: 'agr_fence', hours: null, by: () => poster, fee: 0 }, // chosen time weeks away
  ];
  for (const c of cases) {
    if (c.hours !== null) await booked(c.agreement, c.hours);
    const before = { poster: await transactions(poster), helper: await usd(helper) };
    const cancelled = await post(`/api/agreements/${c.agreement}/cancel`, c.by());
    assert.equal(cancelled.status, 200, cancelled.text);
    const { agreement } = await get(`/api/agreements/${c.agreement}`, poster);
    assert.equal(agreement.status, 'cancelled', c.agreement);
    const mine = (list) => list.filter((t) => t.related_agreement_id === c.agreement);
    const charged = mine(await transactions(poster)).filter((t) => !mine(before.poster).some((b) => b.id === t.id));
    const earned = mine(await transactions(helper)).filter((t) => t.type === 'cancellation_fee');
    const after = await usd(helper);
    if (!c.fee) {
      assert.deepEqual([charged.length, earned.length], [0, 0], c.agreement);
      assert.equal(agreement.payment.status, 'released', c.agreement);
      assert.equal(after.available_balance, before.helper.available_balance, c.agreement);
      continue;
    }
    assert.deepEqual(charged.map((t) => [t.type, t.amount]), [['payment', -c.fee]], `${c.agreement}: the poster pays the fee`);
    assert.deepEqual(earned.map((t) => [t.amount, t.status]), [[c.fee, 'completed']], `${c.agreement}: the helper earns it`);
    assert.equal(agreement.payment.status, 'partially_refunded', c.agreement);
    assert.equal(agreement.payment.cancellation_fee_cents, Math.round(c.fee * 100), c.agreement);
    for (const [t, cookie] of [[charged[0], poster], [earned[0], helper]]) {
      const receipt = (await get(`/api/receipts/${t.receipt_id}`, cookie)).receipt;
      assert.deepEqual([receipt.total_cents, receipt.line_items.map((l) => l.label)], [Math.round(c.fee * 100), ['Cancellation fee']], c.agreement);
    }
    assert.equal(after.available_balance, before.helper.available_balance + c.fee, c.agreement);
    assert.equal(after.summary.total_earned, before.helper.summary.total_earned + c.fee, c.agreement);
    // Cancelling again charges nothing more.
    await post(`/api/agreements/${c.agreement}/cancel`, c.by());
    assert.equal(mine(await transactions(helper)).filter((t) => t.type === 'cancellation_fee').length, 1, c.agreement);
  }
});

test('a card tip gives the helper the tip; its processing fee is the payer\'s, on the payer\'s receipt', async () => {
  const before = { helper: await usd(helper), seen: new Set((await transactions(helper)).map((t) => t.id)) };
  const made = await post('/api/payments/agreement/agr_done/tip/intent', poster, { amount: 5, currency: 'USD' });
  assert.equal(made.status, 200, made.text);
  const intent = made.json.data;
  assert.ok(intent.processing_fee > 0, 'the card pays a processing fee on top of the tip');
  assert.deepEqual([intent.subtotal, intent.total], [500, 500 + intent.processing_fee]);
  assert.equal((await confirm(intent.client_secret, '4242424242424242')).status, 200);
  await confirm(intent.client_secret, '4242424242424242');

  const tips = (await transactions(helper)).filter((t) => !before.seen.has(t.id) && t.type === 'tip');
  assert.deepEqual(tips.map((t) => [t.amount, t.currency]), [[5, 'USD']], 'the helper is credited the tip, once');
  const after = await usd(helper);
  assert.equal(Math.round((after.summary.tips_total - (before.helper.summary.tips_total || 0)) * 100), 500);
  assert.equal(Math.round((after.available_balance - before.helper.available_balance) * 100), 500);
  const { agreement } = await get('/api/agreements/agr_done', poster);
  assert.deepEqual([agreement.tip.amount, agreement.tip.currency], [5, 'USD']);

  const receipt = (await get('/api/receipts', poster)).receipts.find((r) => r.kind === 'tip' && r.stripe_reference === intent.payment_intent_id);
  assert.ok(receipt, 'the payer has the tip\'s receipt');
  assert.deepEqual([receipt.subtotal_cents, receipt.fees_cents, receipt.total_cents], [500, intent.processing_fee, intent.total]);
  // It names the job it thanks, as the job's own receipt does, and lists the tip.
  const job = (await get('/api/receipts', poster)).receipts.find((r) => r.kind === 'payment' && r.agreement_id === 'agr_done');
  assert.equal(receipt.task_title_snapshot, job.task_title_snapshot);
  assert.deepEqual(receipt.line_items.map((l) => l.label), ['Tip', 'Fees and tax']);
  // The payer's transactions show what the card paid, once, with its receipt.
  const paid = (await transactions(poster)).filter((t) => t.receipt_id === receipt.id);
  assert.deepEqual(paid.map((t) => [t.type, Math.round(t.amount * 100), t.currency]), [['payment', -intent.total, 'USD']]);
});

test('automatic payout settings are kept as the cadence id and minimum the app reads back', async () => {
  const cases = [
    { body: { auto_payout: 'weekly', auto_payout_min: '25.00' }, status: 200, kept: { auto_payout: 'weekly', auto_payout_min: 25 } },
    { body: { auto_payout: 'biweekly', auto_payout_min: '60.50' }, status: 200, kept: { auto_payout: 'biweekly', auto_payout_min: 60.5 } },
    { body: { auto_payout: 'off' }, status: 200, kept: { auto_payout: 'off', auto_payout_min: 60.5 } },
    { body: { auto_payout: 'daily', auto_payout_min: '25.00' }, status: 422, kept: { auto_payout: 'off', auto_payout_min: 60.5 } },
  ];
  for (const c of cases) {
    const res = await post('/api/users/me/payout-settings', helper, c.body);
    assert.equal(res.status, c.status, `${JSON.stringify(c.body)}: ${res.text}`);
    const { user } = await get('/api/users/me', helper);
    assert.deepEqual(user.payout_settings, c.kept, JSON.stringify(c.body));
  }
});

test('a receipt names who provided the service: the helper, on the client\'s payment and on the helper\'s own earning', async () => {
  const cases = [
    { who: helper, id: 'rcpt_s_hedge_helper', seller: 'u_helper', other: 'u_mod' },
    { who: poster, id: 'rcpt_disputable_buyer', seller: 'u_helper', other: 'u_helper' },
  ];
  for (const c of cases) {
    const { receipt } = await get(`/api/receipts/${c.id}`, c.who);
    assert.deepEqual([receipt.seller && receipt.seller.user_id, receipt.other_user.user_id], [c.seller, c.other], c.id);
  }
  const earnings = (await get('/api/receipts', helper)).receipts.filter((r) => r.kind === 'earning');
  assert.ok(earnings.length > 0);
  for (const r of earnings) assert.equal(r.seller && r.seller.display_name, 'Hector H.', r.id);
});

test('the amounts a person is told are written as the app writes money: symbol, grouped amount, decimals only when there are cents, code', async () => {
  const newest = async (cookie, type) => (await get('/api/notifications?limit=50', cookie)).notifications.find((n) => n.type === type);
  const cases = [
    { name: 'an expense billed to the client', told: () => poster, type: 'expense',
      act: () => post('/api/expenses', helper, { category: 'supplies', description: 'Gutter bags', amount: 12.5, currency: 'usd', date: '2027-01-31', agreement_id: 'agr_fence', bill_to_client: true }),
      body: 'Gutter bags: $12.50 USD' },
    { name: 'a payout of whole dollars', told: () => helper, type: 'payout_processed',
      act: () => post('/api/payouts', helper, { amount: 20, currency: 'USD' }), body: '$20 USD is on its way.' },
  ];
  for (const c of cases) {
    const done = await c.act();
    assert.equal(done.status, 200, `${c.name}: ${done.text}`);
    assert.equal((await newest(c.told(), c.type)).message, c.body, c.name);
  }
  const refused = await post('/api/payouts', helper, { amount: 1000000, currency: 'EUR' });
  assert.match(refused.json.error.message, /^Only €[\d,]+(\.\d\d)? EUR is available$/);
});

test('credits bought by card count on the buyer\'s balance once the card went through, and only then', async () => {
  const balance = async () => (await get('/api/users/me/wallet', helper)).credits_balance;
  const before = await balance();
  const buy = async (credits) => (await post('/api/users/me/credits/purchase', helper, { amount: String(credits) })).json.data.payment_action.client_secret;
  assert.equal((await confirm(await buy(15), '4000000000000002')).status, 402);
  assert.equal(await balance(), before, 'a declined card buys nothing');
  assert.equal((await confirm(await buy(25), '4242424242424242')).status, 200);
  assert.equal(await balance(), before + 25);
});

// Money the server cannot hold exactly is refused, not rounded away: a tip of
// 0.001 is no tip of 0 cents, and a currency must be one there is.
test('amounts finer than their currency\'s smallest unit and unknown currency codes are refused with 422 in words', async () => {
  const expense = { category: 'supplies', date: '2026-01-06' };
  // path, who, body, message
  const cases = [
    ['/api/payments/agreement/agr_done/tip/intent', poster, { amount: 0.001, currency: 'USD' }, 'The amount can have at most 2 decimal places in USD'],
    ['/api/payments/agreement/agr_done/tip/intent', poster, { amount: 5, currency: 'XYZ' }, 'The currency must be a currency code such as USD, CAD or EUR'],
    ['/api/payments/agreement/agr_done/tip/intent', poster, { amount: 2.5, currency: 'JPY' }, 'The amount must be a whole number of JPY'],
    ['/api/payouts', helper, { amount: '20.005', currency: 'USD' }, 'The amount can have at most 2 decimal places in USD'],
    ['/api/payouts', helper, { amount: '20', currency: 'dollars' }, 'The currency must be a currency code such as USD, CAD or EUR'],
    ['/api/expenses', helper, { ...expense, amount: 12.345, currency: 'CAD' }, 'The amount can have at most 2 decimal places in CAD'],
    ['/api/direct-invoices', helper, { description: 'Hedge', amount_cents: 5000, currency: 'CA$' }, 'The currency must be a currency code such as USD, CAD or EUR'],
  ];
  for (const [path, cookie, body, message] of cases) {
    const res = await post(path, cookie, body);
    assert.deepEqual([res.status, res.json.error.code, res.json.error.message], [422, 'validation_error', message], `${path} ${JSON.stringify(body)}`);
  }
  // Whole cents, and codes in any case, are taken.
  for (const [path, cookie, body] of [
    ['/api/payments/agreement/agr_done/tip/intent', poster, { amount: 0.01, currency: 'usd' }],
    ['/api/expenses', helper, { ...expense, amount: 12.34, currency: 'cad' }],
  ]) {
    const res = await post(path, cookie, body);
    assert.equal(res.status, 200, `${path} ${JSON.stringify(body)}: ${res.text}`);
  }
});

test('a payout goes only to one of the caller\'s own payout methods', async () => {
  const theirs = await post('/api/users/me/payout-methods', mod, { type: 'paypal', paypal_email: 'morgan@example.com' });
  assert.equal(theirs.status, 200, theirs.text);
  const payouts = async () => all('payouts').filter((p) => p.user_id === 'u_helper').length;
  const before = await payouts();
  // payout method, status, code
  const cases = [
    [theirs.json.data.payout_method_id, 403, 'forbidden'],
    ['po_made_up', 404, 'not_found'],
  ];
  for (const [method, status, code] of cases) {
    const res = await post('/api/payouts', helper, { amount: '20', currency: 'USD', payout_method_id: method });
    assert.deepEqual([res.status, res.json.error.code], [status, code], method);
  }
  assert.equal(await payouts(), before, 'nothing was paid out');
  const own = await post('/api/payouts', helper, { amount: '20', currency: 'USD', payout_method_id: 'po_s_helper_paypal' });
  assert.equal(own.status, 200, own.text);
  const made = all('payouts').filter((p) => p.user_id === 'u_helper').pop();
  assert.equal(made.payout_method_id, 'po_s_helper_paypal');
});
