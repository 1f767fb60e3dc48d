'use strict';
// Receipts, the wallet and its ledger of transactions, as their owners read
// them. The ledger (lib/ledger.js) writes them; users read only their own.

const S = require('./_shared');
const L = require('../lib/ledger');
const Mail = require('./_mail');
const { centsMoneyText } = require('./_words');
const { say } = require('../lib/texts');

function receiptView(ctx, r) {
  const out = { ...r };
  delete out.other_user_id;
  if (r.other_user_id) {
    const other = { user_id: r.other_user_id, display_name: S.displayName(S.userById(ctx, r.other_user_id)) };
    out.other_user = other;
    if (r.kind === 'payment' || r.kind === 'tip') out.seller = other;
  }
  // An earning's receipt confirms the payment for its holder's own work: the
  // helper is the one who provided the service, not the client.
  if (r.kind === 'earning' && r.user_id) out.seller = { user_id: r.user_id, display_name: S.displayName(S.userById(ctx, r.user_id)) };
  for (const k of Object.keys(out)) if (out[k] === undefined || out[k] === null) delete out[k];
  return out;
}

function transactionView(ctx, t) {
  const out = {
    id: t.id, type: t.type, description: t.description, amount: t.amount, currency: t.currency, status: t.status,
    balance_after: t.balance_after, created_at: t.created_at,
  };
  for (const k of ['related_task_id', 'related_task_title', 'related_agreement_id', 'receipt_id']) if (t[k]) out[k] = t[k];
  if (t.other_user_id) out.other_user = { id: t.other_user_id, display_name: S.displayName(S.userById(ctx, t.other_user_id)) };
  return out;
}

const periodStart = (period) => {
  const now = new Date();
  if (/^\d{1,4}$/.test(String(period))) return new Date(now.getTime() - Number(period) * 86400000);
  if (period === 'week') return new Date(now.getTime() - 7 * 86400000);
  if (period === 'month') return new Date(now.getTime() - 30 * 86400000);
  if (period === 'year') return new Date(now.getTime() - 365 * 86400000);
  return new Date(0);
};

