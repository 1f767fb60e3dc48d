'use strict';
// The sample data agrees with itself: what a screen shows from one record
// is what another screen shows from the records it stands for.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { start, call, signIn, accounts } = require('./helpers');
const { priceCents } = require('../domains/agreements');
const { moneyText } = require('../domains/_words');

let server;
let ctx;
const all = (name) => [...ctx.store.collection(name).values()];
before(async () => {
  server = await start();
  ctx = server.app.ctx;
});
after(() => server.close());

// How a paid job's earning stands: released once finished, held while a
// dispute is open, taken back by a refund.
const EARNING_OF = { completed: 'completed', disputed: 'disputed', refunded: 'refunded' };

test('every paid job the helper finished has its earning, standing as the job does, and both receipts', () => {
  const finished = all('agreements').filter((a) => a.payment && ['paid', 'refunded'].includes(a.payment.status) &&
    (a.status === 'completed' || a.status_before_dispute === 'completed'));
  for (const status of Object.keys(EARNING_OF)) assert.ok(finished.some((a) => a.status === status), status);
  for (const a of finished) {
    const cents = priceCents(ctx, a); // the price with approved extensions and billed expenses
    const entries = (user, type) => all('transactions').filter((t) => t.user_id === user && t.type === type && t.related_agreement_id === a.id);
    const earnings = entries(a.helper_id, 'earning');
    assert.equal(earnings.length, 1, `${a.id}: one earning`);
    assert.equal(Math.round(earnings[0].amount * 100), cents, `${a.id}: the helper keeps the whole price`);
    assert.equal(earnings[0].status, EARNING_OF[a.status], `${a.id}: a ${a.status} job's earning`);
    const receipt = (user, kind) => all('receipts').filter((r) => r.agreement_id === a.id && r.user_id === user && r.kind === kind);
    assert.equal(receipt(a.helper_id, 'earning').length, 1, `${a.id}: the helper's receipt`);
    assert.equal(receipt(a.helper_id, 'earning')[0].amount_cents, cents, a.id);
    assert.equal(earnings[0].receipt_id, receipt(a.helper_id, 'earning')[0].id, a.id);
    assert.equal(receipt(a.requester_id, 'payment').length, 1, `${a.id}: the buyer's receipt`);
    const refunded = a.status === 'refunded';
    assert.equal(receipt(a.helper_id, 'earning')[0].voided, refunded, `${a.id}: the earning receipt stands unless refunded`);
    const back = entries(a.requester_id, 'refund');
    const taken = entries(a.helper_id, 'chargeback');
    assert.equal(back.length, refunded ? 1 : 0, `${a.id}: the buyer's refund`);
    assert.equal(taken.length, refunded ? 1 : 0, `${a.id}: the earning taken back`);
    if (refunded) {
      assert.equal(back[0].amount, -entries(a.requester_id, 'payment')[0].amount, `${a.id}: the buyer gets back what was charged`);
      assert.equal(taken[0].amount, -earnings[0].amount, a.id);
      const [paid, refund] = [receipt(a.requester_id, 'payment')[0], receipt(a.requester_id, 'refund')[0]];
      assert.equal(refund.amount_cents, Math.round(back[0].amount * 100), a.id);
      assert.deepEqual([refund.subtotal_cents, refund.fees_cents, refund.total_cents], [paid.subtotal_cents, paid.fees_cents, paid.total_cents], `${a.id}: the refund parts the charge as its receipt`);
    }
  }
});

test('a task whose job is disputed or refunded reads as its agreement, filed under the status it had before', () => {
  const held = all('agreements').filter((a) => a.status === 'disputed' || a.status === 'refunded');
  for (const status of ['disputed', 'refunded']) assert.ok(held.some((a) => a.status === status), status);
  for (const a of held) {
    const task = ctx.store.collection('tasks').get(a.task_id);
    assert.deepEqual([task.status, task.status_before_dispute], [a.status, a.status_before_dispute], a.id);
  }
});

