'use strict';
// Direct invoices: a helper bills a customer outside a task; the customer
// pays through the invoice's own link.

const S = require('./_shared');

const FEE_PERCENT = 5;

function view(ctx, inv) {
  const base = typeof ctx.baseUrl === 'function' ? ctx.baseUrl() : '';
  const out = { ...inv, pay_url: `${base}/pay/invoice/${inv.token}` };
  for (const k of Object.keys(out)) if (out[k] === undefined || out[k] === null) delete out[k];
  return out;
}

function own(ctx, id, user) {
  const inv = S.mustGet(ctx, 'direct_invoices', id, 'Invoice');
  if (inv.helper_id !== user.id) throw S.forbidden(ctx, 'This invoice is not yours');
  return inv;
}

module.exports = (ctx) => [
  {
    method: 'POST', path: '/api/direct-invoices',
    body: {
      type: 'object', required: ['description', 'amount_cents'],
      properties: { description: { type: 'string', maxLength: 500 }, amount_cents: { type: 'integer' }, currency: { type: 'string' }, customer_email: { type: 'string', maxLength: 320 } },
    },
    handler: (req) => {
      if (!S.isHelper(req.user)) throw S.forbidden(ctx, 'Only helpers can send invoices');
      const description = req.body.description.trim();
      if (!description) throw S.invalid(ctx, 'description must not be empty');
      if (req.body.amount_cents < 100 || req.body.amount_cents > 1000000) throw S.invalid(ctx, 'amount_cents must be between 100 and 1000000');
      const fee = Math.round((req.body.amount_cents * FEE_PERCENT) / 100);
      const now = ctx.now();
      const inv = {
        id: ctx.id('inv'), helper_id: req.user.id, description, amount_cents: req.body.amount_cents, currency: (req.body.currency || 'CAD').toUpperCase(),
        platform_fee_cents: fee, helper_payout_cents: req.body.amount_cents - fee, token: S.randomToken(18), status: 'open',
        customer_email: req.body.customer_email, created_at: now, expires_at: new Date(Date.now() + 30 * 86400000).toISOString(),
      };
      S.col(ctx, 'direct_invoices').set(inv.id, inv);
      ctx.store.changed();
      const v = view(ctx, inv);
      return { invoice: v, pay_url: v.pay_url };
    },
  },
  {
    method: 'GET', path: '/api/direct-invoices/mine',
    handler: (req) => ({
      invoices: S.all(ctx, 'direct_invoices').filter((i) => i.helper_id === req.user.id && (!req.query.status || i.status === req.query.status))
        .sort(S.newestFirst).slice(0, S.limitOf(req.query, 50)).map((i) => view(ctx, i)),
    }),
  },
  {
    method: 'GET', path: '/api/direct-invoices/:invoiceId',
    handler: (req) => { const v = view(ctx, own(ctx, req.params.invoiceId, req.user)); return { invoice: v, pay_url: v.pay_url }; },
  },
  {
    method: 'POST', path: '/api/direct-invoices/:invoiceId/cancel',
    body: { type: 'object', required: ['confirmed'], properties: { confirmed: { const: true } } },
    handler: (req) => {
      const inv = own(ctx, req.params.invoiceId, req.user);
      if (inv.status === 'paid') throw S.conflict(ctx, 'A paid invoice cannot be cancelled');
      inv.status = 'cancelled';
      ctx.store.changed();
      return { status: 'cancelled' };
    },
  },
  {
    method: 'POST', path: '/api/direct-invoices/:invoiceId/retry-accounting',
    handler: (req) => {
      const inv = own(ctx, req.params.invoiceId, req.user);
      if (inv.status !== 'paid' && inv.status !== 'accounting_failed') throw S.conflict(ctx, 'Only a paid invoice is booked');
      inv.status = 'paid';
      inv.accounted_at = ctx.now();
      ctx.store.changed();
      const v = view(ctx, inv);
      return { invoice: v, pay_url: v.pay_url };
    },
  },
];
