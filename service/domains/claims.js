'use strict';
// Damage claims on an agreement, filed by one of its parties and looked at by
// a moderator. The amount is in integer cents.

const A = require('./_agreements');
const S = require('./_shared');
const L = require('../lib/ledger');
const { centsText } = require('../lib/validation');
const { say } = require('../lib/texts');

const MAX_CENTS = 500000;

module.exports = (ctx) => [
  {
    method: 'POST', path: '/api/claims',
    body: { type: 'object', required: ['agreement_id', 'amount_cents', 'description'], properties: { agreement_id: { type: 'string', minLength: 1 }, amount_cents: { type: ['string', 'integer'] }, description: { type: 'string', maxLength: 5000 }, currency: { type: 'string' } } },
    handler: (req) => {
      const a = A.partyAgreement(ctx, req.body.agreement_id, req.user);
      const cents = typeof req.body.amount_cents === 'number' ? req.body.amount_cents : /^\d+$/.test(req.body.amount_cents.trim()) ? Number(req.body.amount_cents.trim()) : NaN;
      // A claim is in its agreement's currency.
      const currency = L.currencyOf(a);
      if (!Number.isSafeInteger(cents) || cents <= 0 || cents > MAX_CENTS) throw S.invalid(ctx, say`The amount must be between ${centsText(1, currency)} and ${centsText(MAX_CENTS, currency)}`);
      const description = req.body.description.trim();
      if (!description) throw S.invalid(ctx, say`The description must not be empty`);
      if (!['in_progress', 'completed', 'completion_payment_pending', 'disputed'].includes(a.status)) throw S.conflict(ctx, say`A claim cannot be filed on a ${a.status} agreement`);
      if (S.all(ctx, 'claims').some((c) => c.agreement_id === a.id && c.status === 'open')) throw S.conflict(ctx, say`A claim is already open on this agreement`);
      const claim = { id: ctx.id('clm'), agreement_id: a.id, filed_by: req.user.id, status: 'open', amount_cents: cents, currency, description, created_at: ctx.now() };
      S.col(ctx, 'claims').set(claim.id, claim);
      const other = req.user.id === a.requester_id ? a.helper_id : a.requester_id;
      A.tell(ctx, other, 'agreement_updated', say`Damage claim filed`, say`A damage claim was filed on your agreement.`, a);
      ctx.store.changed();
      return { saved: true, status: 'open' };
    },
  },
];
