'use strict';
// Subscriptions: the tiers, the user's status, paid upgrades through a
// subscription payment, downgrades and cancellation at the end of the period.

const S = require('./_shared');
const Sub = require('./_subscriptions');
const { say } = require('../lib/texts');

function statusOf(ctx, userId) {
  const sub = Sub.current(ctx, userId);
  if (!sub || sub.status === 'cancelled') return { tier_id: 'free', status: 'active', billing_paused: false };
  const out = {
    tier_id: sub.tier_id, status: sub.status, renews_at: sub.renews_at, billing_paused: false,
    subscription: { billing_interval: sub.interval },
  };
  if (sub.scheduled_tier_id) {
    out.scheduled_tier_id = sub.scheduled_tier_id;
    out.scheduled_billing_interval = sub.interval;
    out.scheduled_effective_at = sub.renews_at;
  }
  return out;
}

module.exports = (ctx) => [
  { method: 'GET', path: '/api/subscription/tiers', auth: false, handler: () => ({ tiers: Sub.TIERS }) },
  { method: 'GET', path: '/api/subscription/status', handler: (req) => statusOf(ctx, req.user.id) },
  {
    method: 'POST', path: '/api/subscription/upgrade',
    body: { type: 'object', required: ['tier_id'], properties: { tier_id: { type: 'string' }, interval: { type: 'string', enum: ['month', 'year'] } } },
    handler: (req) => {
      const tier = Sub.tierById(req.body.tier_id);
      if (!tier) throw S.invalid(ctx, say`Choose one of the plans offered`);
      const sub = Sub.current(ctx, req.user.id);
      const active = sub && (sub.status === 'active' || sub.status === 'cancelling') ? sub : undefined;
      if (active && active.tier_id === tier.slug) {
        Sub.keep(ctx, active);
        return { tier_id: tier.slug, status: active.status, subscription_id: active.id };
      }
      const rank = (id) => Sub.TIERS.findIndex((t) => t.slug === id);
      if (active && rank(tier.slug) < rank(active.tier_id)) {
        // A downgrade waits for the end of the paid period.
        active.status = 'cancelling';
        active.scheduled_tier_id = tier.slug;
        ctx.store.changed();
        return { tier_id: active.tier_id, status: 'cancelling', subscription_id: active.id };
      }
      if (tier.price === 0) {
        const s = Sub.activate(ctx, req.user.id, 'free', 'month');
        return { tier_id: 'free', status: 'active', subscription_id: s.id };
      }
      const intent = Sub.createIntent(ctx, req.user, { tier_id: tier.slug, interval: req.body.interval || 'month' });
      return { tier_id: tier.slug, status: 'requires_payment', subscription_id: intent.subscription_id };
    },
  },
  {
    method: 'POST', path: '/api/subscription/payment-success',
    body: { type: 'object', required: ['payment_intent_id'], properties: { payment_intent_id: { type: 'string' }, tierId: { type: 'string' } } },
    handler: (req) => {
      const intent = S.mustGet(ctx, 'payment_intents', req.body.payment_intent_id, say`Payment`);
      if (intent.user_id !== req.user.id) throw S.forbidden(ctx, say`This payment is not yours`);
      if (intent.kind !== 'subscription') throw S.invalid(ctx, say`That payment is not for a subscription`);
      // Only a payment that really went through changes the plan.
      if (intent.status !== 'succeeded') throw ctx.fail(402, 'payment_incomplete', say`The payment has not gone through yet`);
      const sub = S.col(ctx, 'subscriptions').get(`sub_${req.user.id}`);
      if (!sub || sub.payment_intent_id !== intent.id) Sub.activate(ctx, req.user.id, intent.tier_id, intent.interval, intent.id);
      return { saved: true, status: 'active' };
    },
  },
  {
    method: 'POST', path: '/api/subscription/cancel',
    handler: (req) => {
      const sub = Sub.current(ctx, req.user.id);
      if (!sub || sub.status === 'cancelled' || sub.tier_id === 'free') return { status: 'cancelled' };
      sub.status = 'cancelling';
      sub.scheduled_tier_id = 'free';
      ctx.store.changed();
      return { status: 'cancelling' };
    },
  },
  {
    method: 'GET', path: '/api/subscription/schema', auth: false,
    handler: () => ({
      version: '2',
      tier: { fields: { slug: 'string', name: 'string', price: 'number', yearly_price: 'number', currency: 'string', interval: 'string', features: 'string[]' } },
      status_response: {
        fields: { tier_id: 'string', status: 'string', renews_at: 'string', scheduled_tier_id: 'string', billing_paused: 'boolean' },
        status_values: ['active', 'cancelling', 'cancelled', 'past_due', 'requires_payment', 'incomplete'],
      },
      intent_response: { fields: { client_secret: 'string', payment_intent_id: 'string', amount: 'integer', currency: 'string', requires_payment: 'boolean' } },
    }),
  },
];