test('every paid invoice on record is in its helper\'s wallet with its receipt, and only those', () => {
  const booked = all('transactions').filter((t) => t.type === 'direct_invoice_earnings');
  const paid = all('direct_invoices').filter((i) => i.status === 'paid');
  assert.deepEqual(booked.map((t) => t.related_invoice_id).sort(), paid.map((i) => i.id).sort());
  for (const i of paid) {
    const t = booked.find((x) => x.related_invoice_id === i.id);
    assert.deepEqual([t.user_id, Math.round(t.amount * 100), t.currency, t.id], [i.helper_id, i.helper_payout_cents, i.currency, i.earning_transaction_id], i.id);
    const r = ctx.store.collection('receipts').get(t.receipt_id);
    assert.deepEqual([r.kind, r.user_id, r.total_cents, r.subtotal_cents, r.fees_cents], ['earning', i.helper_id, i.helper_payout_cents, i.amount_cents, i.platform_fee_cents], i.id);
  }
});

test('a held earning is pending in the wallet and cannot be paid out', async () => {
  const cookie = await signIn(server.base, ...accounts.helper);
  const get = async (path) => (await call(server.base, 'GET', path, { cookie })).json.data;
  const mine = all('transactions').filter((t) => t.user_id === 'u_helper' && t.currency === 'USD').sort((x, y) => x.seq - y.seq);
  const held = mine.filter((t) => t.status === 'disputed').reduce((s, t) => s + t.amount, 0);
  assert.ok(held > 0);
  const invoiced = all('direct_invoices').filter((i) => i.helper_id === 'u_helper' && i.status === 'paid' && i.currency === 'USD')
    .reduce((s, i) => s + i.helper_payout_cents / 100, 0);
  assert.ok(invoiced > 0, 'a paid invoice on record');
  const kept = all('agreements').filter((a) => a.helper_id === 'u_helper' && a.status === 'completed')
    .reduce((s, a) => s + priceCents(ctx, a) / 100, invoiced);
  const wallet = await get('/api/users/me/wallet?period=all');
  const usd = wallet.balances.USD;
  assert.equal(usd.pending_balance, held);
  assert.equal(usd.available_balance + usd.pending_balance, mine[mine.length - 1].balance_after);
  assert.equal(usd.lifetime_earned, kept, 'earned: the finished jobs and paid invoices, not the held or refunded ones');
  assert.equal(wallet.summaries.USD.cash_total, kept);
  const dashboard = await get('/api/analytics/dashboard');
  const paidInvoices = all('direct_invoices').filter((i) => i.helper_id === 'u_helper' && i.status === 'paid' && i.currency === 'USD').length;
  const finished = all('agreements').filter((a) => a.helper_id === 'u_helper' && a.status === 'completed').length;
  assert.deepEqual([dashboard.total_earnings, dashboard.total_jobs], [kept, finished + paidInvoices], 'jobs: the finished ones and the paid invoices');
  // The earnings screen counts the same jobs as its categories beside the count.
  const walletInvoices = all('transactions').filter((t) => t.user_id === 'u_helper' && t.type === 'direct_invoice_earnings' && t.status === 'completed').length;
  assert.equal(wallet.jobs_completed, finished + walletInvoices, 'the wallet counts the paid invoices as jobs');
  assert.equal(wallet.jobs_completed, Object.values(wallet.summaries).flatMap((s) => s.earnings_by_category).reduce((n, c) => n + c.job_count, 0),
    'as many jobs as its categories hold');
  // The summary and its currency's row count the same jobs, so they share one average.
  const row = dashboard.overview.by_currency.find((b) => b.currency === dashboard.overview.currency);
  assert.deepEqual([row.total_earnings, row.total_jobs, row.avg_job_value], [dashboard.overview.total_earnings, dashboard.overview.total_jobs, dashboard.overview.avg_job_value]);
  assert.deepEqual(wallet.summaries.USD.earnings_by_category.map((c) => [c.name, c.amount, c.job_count]),
    dashboard.by_category.map((c) => [c.category, c.total_earnings, c.job_count]), 'earnings by category');
  const tooMuch = await call(server.base, 'POST', '/api/payouts', { cookie, body: { amount: usd.available_balance + 1, currency: 'USD' } });
  assert.equal(tooMuch.status, 422, tooMuch.text);
  assert.equal(tooMuch.json.error.message, `Only ${moneyText(usd.available_balance, 'USD')} is available`, 'the free balance is the wallet\'s');
  const poster = await signIn(server.base, ...accounts.poster);
  const notHelper = await call(server.base, 'POST', '/api/payouts', { cookie: poster, body: { amount: 5, currency: 'USD' } });
  assert.equal(notHelper.status, 403, notHelper.text);
  // The app states a minimum payout of 5 in any currency.
  const tooLittle = await call(server.base, 'POST', '/api/payouts', { cookie, body: { amount: 4.99, currency: 'USD' } });
  assert.equal(tooLittle.status, 422, tooLittle.text);
});

