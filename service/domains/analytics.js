'use strict';
// A helper's earnings analytics from the wallet ledger and the completed
// agreements. What a user sees depends on the subscription tier.

const S = require('./_shared');
const Mail = require('./_mail');
const { moneyText } = require('./_words');
const { say } = require('../lib/texts');

const LEVELS = {
  base: { level: 'basic', locked: ['advanced_analytics', 'projections', 'tax_reports', 'comparative'] },
  free: { level: 'basic', locked: ['advanced_analytics', 'projections', 'tax_reports', 'comparative'] },
  plus: { level: 'advanced', locked: ['tax_reports'] },
  pro: { level: 'full', locked: [] },
};

const levelOf = (ctx, user) => LEVELS[S.tierOf(ctx, user.id)] || LEVELS.base;

function requireFeature(ctx, user, feature) {
  if (levelOf(ctx, user).locked.includes(feature)) throw ctx.fail(403, 'upgrade_required', say`Your plan does not include this report`);
}

const r2 = (x) => Math.round(x * 100) / 100;

function earnings(ctx, user, q = {}) {
  return S.all(ctx, 'transactions').filter((t) => t.user_id === user.id && S.isEarned(t)
    && (!q.start_date || String(t.created_at).slice(0, 10) >= q.start_date) && (!q.end_date || String(t.created_at).slice(0, 10) <= q.end_date));
}

function jobs(ctx, user) {
  return S.all(ctx, 'agreements').filter((a) => a.helper_id === user.id && a.status === 'completed');
}

function dashboard(ctx, user, q) {
  const rows = earnings(ctx, user, q);
  const currency = user.preferred_currency || 'CAD';
  const mine = rows.filter((t) => t.currency === currency);
  const total = mine.reduce((s, t) => s + t.amount, 0);
  // A job is work the helper keeps the pay of: a finished agreement's earning
  // or a paid direct invoice, as the categories, the timeline, the per-currency
  // rows and the tax report count them; the average shares the earnings among them.
  const jobCount = mine.filter(S.isJobIncome).length;
  const avgJob = jobCount ? r2(total / jobCount) : 0;
  const done = jobs(ctx, user);
  const month = new Date().toISOString().slice(0, 7);
  const last = new Date(); last.setUTCMonth(last.getUTCMonth() - 1);
  const lastMonth = last.toISOString().slice(0, 7);
  const sumMonth = (m) => mine.filter((t) => String(t.created_at).startsWith(m)).reduce((s, t) => s + t.amount, 0);
  const cats = new Map();
  for (const t of mine.filter((x) => x.type !== 'tip')) {
    const c = S.incomeCategory(ctx, t);
    const e = cats.get(c) || { category: c, currency, job_count: 0, total_earnings: 0 };
    if (S.isJobIncome(t)) e.job_count += 1;
    e.total_earnings = r2(e.total_earnings + t.amount);
    cats.set(c, e);
  }
  const byCurrency = new Map();
  for (const t of rows) {
    const b = byCurrency.get(t.currency) || { currency: t.currency, total_earnings: 0, total_jobs: 0, avg_job_value: 0 };
    b.total_earnings = r2(b.total_earnings + t.amount);
    if (S.isJobIncome(t)) b.total_jobs += 1;
    b.avg_job_value = b.total_jobs ? r2(b.total_earnings / b.total_jobs) : 0;
    byCurrency.set(t.currency, b);
  }
  const all = S.all(ctx, 'agreements').filter((a) => a.helper_id === user.id);
  const ended = all.filter((a) => ['completed', 'cancelled', 'no_show'].includes(a.status));
  const clients = new Map();
  for (const a of done) clients.set(a.requester_id, (clients.get(a.requester_id) || 0) + 1);
  const level = levelOf(ctx, user);
  const pending = S.all(ctx, 'payouts').filter((p) => p.user_id === user.id && p.status === 'pending').reduce((s, p) => s + p.amount, 0);
  const trend = timeline(ctx, user, 'weekly').slice(-8);
  const topCategories = [...cats.values()].sort((a, b) => b.total_earnings - a.total_earnings).slice(0, 5);
  return {
    overview: { total_earnings: r2(total), total_jobs: jobCount, avg_job_value: avgJob, currency, by_currency: [...byCurrency.values()] },
    by_category: topCategories, timeline: trend,
    total_earnings: r2(total), total_jobs: jobCount, avg_job_value: avgJob,
    this_month_earnings: r2(sumMonth(month)), last_month_earnings: r2(sumMonth(lastMonth)), pending_payouts: r2(pending),
    completion_rate: ended.length ? r2((done.length / ended.length) * 100) : 0, response_rate: 100,
    repeat_client_rate: clients.size ? r2(([...clients.values()].filter((n) => n > 1).length / clients.size) * 100) : 0,
    top_categories: topCategories, recent_trend: trend, currency, by_currency: [...byCurrency.values()],
    analytics_level: level.level, locked_features: level.locked,
  };
}

