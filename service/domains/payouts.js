'use strict';
// Payouts: a helper moves available earnings to a payout method. The amount
// leaves the wallet at once and comes back when the payout is cancelled.

const S = require('./_shared');
const L = require('../lib/ledger');
const { moneyText } = require('./_words');
const { say } = require('../lib/texts');

// The caller's own payout method by its id, else (none named) their default
// one: money never leaves for a destination that is not theirs.
function payoutMethod(ctx, req) {
  const id = req.body.payout_method_id;
  if (id) {
    const method = S.mustGet(ctx, 'payout_methods', id, 'Payout method');
    if (method.user_id !== req.user.id || method.deleted_at) throw S.forbidden(ctx, say`This payout method is not yours`);
    return method;
  }
  const mine = S.all(ctx, 'payout_methods').filter((m) => m.user_id === req.user.id && !m.deleted_at);
  const method = mine.find((m) => m.is_default) || mine[0];
  if (!method) throw S.invalid(ctx, say`Add a payout method first`);
  return method;
}

const view = (p) => ({ id: p.id, amount: p.amount, currency: p.currency, status: p.status, created_at: p.created_at });

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/payouts',
    handler: (req) => {
      const page = S.intOf(req.query.page, 1, 1);
      const limit = S.intOf(req.query.limit, 50, 1, 100);
      const mine = S.all(ctx, 'payouts').filter((p) => p.user_id === req.user.id).sort(S.newestFirst);
      return { payouts: mine.slice((page - 1) * limit, page * limit).map(view) };
    },
  },
  {
    method: 'POST', path: '/api/payouts',
    body: { type: 'object', properties: { amount: { type: ['string', 'number'] }, payout_method_id: { type: 'string' }, currency: { type: 'string' } } },
    handler: (req) => {
      if (!S.isHelper(req.user)) throw S.forbidden(ctx, say`Payouts are for helpers`);
      const amount = S.amountOf(req.body.amount);
      if (!(amount > 0)) throw S.invalid(ctx, say`The amount must be more than 0`);
      const currency = (req.body.currency || req.user.preferred_currency || 'CAD').toUpperCase();
      const balance = L.availableBalance(ctx, req.user.id, currency);
      if (amount > balance + 1e-9) throw ctx.fail(422, 'insufficient_balance', say`Only ${say.money(balance, currency)} is available`);
      if (amount < 5) throw S.invalid(ctx, say`The smallest payout is ${say.money(5, currency)}`);
      const method = payoutMethod(ctx, req);
      const payout = L.requestPayout(ctx, req.user.id, { amount, currency, payoutMethodId: method.id });
      S.notify(ctx, req.user.id, { type: 'payout_processed', title: say`Payout requested`, body: say`${say.money(payout.amount, currency)} is on its way.`, action_url: 'tundo://earnings', data: { payout_id: payout.id } });
      ctx.store.changed();
      return { saved: true, status: 'pending' };
    },
  },
  {
    method: 'POST', path: '/api/payouts/:payoutId/cancel',
    handler: (req) => {
      const p = S.mustGet(ctx, 'payouts', req.params.payoutId, say`Payout`);
      if (p.user_id !== req.user.id) throw S.forbidden(ctx, say`This payout is not yours`);
      if (p.status !== 'pending') throw S.conflict(ctx, say`The payout is ${p.status}`);
      L.cancelPayout(ctx, p);
      ctx.store.changed();
      return { status: 'cancelled' };
    },
  },
];