test('each wallet ledger runs in time order and its balances add up', () => {
  const S = require('../domains/_shared');
  const ledgers = new Map();
  for (const t of all('transactions')) {
    const key = `${t.user_id} ${t.currency}`;
    ledgers.set(key, [...(ledgers.get(key) || []), t]);
  }
  for (const [key, entries] of ledgers) {
    entries.sort((x, y) => x.seq - y.seq);
    let balance = 0;
    entries.forEach((t, i) => {
      assert.equal(t.seq, i + 1, `${key}: ${t.id} is entry ${i + 1}`);
      if (i) assert.ok(t.created_at >= entries[i - 1].created_at, `${key}: ${t.id} is in time order`);
      if (S.movesWallet(t)) balance = Math.round((balance + t.amount) * 100) / 100;
      assert.equal(t.balance_after, balance, `${key}: ${t.id}`);
    });
  }
});

test('the stored trust figures are those of the reviews and vouches on record', () => {
  for (const u of all('users')) {
    const reviews = all('reviews').filter((r) => r.reviewee_id === u.id);
    const vouches = all('vouches').filter((v) => v.vouchee_id === u.id && v.status === 'active' && v.value !== 'no');
    const avg = reviews.length ? reviews.reduce((s, r) => s + r.rating, 0) / reviews.length : null;
    assert.deepEqual(u.trust, { vouch_count: vouches.length, avg_rating: avg, review_count: reviews.length }, u.id);
    if (u.vouch_count !== undefined) assert.equal(u.vouch_count, vouches.length, u.id);
  }
});

test('a saved search of helpers finds a helper', async () => {
  const owners = { u_poster: accounts.poster, u_helper: accounts.helper, u_mod: accounts.mod };
  const searches = all('saved_searches').filter((s) => s.search_type === 'helpers');
  assert.ok(searches.length > 0);
  for (const s of searches) {
    const cookie = await signIn(server.base, ...owners[s.user_id]);
    const out = await call(server.base, 'POST', `/api/search/saved/${s.id}/run`, { cookie });
    assert.equal(out.status, 200, out.text);
    assert.ok(out.json.data.total > 0, `${s.name} finds no helper`);
  }
});

test('a referral whose neighbour has finished a job is counted as joined, with its reward', async () => {
  for (const r of all('referrals')) {
    const finished = all('agreements').some((a) => a.helper_id === r.referred_id && a.status === 'completed');
    assert.equal(r.status === 'completed', finished, r.id);
    if (finished) assert.equal(all('referral_rewards').filter((w) => w.referral_id === r.id).length, 1, r.id);
  }
  const stats = (await call(server.base, 'GET', '/api/referrals/stats', { cookie: await signIn(server.base, ...accounts.poster) })).json.data;
  assert.equal(stats.completed_referrals, 1);
  assert.equal(stats.total_earned, 10);
});

test('a referral on record carries the code its referrer is shown', async () => {
  const referrals = all('referrals');
  assert.ok(referrals.length > 0);
  for (const r of referrals) {
    const account = Object.values(accounts).find(([email]) => all('users').find((u) => u.id === r.referrer_id)?.email === email);
    assert.ok(account, `${r.id}: the referrer signs in`);
    const shown = (await call(server.base, 'GET', '/api/referrals/me', { cookie: await signIn(server.base, ...account) })).json.data.referral_code;
    assert.equal(r.code, shown, r.id);
  }
});

