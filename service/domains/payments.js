'use strict';
// Payments: the intents the payment sheet confirms (agreement charges, saved
// cards, tips, subscriptions), the hourly check-ins and check-outs and what
// they bill. The payment-service stand-in reports each card payment that went
// through, which is then reflected in what it paid for.

const L = require('../lib/ledger');
const A = require('./_agreements');
const S = require('./_shared');
const Sub = require('./_subscriptions');
const { say } = require('../lib/texts');


function ownIntent(ctx, id, user) {
  const intent = S.mustGet(ctx, 'payment_intents', id, say`Payment`);
  if (intent.user_id !== user.id) throw S.forbidden(ctx, say`This payment is not yours`);
  return intent;
}

// Reflects a succeeded intent once in its agreement, tip or subscription.
function reflect(ctx, intent) {
  if (intent.reflected_at) return;
  intent.reflected_at = ctx.now();
  const agreement = intent.agreement_id ? S.col(ctx, 'agreements').get(intent.agreement_id) : undefined;
  if (intent.kind === 'payment' && agreement) {
    if (agreement.hourly) {
      agreement.hourly.charge_status = 'captured';
      delete agreement.hourly.last_decline_code;
    }
    if (agreement.status === 'pending_payment') {
      agreement.payment = { status: 'authorized', payment_intent_id: intent.id };
      agreement.status = 'scheduled';
      A.settlePaymentAsk(ctx, agreement);
      A.touch(ctx, agreement);
    } else {
      A.finishPaid(ctx, agreement, intent.id);
    }
  } else if (intent.kind === 'setup' && agreement) {
    if (agreement.status === 'pending_payment') {
      agreement.status = 'scheduled';
      A.settlePaymentAsk(ctx, agreement);
    }
    agreement.payment = { ...(agreement.payment || {}), status: agreement.payment && agreement.payment.status === 'paid' ? 'paid' : 'authorized' };
    A.touch(ctx, agreement);
  } else if (intent.kind === 'tip' && agreement) {
    // The card paid the tip and its processing fee; the helper gets the tip.
    const tipCents = Number.isInteger(intent.tip_cents) ? intent.tip_cents : intent.amount;
    A.recordTip(ctx, agreement, tipCents / 100, intent.currency, intent.id, intent.amount);
  } else if (intent.kind === 'subscription') {
    Sub.activate(ctx, intent.user_id, intent.tier_id, intent.interval, intent.id);
  }
  ctx.store.changed();
}

// The payment service calls these once a card confirmation went through.
function registerWithPaymentService(ctx) {
  if (!ctx.payments || typeof ctx.payments.onSucceeded !== 'function') return;
  for (const kind of ['payment', 'setup', 'tip', 'subscription']) {
    ctx.payments.onSucceeded(kind, (intent) => reflect(ctx, intent));
    if (typeof ctx.payments.onDeclined === 'function') ctx.payments.onDeclined(kind, (intent, code) => L.markIntentDeclined(ctx, intent.id, code));
  }
}

function billingView(ctx, agreement) {
  const b = L.billing(ctx, agreement);
  const h = agreement.hourly || {};
  const c = L.comp(agreement);
  const out = {
    id: agreement.id,
    status: agreement.status,
    payment_status: (agreement.payment && agreement.payment.status) || 'unpaid',
    billing_mode: c.billing_mode || (L.isHourly(agreement) ? 'post_completion' : 'upfront'),
    pricing_type: c.pricing_type || 'fixed',
    hourly_rate: b.rules.hourly_rate,
    min_billable_minutes: b.rules.min_billable_minutes,
    rounding_minutes: b.rules.rounding_minutes,
    currency: b.rules.currency,
    sessions: (h.sessions || []).map((s) => ({ ...s })),
    // Work at a price is charged its price with the fees at completion:
    // the figures its poster is shown before that charge.
    fee_breakdown: L.isHourly(agreement) ? b.breakdown : L.feeBreakdown(L.priceCents(ctx, agreement), L.currencyOf(agreement), L.tierOf(ctx, agreement.requester_id)),
    actual_minutes: b.billable,
  };
  if (b.rules.max_billable_hours !== undefined) out.max_billable_hours = b.rules.max_billable_hours;
  if (h.charge_status) out.charge_status = h.charge_status;
  if (h.actual_buyer_charge_cents !== undefined) out.actual_buyer_charge_cents = h.actual_buyer_charge_cents;
  if (h.last_decline_code) out.last_decline_code = h.last_decline_code;
  return out;
}

