'use strict';
// A helper's work expenses. An expense billed to the client names one of the
// helper's agreements and waits for the requester's approval; approved ones
// are added to what the requester pays on completion.

const A = require('./_agreements');
const S = require('./_shared');
const { moneyText } = require('./_words');
const { say } = require('../lib/texts');

const CATEGORIES = ['fuel', 'supplies', 'tools', 'equipment', 'parking', 'tolls', 'transport', 'meals', 'phone', 'insurance', 'training', 'other'];
const DATE = /^\d{4}-\d{2}-\d{2}$/;

function view(e) {
  const out = { id: e.id, amount: e.amount, currency: e.currency, is_tax_deductible: !!e.is_tax_deductible, created_at: e.created_at };
  for (const k of ['category', 'description', 'date', 'agreement_id', 'receipt_url', 'bill_to_client', 'approval_status', 'approved_at', 'approved_by', 'rejected_at', 'rejected_by', 'charged_at', 'notes']) {
    if (e[k] !== undefined && e[k] !== null) out[k] = e[k];
  }
  return out;
}

const fields = {
  category: { type: 'string', maxLength: 60 }, amount: { type: 'number' }, currency: { type: 'string', minLength: 3, maxLength: 3 },
  description: { type: 'string', maxLength: 1000 }, date: { type: 'string' }, agreement_id: { type: 'string' },
  receipt_url: { type: 'string', maxLength: 2000 }, is_tax_deductible: { type: 'boolean' }, bill_to_client: { type: 'boolean' },
  notes: { type: 'string', maxLength: 2000 },
};

// Checks a new or changed expense against its agreement.
function check(ctx, user, e) {
  if (!(e.amount > 0) || e.amount > 100000) throw S.invalid(ctx, say`The amount must be more than 0 and at most 100,000`);
  if (e.date && !DATE.test(e.date)) throw S.invalid(ctx, say`The date must be a date such as 2027-01-31`);
  // An upload of this server arrives as its "/uploads/…" path (bodies are stored relative).
  if (e.receipt_url && !/^(https?:\/\/\S+|\/uploads\/\S+)$/.test(e.receipt_url)) throw S.invalid(ctx, say`The receipt must be a picture uploaded from the app or a web address`);
  if (e.agreement_id) {
    const a = A.partyAgreement(ctx, e.agreement_id, user);
    if (e.bill_to_client && a.helper_id !== user.id) throw S.forbidden(ctx, say`Only the helper of the agreement may bill an expense to the client`);
  } else if (e.bill_to_client) {
    throw S.invalid(ctx, say`Choose the agreement to bill this expense to`);
  }
}

function own(ctx, id, user) {
  const e = S.mustGet(ctx, 'expenses', id, say`Expense`);
  if (e.user_id !== user.id) throw S.forbidden(ctx, say`This expense is not yours`);
  return e;
}

function inRange(e, q) {
  const d = e.date || String(e.created_at).slice(0, 10);
  if (q.start_date && DATE.test(q.start_date) && d < q.start_date) return false;
  if (q.end_date && DATE.test(q.end_date) && d > q.end_date) return false;
  return true;
}