test('every job and task counter shown is counted from the agreements and tasks on record', async () => {
  const agreements = all('agreements');
  const cookies = Object.fromEntries(['u_poster', 'u_helper', 'u_both', 'u_mod']
    .map((id) => [id, `nh_session=${ctx.sessions.create(ctx.user(id)).token}`]));
  const get = async (id, path) => {
    const out = await call(server.base, 'GET', path, { cookie: cookies[id] });
    assert.equal(out.status, 200, `${path}: ${out.text}`);
    return out.json.data;
  };
  // A stale counter left on a record, as an older saved state may hold, changes nothing.
  const hector = ctx.store.collection('users').get('u_helper');
  Object.assign(hector, { jobs_completed: 27, tasks_posted: 9 });
  try {
    for (const id of Object.keys(cookies)) {
      const mine = agreements.filter((a) => a.helper_id === id);
      const done = mine.filter((a) => a.status === 'completed').length;
      const taken = mine.filter((a) => a.status !== 'pending_payment').length;
      const bought = agreements.filter((a) => a.requester_id === id && a.status === 'completed').length;
      const posted = all('tasks').filter((t) => t.poster_id === id && !t.deleted_at).length;
      const me = (await get(id, '/api/users/me')).user;
      assert.deepEqual([me.jobs_completed, me.tasks_posted, me.tasks_completed_as_buyer], [done, posted, bought], `${id}: own record`);
      const other = Object.keys(cookies).find((x) => x !== id);
      const seen = (await get(other, `/api/users/${id}`)).user;
      assert.deepEqual([seen.jobs_completed, seen.tasks_posted], [done, posted], `${id}: as others see the record`);
      // The earnings count paid direct invoices among the jobs too.
      const invoices = all('transactions').filter((t) => t.user_id === id && t.type === 'direct_invoice_earnings' && t.status === 'completed').length;
      assert.equal((await get(id, '/api/users/me/wallet?period=all')).jobs_completed, done + invoices, `${id}: wallet`);
      assert.equal((await get(id, '/api/leaderboard/my-rank')).jobs_completed, done, `${id}: rank`);
      if (me.is_helper) assert.equal((await get(id, '/api/helper-profiles/my-profile')).stats.total_jobs, done, `${id}: helper profile`);
      for (const a of agreements.filter((x) => x.requester_id === id && x.task_id && x.status !== 'pending_payment')) {
        const card = (await get(id, `/api/agreements/${a.id}`)).agreement.helper;
        const hers = agreements.filter((x) => x.helper_id === a.helper_id);
        assert.equal(card.jobs_completed, hers.filter((x) => x.status === 'completed').length, `${a.id}: helper card`);
      }
      if (done || taken) {
        const task = agreements.find((a) => a.helper_id === id && a.task_id && a.status !== 'pending_payment');
        const view = await get(task.requester_id, `/api/tasks/${task.task_id}`);
        const card = JSON.stringify(view).match(new RegExp(`\\{"id":"${id}"[^{}]*("trust":\\{[^{}]*\\})?[^{}]*"jobs_total":\\d+[^{}]*\\}`));
        assert.ok(card, `${task.task_id}: the helper's card`);
        const c = JSON.parse(card[0]);
        // The rate is of the jobs that ended: booked work still ahead does not lower it.
        const ended = mine.filter((a) => ['completed', 'cancelled', 'no_show'].includes(a.status)).length;
        assert.deepEqual([c.jobs_completed, c.jobs_total, c.completion_rate], [done, taken, ended ? Math.round((100 * done) / ended) : null], `${id}: task card`);
        // Hector has 5 jobs completed, one cancelled and one missed, and more booked or in dispute.
        if (id === 'u_helper') assert.equal(c.completion_rate, 71, 'Hector: 5 of the 7 jobs that ended');
        const u = ctx.user(id);
        assert.deepEqual([c.vouches, c.trust.vouch_yes, c.trust.avg_rating, c.trust.review_count],
          [u.trust.vouch_count, u.trust.vouch_count, u.trust.avg_rating, u.trust.review_count], `${id}: task card trust`);
      }
    }
    const leaders = (await get('u_poster', '/api/neighborhoods/nb_maple/leaders')).leaders;
    for (const l of leaders) assert.equal(l.jobs_completed, agreements.filter((a) => a.helper_id === l.id && a.status === 'completed').length, l.id);
  } finally {
    delete hector.jobs_completed;
    delete hector.tasks_posted;
  }
});

test('the payment settings state the fees each account is charged', async () => {
  const S = require('../domains/_shared');
  const subs = ctx.store.collection('subscriptions');
  // Morgan on Plus for this test, so that every plan is asked.
  subs.set('sub_u_mod', { id: 'sub_u_mod', user_id: 'u_mod', tier_id: 'plus', status: 'active' });
  try {
    const seen = new Map();
    for (const id of ['u_poster', 'u_helper', 'u_both', 'u_mod']) {
      const cookie = `nh_session=${ctx.sessions.create(ctx.user(id)).token}`;
      const get = async (path) => (await call(server.base, 'GET', path, { cookie })).json.data;
      const settings = await get('/api/settings/payments');
      const fees = await get('/api/helpers/fee-breakdown?amount=100&currency=USD');
      assert.equal(settings.poster_fee_percent, fees.rates.platform_percent, id);
      assert.equal(settings.poster_fee_percent, fees.platform_fee, `${id}: the platform fee of 100`);
      assert.equal(settings.helper_fee_percent, 0, id);
      assert.equal(fees.helper_payout, 100, id);
      seen.set(S.tierOf(ctx, id), settings.poster_fee_percent);
    }
    assert.deepEqual(Object.fromEntries(seen), { base: 10, pro: 5, plus: 7.5 });
  } finally {
    subs.delete('sub_u_mod');
  }
});