function quote(ctx, agreement) {
  const b = L.billing(ctx, agreement);
  return {
    billing_mode: L.comp(agreement).billing_mode || 'post_completion',
    elapsed_minutes: b.elapsed,
    billable_minutes: b.billable,
    hourly_rate: b.rules.hourly_rate,
    subtotal_cents: b.breakdown.subtotal_cents,
    fee_breakdown: b.breakdown,
  };
}

// Metres between two points on the earth.
function distance(a, b) {
  const rad = (d) => (d * Math.PI) / 180;
  const dLat = rad(b.lat - a.lat);
  const dLng = rad(b.lng - a.lng);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a.lat)) * Math.cos(rad(b.lat)) * Math.sin(dLng / 2) ** 2;
  return 2 * 6371000 * Math.asin(Math.sqrt(h));
}

function siteOf(ctx, agreement) {
  const task = agreement.task_id ? S.col(ctx, 'tasks').get(agreement.task_id) : undefined;
  const loc = task && task.location;
  return loc && typeof loc.lat === 'number' && typeof loc.lng === 'number' ? { lat: loc.lat, lng: loc.lng } : undefined;
}

const VERIFY_RADIUS_M = 500;

function checkinRecord(ctx, agreement, user, type, body, session) {
  const site = siteOf(ctx, agreement);
  const meters = site ? distance(site, body) : undefined;
  const record = {
    id: ctx.id('chk'), agreement_id: agreement.id, user_id: user.id, type, role: 'helper',
    location: { lat: body.lat, lng: body.lng }, location_verified: meters !== undefined && meters <= VERIFY_RADIUS_M,
    session_id: session.id, created_at: ctx.now(),
  };
  if (meters !== undefined) record.distance_meters = Math.round(meters);
  if (body.photo_url) record.photo_url = body.photo_url;
  if (body.notes) record.notes = body.notes;
  S.col(ctx, 'checkins').set(record.id, record);
  return record;
}

const point = {
  lat: { type: 'number', minimum: -90, maximum: 90 },
  lng: { type: 'number', minimum: -180, maximum: 180 },
  photo_url: { type: 'string', maxLength: 2000 },
  notes: { type: 'string', maxLength: 2000 },
};