function periodKey(iso, period) {
  const d = new Date(iso);
  if (period === 'daily') return d.toISOString().slice(0, 10);
  if (period === 'monthly') return d.toISOString().slice(0, 7);
  const monday = new Date(Date.UTC(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate() - ((d.getUTCDay() + 6) % 7)));
  return monday.toISOString().slice(0, 10);
}

function timeline(ctx, user, period) {
  const points = new Map();
  for (const t of earnings(ctx, user)) {
    const key = `${periodKey(t.created_at, period)}|${t.currency}`;
    const p = points.get(key) || { period: periodKey(t.created_at, period), currency: t.currency, earnings: 0, job_count: 0 };
    p.earnings = r2(p.earnings + t.amount);
    if (S.isJobIncome(t)) p.job_count += 1;
    points.set(key, p);
  }
  return [...points.values()].sort((a, b) => a.period.localeCompare(b.period));
}

// What an income entry was billed at. A job's price, a tip and a
// cancellation fee reach the helper whole (the buyer pays the fees on top); a
// paid direct invoice reaches them less the platform fee it was billed with.
function grossOf(ctx, t) {
  if (t.type !== 'direct_invoice_earnings') return t.amount;
  const inv = t.related_invoice_id && S.col(ctx, 'direct_invoices').get(t.related_invoice_id);
  return inv && Number.isFinite(inv.amount_cents) ? inv.amount_cents / 100 : t.amount;
}

function taxReport(ctx, user, year) {
  // Earnings held by a dispute or taken back by a refund are no income.
  const rows = S.all(ctx, 'transactions').filter((t) => t.user_id === user.id && String(t.created_at).startsWith(String(year)) &&
    (S.isEarned(t) || !S.isIncome(t)));
  const currency = user.preferred_currency || 'CAD';
  const byCurrency = new Map();
  const months = new Map();
  for (const t of rows) {
    const c = byCurrency.get(t.currency) || { currency: t.currency, total_gross_income: 0, total_platform_fees: 0, total_net_income: 0, total_payouts: 0, total_jobs: 0 };
    const gross = S.isIncome(t) ? grossOf(ctx, t) : 0;
    if (S.isIncome(t)) {
      c.total_net_income = r2(c.total_net_income + t.amount);
      c.total_gross_income = r2(c.total_gross_income + gross);
      c.total_platform_fees = r2(c.total_platform_fees + gross - t.amount);
    }
    if (S.isJobIncome(t)) c.total_jobs += 1;
    if (t.type === 'payout') c.total_payouts = r2(c.total_payouts - t.amount);
    byCurrency.set(t.currency, c);
    if (S.isIncome(t)) {
      const key = `${Number(String(t.created_at).slice(5, 7))}|${t.currency}`;
      const m = months.get(key) || { month: Number(String(t.created_at).slice(5, 7)), currency: t.currency, gross_income: 0, job_count: 0 };
      m.gross_income = r2(m.gross_income + gross);
      if (S.isJobIncome(t)) m.job_count += 1;
      months.set(key, m);
    }
  }
  const main = byCurrency.get(currency) || { total_gross_income: 0, total_platform_fees: 0, total_net_income: 0, total_jobs: 0 };
  return {
    year, summary: { total_gross_income: main.total_gross_income, total_platform_fees: main.total_platform_fees, total_net_income: main.total_net_income, total_jobs: main.total_jobs, currency },
    monthly_breakdown: [...months.values()].sort((a, b) => a.month - b.month),
    gross_earnings: main.total_gross_income, platform_fees: main.total_platform_fees, net_earnings: main.total_net_income, job_count: main.total_jobs,
    breakdown: [...months.values()].sort((a, b) => a.month - b.month), currency, by_currency: [...byCurrency.values()],
  };
}