test('what each buyer paid for a job is its price with the fees of the buyer\'s plan', () => {
  const S = require('../domains/_shared');
  const payments = all('transactions').filter((t) => t.type === 'payment' && t.related_agreement_id);
  assert.ok(payments.length > 0);
  for (const t of payments) {
    const a = ctx.store.collection('agreements').get(t.related_agreement_id);
    const cents = priceCents(ctx, a); // the price with approved extensions and billed expenses
    const b = S.feeBreakdown(cents, a.terms.comp.currency, S.tierOf(ctx, a.requester_id));
    assert.equal(Math.round(-t.amount * 100), b.total_cents, `${t.id}: the charge`);
    const r = ctx.store.collection('receipts').get(t.receipt_id);
    assert.ok(r, `${t.id}: its receipt`);
    assert.deepEqual([r.amount_cents, r.subtotal_cents, r.fees_cents, r.total_cents], [b.total_cents, cents, b.total_cents - cents, b.total_cents], r.id);
    assert.equal(r.line_items.reduce((s, l) => s + l.amount_cents, 0), r.total_cents, `${r.id}: its lines`);
  }
});

test('what a buyer has spent is the charges less the refunds', async () => {
  const cookie = await signIn(server.base, ...accounts.poster);
  const usd = (await call(server.base, 'GET', '/api/users/me/wallet?period=all', { cookie })).json.data.balances.USD;
  const mine = all('transactions').filter((t) => t.user_id === 'u_poster' && t.currency === 'USD');
  const cents = (type) => mine.filter((t) => t.type === type).reduce((s, t) => s + Math.round(t.amount * 100), 0);
  assert.ok(cents('refund') > 0);
  assert.equal(Math.round(usd.lifetime_spent * 100), -cents('payment') - cents('refund'));
});

test('the wallet covers the period asked for, and everything when none is asked for', async () => {
  const cookie = await signIn(server.base, ...accounts.helper);
  const done = all('agreements').filter((a) => a.helper_id === 'u_helper' && a.status === 'completed');
  for (const [query, days] of [['', null], ['?period=all', null], ['?period=7', 7], ['?period=30', 30]]) {
    const w = (await call(server.base, 'GET', `/api/users/me/wallet${query}`, { cookie })).json.data;
    const since = days === null ? 0 : Date.now() - days * 86400000;
    const inPeriod = done.filter((a) => Date.parse(a.completed_at) >= since).length;
    const invoices = all('transactions').filter((t) => t.user_id === 'u_helper' && t.type === 'direct_invoice_earnings' && t.status === 'completed' && Date.parse(t.created_at) >= since).length;
    assert.equal(w.jobs_completed, inPeriod + invoices, `jobs of ${query || 'no period'}`);
    assert.equal(w.recent_jobs.length, Math.min(10, inPeriod), `recent jobs of ${query || 'no period'}`);
  }
});

test('a job in the helper\'s history carries the rating the helper got for it', async () => {
  const cookie = await signIn(server.base, ...accounts.helper);
  const out = await call(server.base, 'GET', '/api/agreements?role=helper&status=completed&limit=50', { cookie });
  const rated = out.json.data.agreements.filter((a) => a.review);
  assert.ok(rated.length > 0);
  for (const a of out.json.data.agreements) {
    const got = all('reviews').find((r) => r.agreement_id === a.id && r.reviewee_id === 'u_helper');
    assert.deepEqual(a.review, got && { rating: got.rating, comment: got.comment }, a.id);
  }
  const mean = rated.reduce((s, a) => s + a.review.rating, 0) / rated.length;
  assert.equal(mean, ctx.user('u_helper').trust.avg_rating, 'the history\'s average is the profile\'s');
});