function decide(ctx, req, approve) {
  const e = S.mustGet(ctx, 'expenses', req.params.expenseId, say`Expense`);
  if (!e.agreement_id || !e.bill_to_client) throw S.conflict(ctx, say`The expense is not billed to a client`);
  const a = S.mustGet(ctx, 'agreements', e.agreement_id, say`Agreement`);
  if (a.requester_id !== req.user.id) throw S.forbidden(ctx, say`Only the requester of the agreement decides`);
  if (e.approval_status !== 'pending') throw S.conflict(ctx, say`The expense is already ${e.approval_status}`);
  e.approval_status = approve ? 'approved' : 'rejected';
  if (approve) { e.approved_at = ctx.now(); e.approved_by = req.user.id; } else { e.rejected_at = ctx.now(); e.rejected_by = req.user.id; }
  S.notify(ctx, e.user_id, { type: 'expense', title: approve ? say`Expense approved` : say`Expense rejected`, body: say`${e.description || e.category}: ${say.money(e.amount, e.currency)}`, action_url: `tundo://agreements/${e.agreement_id}`, data: { expense_id: e.id } });
  ctx.store.changed();
  return { expense: view(e) };
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/expenses',
    handler: (req) => {
      const q = req.query;
      const list = S.all(ctx, 'expenses').filter((e) => e.user_id === req.user.id
        && (!q.category || e.category === q.category) && (!q.agreement_id || e.agreement_id === q.agreement_id)
        && (!q.approval_status || e.approval_status === q.approval_status)
        && (q.bill_to_client === undefined || q.bill_to_client === '' || String(!!e.bill_to_client) === q.bill_to_client)
        && inRange(e, q))
        .sort((a, b) => String(b.date || b.created_at).localeCompare(String(a.date || a.created_at)));
      return { expenses: S.page(list, q, 20).map(view), total: list.length };
    },
  },
  { method: 'GET', path: '/api/expenses/categories', handler: () => ({ categories: CATEGORIES }) },
  {
    method: 'GET', path: '/api/expenses/summary',
    handler: (req) => {
      const q = req.query;
      const mine = S.all(ctx, 'expenses').filter((e) => e.user_id === req.user.id && inRange(e, q));
      const currency = req.user.preferred_currency || 'CAD';
      const byCategory = new Map();
      const totals = {};
      for (const e of mine) {
        const key = `${e.category || 'other'}|${e.currency}`;
        const c = byCategory.get(key) || { category: e.category || 'other', currency: e.currency, total_amount: 0, count: 0, tax_deductible_amount: 0 };
        c.total_amount += e.amount; c.count += 1; if (e.is_tax_deductible) c.tax_deductible_amount += e.amount;
        byCategory.set(key, c);
        const t = (totals[e.currency] = totals[e.currency] || { total_expenses: 0, total_count: 0, tax_deductible_total: 0, total_earnings: 0, net_income: 0 });
        t.total_expenses += e.amount; t.total_count += 1; if (e.is_tax_deductible) t.tax_deductible_total += e.amount;
      }
      for (const tx of S.all(ctx, 'transactions').filter((t) => t.user_id === req.user.id && S.isIncome(t))) {
        const t = (totals[tx.currency] = totals[tx.currency] || { total_expenses: 0, total_count: 0, tax_deductible_total: 0, total_earnings: 0, net_income: 0 });
        t.total_earnings += tx.amount;
      }
      const r2 = (x) => Math.round(x * 100) / 100;
      for (const t of Object.values(totals)) { t.net_income = r2(t.total_earnings - t.total_expenses); t.total_expenses = r2(t.total_expenses); t.total_earnings = r2(t.total_earnings); t.tax_deductible_total = r2(t.tax_deductible_total); }
      const same = mine.filter((e) => e.currency === currency);
      const period = {};
      if (q.start_date && DATE.test(q.start_date)) period.start = q.start_date;
      if (q.end_date && DATE.test(q.end_date)) period.end = q.end_date;
      return {
        period, by_category: [...byCategory.values()].map((c) => ({ ...c, total_amount: r2(c.total_amount), tax_deductible_amount: r2(c.tax_deductible_amount) })),
        totals_by_currency: totals, currency,
        total_amount: r2(same.reduce((s, e) => s + e.amount, 0)), tax_deductible_amount: r2(same.filter((e) => e.is_tax_deductible).reduce((s, e) => s + e.amount, 0)), count: mine.length,
      };
    },
  },
  {
    method: 'POST', path: '/api/expenses',
    body: { type: 'object', required: ['category', 'amount', 'currency', 'date'], properties: fields },
    handler: (req) => {
      const b = req.body;
      const e = {
        id: ctx.id('exp'), user_id: req.user.id, category: b.category, amount: Math.round(b.amount * 100) / 100, currency: b.currency.toUpperCase(),
        description: b.description || '', date: b.date, agreement_id: b.agreement_id, receipt_url: b.receipt_url, is_tax_deductible: !!b.is_tax_deductible,
        bill_to_client: !!b.bill_to_client, notes: b.notes, created_at: ctx.now(),
      };
      check(ctx, req.user, e);
      if (e.bill_to_client) {
        e.approval_status = 'pending';
        const a = S.col(ctx, 'agreements').get(e.agreement_id);
        S.notify(ctx, a.requester_id, { type: 'expense', title: say`Expense to approve`, body: say`${e.description || e.category}: ${say.money(e.amount, e.currency)}`, action_url: `tundo://agreements/${a.id}`, data: { expense_id: e.id, agreement_id: a.id } });
      }
      S.col(ctx, 'expenses').set(e.id, e);
      ctx.store.changed();
      return { expense: view(e) };
    },
  },
  {
    method: 'PATCH', path: '/api/expenses/:expenseId',
    body: { type: 'object', properties: fields },
    handler: (req) => {
      const e = own(ctx, req.params.expenseId, req.user);
      if (e.approval_status === 'approved' || e.charged_at) throw S.conflict(ctx, say`An approved expense cannot be changed`);
      const next = { ...e };
      for (const k of Object.keys(fields)) if (req.body[k] !== undefined) next[k] = req.body[k];
      if (typeof next.currency === 'string') next.currency = next.currency.toUpperCase();
      check(ctx, req.user, next);
      if (next.bill_to_client && !e.bill_to_client) next.approval_status = 'pending';
      if (!next.bill_to_client) delete next.approval_status;
      next.updated_at = ctx.now();
      S.col(ctx, 'expenses').set(e.id, next);
      ctx.store.changed();
      return { expense: view(next) };
    },
  },
  {
    method: 'DELETE', path: '/api/expenses/:expenseId',
    handler: (req) => {
      const e = own(ctx, req.params.expenseId, req.user);
      if (e.charged_at) throw S.conflict(ctx, say`A charged expense cannot be deleted`);
      S.col(ctx, 'expenses').delete(e.id);
      ctx.store.changed();
      return { deleted: true };
    },
  },
  {
    method: 'GET', path: '/api/expenses/:expenseId',
    handler: (req) => {
      const e = S.mustGet(ctx, 'expenses', req.params.expenseId, say`Expense`);
      const a = e.agreement_id && S.col(ctx, 'agreements').get(e.agreement_id);
      // The requester of the agreement sees what is billed to them.
      if (e.user_id !== req.user.id && !(a && e.bill_to_client && a.requester_id === req.user.id)) throw S.forbidden(ctx, say`This expense is not yours`);
      return { expense: view(e) };
    },
  },
  { method: 'POST', path: '/api/expenses/:expenseId/approve', handler: (req) => decide(ctx, req, true) },
  { method: 'POST', path: '/api/expenses/:expenseId/reject', handler: (req) => decide(ctx, req, false) },
];
