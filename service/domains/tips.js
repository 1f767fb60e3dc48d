'use strict';
// Tips on completed agreements (paid by card through a tip intent, or by
// PayPal), and the short tip of the day the app shows.

const S = require('./_shared');
const L = require('../lib/ledger');
const { moneyText } = require('./_words');

const TIPS_OF_THE_DAY = [
  'Agree on the exact time in the chat before the work starts.',
  'Add photos to a task: helpers answer sooner.',
  'Vouch for neighbours you trust; it helps others choose.',
  'Share your exact address only once the agreement is made.',
  'Check in when you arrive so the time is billed right.',
];

// A paid tip, recorded once per payment (see the ledger); the helper is told.
function recordTip(ctx, agreement, amount, currency, reference, chargedCents) {
  const tip = L.recordTip(ctx, agreement, amount, currency, reference, chargedCents);
  if (!tip) return;
  S.notify(ctx, agreement.helper_id, { type: 'payment_received', title: 'You got a tip', body: `A tip of ${moneyText(amount, tip.currency)} arrived.`, action_url: agreement.task_id ? `tundo://tasks/${agreement.task_id}` : `tundo://agreements/${agreement.id}`, data: { agreement_id: agreement.id } });
  ctx.store.changed();
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/tips/random', auth: false,
    handler: () => ({ status: TIPS_OF_THE_DAY[Math.floor(Math.random() * TIPS_OF_THE_DAY.length)] }),
  },
];

Object.assign(module.exports, { recordTip });