function wallet(ctx, user, period) {
  const since = periodStart(period);
  const mine = S.all(ctx, 'transactions').filter((t) => t.user_id === user.id);
  const balances = {};
  const summaries = {};
  for (const t of mine) {
    const b = (balances[t.currency] = balances[t.currency] || { available_balance: 0, lifetime_earned: 0, lifetime_spent: 0, pending_balance: 0, refund_clawbacks_owed: 0 });
    if (!S.movesWallet(t)) {
      // not wallet money
    } else if (S.isHeld(t)) b.pending_balance += t.amount;
    else b.available_balance += t.amount;
    if (t.amount > 0 && (S.isEarned(t) || (t.type === 'referral_reward' && t.status === 'completed'))) b.lifetime_earned += t.amount;
    // What was spent: the charges less what came back from them.
    if (t.amount < 0 && t.type === 'payment') b.lifetime_spent += -t.amount;
    if (t.amount > 0 && t.type === 'refund') b.lifetime_spent -= t.amount;
    if (Date.parse(t.created_at) >= since.getTime() && t.amount > 0) {
      const s = (summaries[t.currency] = summaries[t.currency] || { cash_total: 0, tips_total: 0, total_earned: 0, pending_balance: 0, earnings_by_category: [], chart_data: [], period_change: 0 });
      // Cash is every earning but tips: jobs, paid invoices, cancellation fees.
      const cash = S.isEarned(t) && t.type !== 'tip';
      if (cash) s.cash_total += t.amount;
      if (S.isEarned(t) && t.type === 'tip') s.tips_total += t.amount;
      if (S.isEarned(t)) s.total_earned += t.amount;
      if (S.isIncome(t) && S.isHeld(t)) s.pending_balance += t.amount;
      if (cash) {
        const name = S.incomeCategory(ctx, t);
        let c = s.earnings_by_category.find((x) => x.name === name);
        if (!c) s.earnings_by_category.push((c = { name, amount: 0, job_count: 0, percentage: 0 }));
        c.amount += t.amount;
        if (S.isJobIncome(t)) c.job_count += 1;
      }
    }
  }
  for (const s of Object.values(summaries)) {
    for (const c of s.earnings_by_category) {
      c.amount = Math.round(c.amount * 100) / 100;
      c.percentage = s.cash_total > 0 ? Math.round((100 * c.amount) / s.cash_total) : 0;
    }
    s.earnings_by_category.sort((a, b) => b.amount - a.amount);
  }
  // The change against the period before, where there is one to compare with.
  if (since.getTime() > 0) {
    const before = new Date(2 * since.getTime() - Date.now());
    for (const [currency, s] of Object.entries(summaries)) {
      const earlier = mine.filter((t) => t.currency === currency && S.isEarned(t) && Date.parse(t.created_at) >= before.getTime() &&
        Date.parse(t.created_at) < since.getTime()).reduce((sum, t) => sum + t.amount, 0);
      if (earlier > 0) s.period_change = Math.round((100 * (s.total_earned - earlier)) / earlier);
      else delete s.period_change;
    }
  } else {
    for (const s of Object.values(summaries)) delete s.period_change;
  }
  const round = (o) => { for (const k of Object.keys(o)) if (typeof o[k] === 'number') o[k] = Math.round(o[k] * 100) / 100; return o; };
  Object.values(balances).forEach(round);
  Object.values(summaries).forEach(round);
  // The jobs finished in the period, as the earnings beside them.
  const jobs = S.all(ctx, 'agreements').filter((a) => a.helper_id === user.id && a.status === 'completed' &&
    (since.getTime() === 0 || Date.parse(a.completed_at || '') >= since.getTime()));
  // Each at what it came to, as the agreement and its receipt read it: the
  // hours billed at the rate, the approved extensions and expenses on the price.
  const recent = jobs.sort((a, b) => String(b.completed_at).localeCompare(String(a.completed_at))).slice(0, 10).map((a) => {
    const task = S.col(ctx, 'tasks').get(a.task_id) || {};
    const c = (a.terms && a.terms.comp) || {};
    const item = { task: { title: task.title || a.task_title || 'Task', category: task.category || 'other' }, completed_at: a.completed_at, client: { display_name: S.displayName(S.userById(ctx, a.requester_id)) }, currency: c.currency || 'CAD', final_price: L.priceCents(ctx, a) / 100 };
    if (a.tip) { item.tip = a.tip.amount; item.tip_currency = a.tip.currency; }
    return item;
  });
  const credits = (user.guarantee && user.guarantee.credits_balance) || user.credits_balance || 0;
  // The earnings count a paid direct invoice as a job done, as their
  // categories and the analytics dashboard do.
  const invoiced = mine.filter((t) => t.type === 'direct_invoice_earnings' && S.isEarned(t) && Date.parse(t.created_at) >= since.getTime()).length;
  return {
    preferred_currency: user.preferred_currency || 'CAD', balances, summaries, credits_balance: credits, promo_credits: 0,
    credits_total: credits, credits_earned: 0, jobs_completed: jobs.length + invoiced, period: period || 'all', recent_jobs: recent,
  };
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/users/me/wallet',
    // Without a period the wallet covers everything.
    handler: (req) => wallet(ctx, req.user, /^(\d{1,4}|week|month|year|all)$/.test(String(req.query.period || '')) ? String(req.query.period) : 'all'),
  },
  {
    method: 'GET', path: '/api/transactions',
    handler: (req) => ({
      transactions: S.page(S.all(ctx, 'transactions').filter((t) => t.user_id === req.user.id)
        .sort((a, b) => String(b.created_at).localeCompare(String(a.created_at)) || (b.seq || 0) - (a.seq || 0)), req.query, 50)
        .map((t) => transactionView(ctx, t)),
    }),
  },
  {
    method: 'GET', path: '/api/transactions/:transactionId',
    handler: (req) => {
      const t = S.mustGet(ctx, 'transactions', req.params.transactionId, say`Transaction`);
      if (t.user_id !== req.user.id) throw S.forbidden(ctx, say`This transaction is not yours`);
      return { transaction: transactionView(ctx, t) };
    },
  },
  {
    method: 'GET', path: '/api/receipts',
    handler: (req) => ({
      receipts: S.all(ctx, 'receipts')
        .filter((r) => r.user_id === req.user.id && (!req.query.agreement_id || r.agreement_id === req.query.agreement_id))
        .sort((a, b) => String(b.issued_at).localeCompare(String(a.issued_at)))
        .map((r) => receiptView(ctx, r)),
    }),
  },
  {
    method: 'GET', path: '/api/receipts/:receiptId',
    handler: (req) => {
      const r = S.mustGet(ctx, 'receipts', req.params.receiptId, say`Receipt`);
      if (r.user_id !== req.user.id) throw S.forbidden(ctx, say`This receipt is not yours`);
      return { receipt: receiptView(ctx, r) };
    },
  },
  {
    method: 'POST', path: '/api/receipts/:receiptId/resend',
    handler: (req) => {
      const r = S.mustGet(ctx, 'receipts', req.params.receiptId, say`Receipt`);
      if (r.user_id !== req.user.id) throw S.forbidden(ctx, say`This receipt is not yours`);
      Mail.deliver(ctx, {
        to_user_id: req.user.id, from_name: say`Tundo receipts`, from_email: 'receipts@tundo.local',
        subject: say`Receipt ${r.receipt_number}`, body_text: say`Your receipt ${r.receipt_number}: ${say.cents(r.total_cents, r.currency)}.`,
      });
      return { queued: true };
    },
  },
];

Object.assign(module.exports, { receiptView, transactionView, wallet });
