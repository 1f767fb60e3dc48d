'use strict';
// Subscriptions: the tiers, a user's running plan (a cancellation or a
// downgrade takes effect at its renewal), a plan activated once paid, and the
// payment intent of an upgrade.

const S = require('./_shared');
const L = require('../lib/ledger');
const { say } = require('../lib/texts');

const TIERS = [
  { slug: 'free', is_default: true, status: 'active', name: say`Free`, price: 0, yearly_price: 0, currency: 'CAD', interval: 'month',
    features: ['post_tasks', 'basic_analytics'], tagline: say`Everything to get started`, bullets: [say`Post and take tasks`, say`Basic earnings view`], accent_color: '#6B7280' },
  { slug: 'plus', is_default: false, status: 'active', name: say`Plus`, price: 4.99, yearly_price: 49.99, currency: 'CAD', interval: 'month',
    features: ['post_tasks', 'basic_analytics', 'advanced_analytics', 'reduced_fees'], tagline: say`Lower fees for regulars`, bullets: [say`Reduced service fee`, say`Advanced analytics`], accent_color: '#2563EB' },
  { slug: 'pro', is_default: false, status: 'active', name: say`Pro`, price: 12.99, yearly_price: 129.99, currency: 'CAD', interval: 'month',
    features: ['post_tasks', 'basic_analytics', 'advanced_analytics', 'reduced_fees', 'tax_reports', 'priority_support'], tagline: say`For busy helpers`, bullets: [say`Tax reports`, say`Priority support`, say`Lowest fees`], accent_color: '#7C3AED' },
];

const tierById = (id) => TIERS.find((t) => t.slug === id);

function addPeriod(iso, interval) {
  const d = new Date(iso);
  if (interval === 'year') d.setUTCFullYear(d.getUTCFullYear() + 1);
  else d.setUTCMonth(d.getUTCMonth() + 1);
  return d.toISOString();
}

function current(ctx, userId) {
  const sub = S.col(ctx, 'subscriptions').get(`sub_${userId}`);
  // A cancelled or downgraded plan ends at its renewal date.
  if (sub && (sub.status === 'cancelling') && sub.renews_at && Date.parse(sub.renews_at) <= Date.now()) {
    if (sub.scheduled_tier_id && sub.scheduled_tier_id !== 'free') {
      sub.tier_id = sub.scheduled_tier_id;
      sub.status = 'active';
    } else {
      sub.status = 'cancelled';
      sub.tier_id = 'free';
    }
    delete sub.scheduled_tier_id;
    ctx.store.changed();
  }
  return sub;
}

// Takes back a cancellation or a scheduled downgrade of the running plan.
function keep(ctx, sub) {
  if (sub.status !== 'cancelling' && !sub.scheduled_tier_id) return;
  sub.status = 'active';
  delete sub.scheduled_tier_id;
  ctx.store.changed();
}

function activate(ctx, userId, tierId, interval, paymentIntentId) {
  const now = ctx.now();
  const sub = {
    id: `sub_${userId}`, user_id: userId, tier_id: tierId,
    interval: interval || 'month', status: 'active', started_at: now, renews_at: addPeriod(now, interval), payment_intent_id: paymentIntentId,
  };
  S.col(ctx, 'subscriptions').set(sub.id, sub);
  const tier = tierById(tierId);
  if (tier && paymentIntentId) {
    L.recordSubscriptionPayment(ctx, {
      userId, title: say`${tier.name} subscription`, currency: tier.currency,
      cents: Math.round((interval === 'year' ? tier.yearly_price : tier.price) * 100), reference: paymentIntentId,
    });
  }
  S.notify(ctx, userId, { type: 'subscription', title: say`Subscription active`, body: say`You are now on ${tier ? tier.name : tierId}.`, action_url: 'tundo://account/subscription', data: { tier_id: tierId } });
  ctx.store.changed();
  return sub;
}

function createIntent(ctx, user, body) {
  const tier = tierById(body.tier_id);
  if (!tier) throw S.invalid(ctx, say`Choose one of the plans offered`);
  const interval = body.interval === 'year' ? 'year' : 'month';
  if (tier.price === 0) {
    const sub = activate(ctx, user.id, tier.slug, interval);
    return { subscription_id: sub.id, requires_payment: false, tier_id: tier.slug, billing_interval: interval, status: 'active', message: say`You are on the free plan.` };
  }
  // Keeping the plan already paid for (a cancellation or a downgrade taken back)
  // charges nothing: the paid period simply goes on renewing.
  const sub = current(ctx, user.id);
  if (sub && (sub.status === 'active' || sub.status === 'cancelling') && sub.tier_id === tier.slug && (sub.interval || 'month') === interval) {
    keep(ctx, sub);
    return {
      subscription_id: sub.id, requires_payment: false, tier_id: tier.slug, billing_interval: interval, status: 'active',
      message: say`Your ${tier.name} plan continues.`,
    };
  }
  // The same request key gives back the same intent, so a retried tap charges once.
  let intent = body.request_key
    ? S.all(ctx, 'payment_intents').find((i) => i.kind === 'subscription' && i.user_id === user.id && i.request_key === body.request_key)
    : undefined;
  if (!intent) {
    intent = L.newIntent(ctx, {
      kind: 'subscription', user_id: user.id, tier_id: tier.slug, interval, currency: tier.currency, request_key: body.request_key,
      description: say`Tundo ${tier.name}, ${interval === 'year' ? say`yearly` : say`monthly`}`,
      amount: Math.round((interval === 'year' ? tier.yearly_price : tier.price) * 100),
    });
  }
  return {
    subscription_id: `sub_pending_${intent.id}`, stripe_subscription_id: `sub_${intent.id}`, client_secret: intent.client_secret,
    payment_intent_id: intent.id, amount: intent.amount, currency: intent.currency, publishable_key: L.publishableKey(ctx),
    ...L.customerFields(ctx, user), requires_payment: intent.status !== 'succeeded', tier_id: tier.slug, billing_interval: interval,
    status: intent.status === 'succeeded' ? 'active' : 'requires_payment',
  };
}

module.exports = { TIERS, tierById, current, keep, activate, createIntent };