module.exports = (ctx) => { registerWithPaymentService(ctx); return [
  {
    method: 'GET', path: '/api/payments/config', auth: false,
    handler: () => ({ enabled: true, publishable_key: L.publishableKey(ctx), stripe_version: '2024-06-20' }),
  },
  {
    method: 'POST', path: '/api/payments/agreement/:agreementId/tip/intent',
    body: { type: 'object', required: ['amount'], properties: { amount: { type: 'number', exclusiveMinimum: 0, maximum: 1000 }, currency: { type: 'string', minLength: 3, maxLength: 3 } } },
    handler: (req) => {
      const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
      A.requesterOnly(ctx, a, req.user);
      if (a.status !== 'completed') throw S.conflict(ctx, say`Tips are for completed agreements`);
      const cents = Math.round(req.body.amount * 100);
      const currency = (req.body.currency || L.currencyOf(a)).toUpperCase();
      const processing = S.roundHalfEven((S.RATES.processing_percent * cents) / 100);
      const intent = L.newIntent(ctx, { kind: 'tip', user_id: req.user.id, agreement_id: a.id, amount: cents + processing, tip_cents: cents, currency });
      return {
        client_secret: intent.client_secret, payment_intent_id: intent.id, amount: cents + processing, subtotal: cents,
        processing_fee: processing, processing_fee_rate: S.RATES.processing_percent / 100, total: cents + processing,
        currency, publishable_key: L.publishableKey(ctx), ...L.customerFields(ctx, req.user),
      };
    },
  },
  {
    method: 'POST', path: '/api/payments/subscription/intent',
    body: { type: 'object', required: ['tier_id', 'interval'], properties: { tier_id: { type: 'string' }, interval: { type: 'string', enum: ['month', 'year'] }, request_key: { type: 'string', maxLength: 100 } } },
    handler: (req) => Sub.createIntent(ctx, req.user, req.body),
  },
  {
    method: 'POST', path: '/api/payments/subscription/confirm',
    body: { type: 'object', required: ['payment_intent_id'], properties: { payment_intent_id: { type: 'string', minLength: 1 } } },
    handler: (req) => {
      const intent = ownIntent(ctx, req.body.payment_intent_id, req.user);
      if (intent.kind !== 'subscription') throw S.invalid(ctx, say`That payment is not for a subscription`);
      const sub = S.col(ctx, 'subscriptions').get(`sub_${req.user.id}`);
      if (intent.status !== 'succeeded' || !sub || sub.payment_intent_id !== intent.id) {
        return { tier_id: intent.tier_id, status: 'incomplete', billing_interval: intent.interval };
      }
      return { subscription_id: sub.id, tier_id: sub.tier_id, status: sub.status, billing_interval: sub.interval, expires_at: sub.renews_at };
    },
  },
  {
    method: 'POST', path: '/api/payments/agreement/:agreementId/setup-intent',
    handler: (req) => {
      const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
      A.requesterOnly(ctx, a, req.user);
      if (['completed', 'cancelled', 'refunded'].includes(a.status)) throw S.conflict(ctx, say`The agreement is ${a.status}`);
      const intent = L.newIntent(ctx, { kind: 'setup', user_id: req.user.id, agreement_id: a.id, amount: 0, currency: L.currencyOf(a) });
      return {
        agreement_id: a.id, client_secret: intent.client_secret, setup_intent_id: intent.id, publishable_key: L.publishableKey(ctx),
        ...L.customerFields(ctx, req.user), currency: intent.currency,
      };
    },
  },
  {
    method: 'POST', path: '/api/payments/agreement/:agreementId/retry-charge',
    handler: (req) => {
      const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
      A.requesterOnly(ctx, a, req.user);
      if (a.payment && a.payment.status === 'paid') return { outcome: 'captured', already_captured: true };
      if (a.status !== 'completion_payment_pending') throw S.conflict(ctx, say`Nothing is waiting to be charged`);
      const cents = L.priceCents(ctx, a);
      const breakdown = S.feeBreakdown(cents, L.currencyOf(a), S.tierOf(ctx, a.requester_id));
      const charge = L.chargeSavedCard(ctx, a, breakdown.total_cents);
      if (charge.outcome === 'succeeded') {
        A.finishPaid(ctx, a, charge.intent.id);
        return { outcome: 'captured', payment_intent_id: charge.intent.id, fee_breakdown: breakdown, already_captured: false };
      }
      ctx.store.changed();
      const out = { outcome: 'requires_action', payment_intent_id: charge.intent.id, fee_breakdown: breakdown, already_captured: false };
      if (charge.decline_code) out.decline_code = charge.decline_code;
      return out;
    },
  },
  {
    method: 'GET', path: '/api/payments/agreement/:agreementId/quote',
    handler: (req) => quote(ctx, A.partyAgreement(ctx, req.params.agreementId, req.user)),
  },
  {
    method: 'POST', path: '/api/checkins/:agreementId/checkin',
    body: { type: 'object', required: ['lat', 'lng'], properties: point },
    handler: (req) => {
      const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
      A.helperOnly(ctx, a, req.user);
      if (!['scheduled', 'in_progress'].includes(a.status)) throw S.conflict(ctx, say`The agreement is ${a.status}`);
      a.hourly = a.hourly || { sessions: [] };
      a.hourly.sessions = a.hourly.sessions || [];
      if (a.hourly.sessions.some((s) => !s.checked_out_at)) throw S.conflict(ctx, say`You are already checked in`);
      const session = { id: ctx.id('ses'), checked_in_at: ctx.now() };
      const record = checkinRecord(ctx, a, req.user, 'checkin', req.body, session);
      session.checked_in_verified = record.location_verified;
      a.hourly.sessions.push(session);
      if (a.status === 'scheduled') {
        a.status = 'in_progress';
        const task = a.task_id ? S.col(ctx, 'tasks').get(a.task_id) : undefined;
        if (task) task.status = 'in_progress';
      }
      A.tell(ctx, a.requester_id, 'agreement_updated', say`Helper checked in`, say`${S.displayName(req.user)} started the work.`, a);
      A.touch(ctx, a);
      const out = {
        checkin_id: record.id, session_id: session.id, location_verified: record.location_verified,
        checked_in_at: session.checked_in_at, agreement: billingView(ctx, a),
      };
      if (record.distance_meters !== undefined) out.distance_meters = record.distance_meters;
      return out;
    },
  },
  {
    method: 'POST', path: '/api/checkins/:agreementId/checkout',
    body: { type: 'object', required: ['lat', 'lng'], properties: { ...point, final: { type: 'boolean' } } },
    handler: (req) => {
      const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
      A.helperOnly(ctx, a, req.user);
      const session = ((a.hourly && a.hourly.sessions) || []).find((s) => !s.checked_out_at);
      if (!session) throw S.conflict(ctx, say`You are not checked in`);
      session.checked_out_at = ctx.now();
      session.duration_minutes = L.minutesBetween(session.checked_in_at, session.checked_out_at);
      const record = checkinRecord(ctx, a, req.user, 'checkout', req.body, session);
      record.duration_minutes = session.duration_minutes;
      record.final = req.body.final === true;
      const out = {
        checkout_id: record.id, session_id: session.id, duration_minutes: session.duration_minutes,
        checked_out_at: session.checked_out_at, final: record.final,
      };
      if (record.final && L.isHourly(a)) {
        const b = L.billing(ctx, a);
        a.hourly.actual_buyer_charge_cents = b.breakdown.total_cents;
        const charge = L.chargeSavedCard(ctx, a, b.breakdown.total_cents);
        const outcome = { billable_minutes: b.billable, payment_intent_id: charge.intent.id, breakdown: b.breakdown };
        if (charge.outcome === 'succeeded') {
          a.hourly.charge_status = 'captured';
          A.finishPaid(ctx, a, charge.intent.id);
          outcome.outcome = 'captured';
        } else {
          a.hourly.charge_status = 'requires_action';
          a.status = 'completion_payment_pending';
          outcome.outcome = 'requires_action';
          if (charge.decline_code) outcome.decline_code = charge.decline_code;
          A.tell(ctx, a.requester_id, 'payment_required', say`Payment needed`, say`Confirm the payment for the finished work.`, a);
        }
        out.charge = outcome;
      }
      A.touch(ctx, a);
      out.agreement = billingView(ctx, a);
      return out;
    },
  },
  {
    method: 'GET', path: '/api/checkins/:agreementId/quote',
    handler: (req) => quote(ctx, A.partyAgreement(ctx, req.params.agreementId, req.user)),
  },
  {
    method: 'GET', path: '/api/agreements/:agreementId/billing-view',
    handler: (req) => ({ agreement: billingView(ctx, A.partyAgreement(ctx, req.params.agreementId, req.user)) }),
  },
]; };
