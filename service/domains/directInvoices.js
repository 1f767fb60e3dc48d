'use strict';
// Direct invoices: a helper bills a customer outside a task; the customer
// pays through the invoice's own link. A paid invoice is booked once: the
// helper's earning (less the platform fee) and the payer's payment, each with
// its receipt.

const P = require('./_payPage');
const S = require('./_shared');
const L = require('../lib/ledger');
const { centsText } = require('../lib/validation');
const texts = require('../lib/texts');

const { say } = texts;

const FEE_PERCENT = 5;

function view(ctx, inv) {
  const base = typeof ctx.baseUrl === 'function' ? ctx.baseUrl() : '';
  const out = { ...inv, pay_url: `${base}/pay/invoice/${inv.token}` };
  for (const k of ['payer_id', 'payment_intent_id', 'earning_transaction_id']) delete out[k];
  for (const k of Object.keys(out)) if (out[k] === undefined || out[k] === null) delete out[k];
  return out;
}

// What the payer sees behind the pay link: what is billed and by whom.
function payerView(ctx, inv) {
  const out = {
    id: inv.id, description: inv.description, amount_cents: inv.amount_cents, currency: inv.currency, status: inv.status,
    expires_at: inv.expires_at, helper: S.card(ctx, inv.helper_id),
  };
  if (inv.paid_at) out.paid_at = inv.paid_at;
  return out;
}

function own(ctx, id, user) {
  const inv = S.mustGet(ctx, 'direct_invoices', id, say`Invoice`);
  if (inv.helper_id !== user.id) throw S.forbidden(ctx, say`This invoice is not yours`);
  return inv;
}

function byToken(ctx, token) {
  const inv = S.all(ctx, 'direct_invoices').find((i) => typeof token === 'string' && i.token === token);
  if (!inv) throw ctx.fail(404, 'not_found', say`Invoice not found`);
  return inv;
}

const isExpired = (inv) => Number.isFinite(Date.parse(inv.expires_at)) && Date.parse(inv.expires_at) < Date.now();

// The user who pays: the signed-in payer, else the member the invoice was
// sent to.
function payerOf(ctx, inv, user) {
  if (user) return user.id;
  const email = String(inv.customer_email || '').trim().toLowerCase();
  if (!email) return undefined;
  const member = S.all(ctx, 'users').find((u) => !u.deleted_at && String(u.email || '').toLowerCase() === email);
  return member ? member.id : undefined;
}

// The payment service reports the payer's card payment.
function settle(ctx, intent) {
  const inv = intent.invoice_id && S.col(ctx, 'direct_invoices').get(intent.invoice_id);
  if (!inv) return;
  if (inv.status !== 'pending') {
    // Cancelled (or paid) while the payer was at the card form: the charge goes back.
    intent.refunded_at = ctx.now();
    ctx.store.changed();
    return;
  }
  Object.assign(inv, { status: 'paid', paid_at: ctx.now(), payment_intent_id: intent.id, payer_id: intent.user_id || undefined });
  try {
    L.bookInvoice(ctx, inv);
  } catch (e) {
    // The payment stands; its booking waits for the helper's retry.
    inv.status = 'paid_pending_accounting';
    ctx.log(`booking invoice ${inv.id} failed: ${e && e.message}`);
  }
  ctx.store.changed();
  S.notify(ctx, inv.helper_id, {
    type: 'invoice_paid', title: say`Invoice paid`, body: say`${inv.description} was paid.`,
    action_url: `tundo://invoices/${inv.id}`, data: { invoice_id: inv.id },
  });
}

module.exports = (ctx) => {
  if (ctx.payments && typeof ctx.payments.onSucceeded === 'function') ctx.payments.onSucceeded('direct_invoice', (intent) => settle(ctx, intent));
  return [
    {
      method: 'POST', path: '/api/direct-invoices',
      body: {
        type: 'object', required: ['description', 'amount_cents'],
        properties: { description: { type: 'string', maxLength: 500 }, amount_cents: { type: 'integer' }, currency: { type: 'string' }, customer_email: { type: 'string', maxLength: 320 } },
      },
      handler: (req) => {
        if (!S.isHelper(req.user)) throw S.forbidden(ctx, say`Only helpers can send invoices`);
        const description = req.body.description.trim();
        if (!description) throw S.invalid(ctx, say`The description must not be empty`);
        const currency = (req.body.currency || 'CAD').toUpperCase();
        if (req.body.amount_cents < 100 || req.body.amount_cents > 1000000) throw S.invalid(ctx, say`The amount must be between ${centsText(100, currency)} and ${centsText(1000000, currency)}`);
        const fee = Math.round((req.body.amount_cents * FEE_PERCENT) / 100);
        const now = ctx.now();
        // "pending" until paid: the state in which the app shows the pay code.
        const inv = {
          id: ctx.id('inv'), helper_id: req.user.id, description, amount_cents: req.body.amount_cents, currency,
          platform_fee_cents: fee, helper_payout_cents: req.body.amount_cents - fee, token: S.randomToken(18), status: 'pending',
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
        if (inv.status !== 'pending' && inv.status !== 'cancelled') throw S.conflict(ctx, say`A ${inv.status} invoice cannot be cancelled`);
        inv.status = 'cancelled';
        ctx.store.changed();
        return { status: 'cancelled' };
      },
    },
    {
      method: 'POST', path: '/api/direct-invoices/:invoiceId/retry-accounting',
      handler: (req) => {
        const inv = own(ctx, req.params.invoiceId, req.user);
        if (!['paid', 'paid_pending_accounting', 'accounting_failed'].includes(inv.status)) throw S.conflict(ctx, say`Only a paid invoice is booked`);
        L.bookInvoice(ctx, inv);
        inv.status = 'paid';
        ctx.store.changed();
        const v = view(ctx, inv);
        return { invoice: v, pay_url: v.pay_url };
      },
    },
    // The pay link: anyone holding it sees the invoice and may pay it by card
    // through the payment service; a signed-in payer has it in their wallet.
    {
      method: 'GET', path: '/pay/invoice/:token', auth: false,
      handler: (req) => {
        if (!P.wantsHtml(req.headers.accept)) return { invoice: payerView(ctx, byToken(ctx, req.params.token)) };
        const inv = S.all(ctx, 'direct_invoices').find((i) => i.token === req.params.token);
        const language = texts.languageOf(req);
        return inv ? P.invoicePage(ctx, payerView(ctx, inv), { expired: isExpired(inv), language }) : P.notFoundPage(ctx, language);
      },
    },
    {
      method: 'POST', path: '/pay/invoice/:token/intent', auth: false,
      handler: (req) => {
        const inv = byToken(ctx, req.params.token);
        if (inv.status !== 'pending') throw S.conflict(ctx, say`The invoice is ${inv.status}`);
        if (isExpired(inv)) throw S.conflict(ctx, say`The invoice has expired`);
        if (req.user && req.user.id === inv.helper_id) throw S.forbidden(ctx, say`You cannot pay your own invoice`);
        const payer = payerOf(ctx, inv, req.user);
        const open = S.all(ctx, 'payment_intents').find((i) => i.kind === 'direct_invoice' && i.invoice_id === inv.id && i.status !== 'succeeded' && i.user_id === payer);
        const intent = open || L.newIntent(ctx, { kind: 'direct_invoice', user_id: payer, invoice_id: inv.id, amount: inv.amount_cents, currency: inv.currency });
        return {
          client_secret: intent.client_secret, payment_intent_id: intent.id, amount: inv.amount_cents, currency: inv.currency,
          publishable_key: L.publishableKey(ctx),
        };
      },
    },
  ];
};