test('a message notification is unread only while its conversation has unread messages', async () => {
  for (const id of ['u_poster', 'u_helper', 'u_both', 'u_mod']) {
    const cookie = `nh_session=${ctx.sessions.create(ctx.user(id)).token}`;
    const get = async (path) => (await call(server.base, 'GET', path, { cookie })).json.data;
    const unread = new Set((await get('/api/chat/conversations')).conversations.filter((c) => c.unread_count > 0).map((c) => c.id));
    for (const n of all('notifications').filter((x) => x.user_id === id && x.type === 'new_message' && !x.read)) {
      assert.ok(unread.has(n.data.conversation_id), `${n.id}: ${n.data.conversation_id} has nothing unread for ${id}`);
    }
  }
});

test('a paid plan on record was paid for: its receipt is the plan\'s price', async () => {
  const cookie = await signIn(server.base, ...accounts.helper);
  const tiers = (await call(server.base, 'GET', '/api/subscription/tiers', { cookie })).json.data.tiers;
  const paid = all('subscriptions').filter((s) => s.status === 'active' && tiers.find((t) => t.slug === s.tier_id).price > 0);
  assert.ok(paid.length > 0);
  for (const s of paid) {
    const tier = tiers.find((t) => t.slug === s.tier_id);
    const receipts = all('receipts').filter((r) => r.user_id === s.user_id && r.kind === 'subscription' && r.stripe_reference === s.payment_intent_id);
    assert.equal(receipts.length, 1, s.id);
    assert.deepEqual([receipts[0].amount_cents, receipts[0].currency], [Math.round((s.interval === 'year' ? tier.yearly_price : tier.price) * 100), tier.currency], s.id);
  }
});

test('badge icons are short texts such as emoji, drawn as they are, never image names', async () => {
  const cookie = await signIn(server.base, ...accounts.poster);
  const get = async (path) => (await call(server.base, 'GET', path, { cookie })).json.data;
  const catalogue = (await get('/api/badges')).badges;
  const mine = await get('/api/badges/mine');
  const shown = [...catalogue, ...mine.badges, ...mine.progress];
  assert.ok(catalogue.length > 0 && mine.badges.length > 0 && mine.progress.length > 0);
  for (const b of shown) {
    assert.ok([...b.icon].length <= 4, `${b.id}: ${b.icon}`);
    assert.doesNotMatch(b.icon, /[A-Za-z.]/, `${b.id}: ${b.icon}`);
  }
});

test('every announcement is of a kind the app files and labels, so its filter chips show', async () => {
  const kinds = new Set(['update', 'alert', 'event', 'maintenance']);
  const cookie = await signIn(server.base, ...accounts.poster);
  const listed = (await call(server.base, 'GET', '/api/announcements', { cookie })).json.data.announcements;
  assert.ok(listed.length > 0);
  for (const a of listed) assert.ok(kinds.has(a.type), `${a.id}: ${a.type}`);
  assert.ok(new Set(listed.map((a) => a.type)).size > 1, 'more than one kind, so filtering narrows the list');
});

test('a team invitation waiting for an answer is for someone not yet in that team', () => {
  const pending = all('team_invitations').filter((i) => i.status === 'pending');
  assert.ok(pending.length > 0, 'the sample has invitations to answer');
  for (const i of pending) {
    assert.ok(!all('team_members').some((m) => m.team_id === i.team_id && m.user_id === i.user_id), `${i.id}: its invitee is in ${i.team_id} already`);
  }
});

// Teams are of helpers: only helpers lead them, are in them or are asked to join.
test('every team leader, member and invitee of the sample is a helper', () => {
  const { isHelper } = require('../domains/_shared');
  const people = [
    ...all('teams').map((t) => [t.id, t.leader_id]),
    ...all('team_members').map((m) => [m.id, m.user_id]),
    ...all('team_invitations').map((i) => [i.id, i.user_id]),
  ];
  assert.ok(people.length > 0);
  for (const [id, userId] of people) assert.ok(isHelper(ctx.store.collection('users').get(userId)), `${id}: ${userId} is not a helper`);
});

test('every agreement on record belongs to a task on record, which the agreement screens show it inside', () => {
  for (const a of all('agreements')) {
    const task = ctx.store.collection('tasks').get(a.task_id);
    assert.ok(task, `${a.id}: its task ${a.task_id}`);
    assert.ok(task.helper_id === a.helper_id || (task.helper_ids || []).includes(a.helper_id), `${a.id}: its helper is on the task`);
  }
});
