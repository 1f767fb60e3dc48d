'use strict';
// Tips on completed agreements (paid by card through a tip intent, or by
// PayPal), and the short tip of the day the app shows.

const S = require('./_shared');
const { moneyText } = require('./_words');

const TIPS_OF_THE_DAY = [
  'Agree on the exact time in the chat before the work starts.',
  'Add photos to a task: helpers answer sooner.',
  'Vouch for neighbours you trust; it helps others choose.',
  'Share your exact address only once the agreement is made.',
  'Check in when you arrive so the time is billed right.',
];

// Records a paid tip once per payment and credits the helper with the tip.
// `chargedCents` is what the payer's card paid, the processing fee on top of
// the tip included: the fee is the payer's cost, on their receipt, never the
// helper's money.
function recordTip(ctx, agreement, amount, currency, reference, chargedCents) {
  const tips = S.col(ctx, 'tips');
  if ([...tips.values()].some((t) => t.reference === reference)) return;
  const tip = { id: ctx.id('tip'), agreement_id: agreement.id, from_user_id: agreement.requester_id, to_user_id: agreement.helper_id, amount, currency: currency || 'CAD', reference, created_at: ctx.now() };
  tips.set(tip.id, tip);
  const prior = agreement.tip ? Number(agreement.tip.amount) || 0 : 0;
  agreement.tip = { amount: Math.round((prior + amount) * 100) / 100, currency: tip.currency };
  S.ledger(ctx, agreement.helper_id, { type: 'tip', description: 'Tip received', amount, currency: tip.currency, related_agreement_id: agreement.id, related_task_id: agreement.task_id, other_user_id: agreement.requester_id });
  const tipCents = Math.round(amount * 100);
  const charged = Number.isInteger(chargedCents) && chargedCents > tipCents ? chargedCents : tipCents;
  const receipt = require('./receipts').issue(ctx, {
    kind: 'tip', user_id: agreement.requester_id, other_user_id: agreement.helper_id, agreement, title: 'Tip',
    amount_cents: charged, subtotal_cents: tipCents, fees_cents: charged - tipCents, currency: tip.currency, reference,
  });
  // The payer's card paid it: their transactions show it beside the job's own payment.
  const task = agreement.task_id ? S.col(ctx, 'tasks').get(agreement.task_id) : null;
  const title = (task && task.title) || agreement.task_title || 'Task';
  S.ledger(ctx, agreement.requester_id, {
    type: 'payment', description: `Tip for ${title}`, amount: -charged / 100, currency: tip.currency,
    related_task_id: agreement.task_id, related_task_title: title, related_agreement_id: agreement.id,
    other_user_id: agreement.helper_id, receipt_id: receipt.id,
  });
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