module.exports = (ctx) => [
  { method: 'GET', path: '/api/analytics/dashboard', handler: (req) => dashboard(ctx, req.user, {}) },
  { method: 'GET', path: '/api/analytics/earnings', handler: (req) => dashboard(ctx, req.user, { start_date: req.query.start_date || undefined, end_date: req.query.end_date || undefined }) },
  {
    method: 'GET', path: '/api/analytics/timeline/:period',
    handler: (req) => {
      if (!['daily', 'weekly', 'monthly'].includes(req.params.period)) throw S.invalid(ctx, say`period must be daily, weekly or monthly`);
      return { timeline: timeline(ctx, req.user, req.params.period) };
    },
  },
  {
    method: 'GET', path: '/api/analytics/projections',
    handler: (req) => {
      requireFeature(ctx, req.user, 'projections');
      const currency = req.user.preferred_currency || 'CAD';
      const since = Date.now() - 90 * 86400000;
      const recent = earnings(ctx, req.user).filter((t) => t.currency === currency && Date.parse(t.created_at) >= since);
      const monthly = r2(recent.reduce((s, t) => s + t.amount, 0) / 3);
      return { weekly_projection: r2((monthly * 12) / 52), monthly_projection: monthly, yearly_projection: r2(monthly * 12), based_on_months: 3, currency };
    },
  },
  {
    method: 'GET', path: '/api/analytics/tax-report/:year',
    handler: (req) => {
      requireFeature(ctx, req.user, 'tax_reports');
      const year = S.intOf(req.params.year, NaN);
      if (!(year >= 2000 && year <= 2100) || !/^\d{4}$/.test(req.params.year)) throw S.invalid(ctx, say`year must be a four-digit year`);
      return taxReport(ctx, req.user, year);
    },
  },
  {
    method: 'GET', path: '/api/analytics/comparative',
    handler: (req) => {
      requireFeature(ctx, req.user, 'comparative');
      return { status: 'ok' };
    },
  },
  {
    method: 'GET', path: '/api/analytics/tax-report/:year/export',
    handler: (req) => {
      requireFeature(ctx, req.user, 'tax_reports');
      const year = S.intOf(req.params.year, NaN);
      if (!(year >= 2000 && year <= 2100) || !/^\d{4}$/.test(req.params.year)) throw S.invalid(ctx, say`year must be a four-digit year`);
      const report = taxReport(ctx, req.user, year);
      // The export goes to the user's mailbox.
      Mail.deliver(ctx, { to_user_id: req.user.id, from_name: 'Tundo', from_email: 'reports@tundo.local', subject: say`Tax report ${year}`,
        body_text: say`Gross ${say.money(report.gross_earnings, report.currency)}, fees ${say.money(report.platform_fees, report.currency)}, net ${say.money(report.net_earnings, report.currency)}, ${report.job_count} jobs.` });
      return { queued: true, status: 'sent' };
    },
  },
];
