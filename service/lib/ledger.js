'use strict';
// The ledger: every movement of money the stand-in records, in one place.
// The rates and fees, what an agreement costs, payment intents and
// off-session charges, and the receipts and wallet entries of payments,
// earnings, tips, cancellation fees, disputes' holds and refunds, paid
// invoices, referral rewards, subscriptions, bought credits and payouts. It writes money
// records only: telling people what happened is its callers' part.

const { randomToken } = require('./security');
const { say } = require('./texts');

const col = (ctx, name) => ctx.store.collection(name);
const all = (ctx, name) => [...col(ctx, name).values()];

// ---- rates and fees ----------------------------------------------------------

// Rounds halves to the even cent, as the app's own arithmetic does.
function roundHalfEven(x) {
  const floor = Math.floor(x);
  const diff = x - floor;
  if (Math.abs(diff - 0.5) < 1e-9) return floor % 2 === 0 ? floor : floor + 1;
  return Math.round(x);
}

const RATES = Object.freeze({
  platform_percent: 10,
  guarantee_percent: 2,
  community_fund_percent: 1,
  processing_percent: 2.9,
  tax_percent: 13,
});

// A Plus subscription lowers the buyer's platform fee, Pro lowers it most.
const PLATFORM_PERCENT_BY_TIER = Object.freeze({ plus: 7.5, pro: 5 });

// The rates a buyer of `tier` pays.
function ratesFor(tier) {
  const platform = PLATFORM_PERCENT_BY_TIER[tier];
  return platform === undefined ? RATES : Object.freeze({ ...RATES, platform_percent: platform });
}

function feeBreakdown(subtotalCents, currency = 'CAD', tier = 'base', rates = ratesFor(tier)) {
  const zero = subtotalCents < 1;
  const fee = (key) => (zero ? 0 : roundHalfEven(((rates[key] || 0) * subtotalCents) / 100));
  const platform = fee('platform_percent');
  const guarantee = fee('guarantee_percent');
  const community = fee('community_fund_percent');
  const processing = fee('processing_percent');
  const preTax = zero ? 0 : subtotalCents + platform + guarantee + community + processing;
  const tax = zero ? 0 : roundHalfEven(((rates.tax_percent || 0) * preTax) / 100);
  return {
    subtotal_cents: zero ? 0 : subtotalCents,
    platform_fee_cents: platform,
    guarantee_fee_cents: guarantee,
    community_fund_cents: community,
    processing_fee_cents: processing,
    tax_cents: tax,
    total_cents: preTax + tax,
    currency,
    rates: { ...rates },
    buyer_subscription_tier: tier,
    fee_model_version: 'v2',
  };
}

// The subscription tier of a user, "base" without one.
function tierOf(ctx, userId) {
  const sub = col(ctx, 'subscriptions').get(`sub_${userId}`);
  return sub && (sub.status === 'active' || sub.status === 'cancelling') ? sub.tier_id : 'base';
}

// The cancellation fee the payment settings announce and a late cancel by the
// poster costs: a share of the price when the first chosen time is near.
const CANCELLATION_FEE = Object.freeze({
  enabled: true,
  percent: 10,
  window_hours: 24,
  details: say`Cancelling within 24 hours of the start costs 10% of the price.`,
});

// ---- wallet entries ------------------------------------------------------------

// Card payments and their refunds are recorded beside the wallet but move
// the card's money, not the wallet's balance.
const CARD_ENTRY_TYPES = new Set(['payment', 'refund']);
const movesWallet = (entry) => !CARD_ENTRY_TYPES.has(entry.type);

// Wallet money not yet free to pay out: pending entries, and earnings held
// while their job is disputed.
const HELD_STATUSES = new Set(['pending', 'disputed']);
const isHeld = (entry) => HELD_STATUSES.has(entry.status);

// What a helper is paid: a job's earning, a tip, a paid direct invoice and
// the fee of a booking the poster cancelled late.
const INCOME_TYPES = new Set(['earning', 'tip', 'direct_invoice_earnings', 'cancellation_fee']);
const isIncome = (entry) => INCOME_TYPES.has(entry.type);

// Money a helper has earned and keeps: released income, not an earning held
// by a dispute or taken back by a refund.
const isEarned = (entry) => isIncome(entry) && entry.status === 'completed';

// Income for work done: a job's earning or a paid invoice (not a tip, and not
// the fee of a booking that never took place).
const isJobIncome = (entry) => entry.type === 'earning' || entry.type === 'direct_invoice_earnings';

// The category an income entry counts under in the earnings breakdowns: the
// category of its task, or the invoices of work outside the marketplace.
function incomeCategory(ctx, entry) {
  if (entry.type === 'direct_invoice_earnings') return say`Direct invoices`;
  const agreement = entry.related_agreement_id && col(ctx, 'agreements').get(entry.related_agreement_id);
  const task = agreement && agreement.task_id && col(ctx, 'tasks').get(agreement.task_id);
  return (task && task.category) || 'other';
}

// Adds an entry to a user's wallet ledger and returns it.
function entry(ctx, userId, fields) {
  const id = ctx.id('txn');
  const currency = fields.currency || 'CAD';
  const mine = all(ctx, 'transactions').filter((t) => t.user_id === userId && t.currency === currency);
  const last = mine.sort((a, b) => (b.seq || 0) - (a.seq || 0))[0];
  const balance = Math.round(((last ? last.balance_after : 0) + (movesWallet(fields) ? fields.amount : 0)) * 100) / 100;
  const seq = (last ? last.seq || 0 : 0) + 1;
  const record = { id, user_id: userId, status: 'completed', ...fields, currency, balance_after: balance, seq, created_at: ctx.now() };
  col(ctx, 'transactions').set(id, record);
  return record;
}

// The free balance the wallet shows: wallet money that is not held. Card
// payments and their refunds never passed through the wallet.
function availableBalance(ctx, userId, currency) {
  const cents = all(ctx, 'transactions').filter((t) => t.user_id === userId && t.currency === currency && movesWallet(t) && !isHeld(t))
    .reduce((sum, t) => sum + Math.round(t.amount * 100), 0);
  return cents / 100;
}

// ---- receipts ------------------------------------------------------------------

let counter = 0;

// `label` names the first line where it is not the task (a tip's receipt is
// titled by its task and lists the tip).
function issueReceipt(ctx, { kind, user_id, other_user_id, agreement, title, label, amount_cents, subtotal_cents, fees_cents, currency, reference }) {
  const id = ctx.id('rcpt');
  counter += 1;
  const year = new Date().getUTCFullYear();
  const subtotal = subtotal_cents !== undefined ? subtotal_cents : amount_cents;
  const fees = fees_cents !== undefined ? fees_cents : 0;
  const receipt = {
    id, receipt_number: `TN-${year}-${String(col(ctx, 'receipts').size + counter).padStart(6, '0')}`, kind, user_id,
    other_user_id, agreement_id: agreement && agreement.id, task_id: agreement && agreement.task_id, task_title_snapshot: title,
    amount_cents, currency: currency || 'CAD', subtotal_cents: subtotal, fees_cents: fees, total_cents: kind === 'earning' ? amount_cents : subtotal + fees,
    line_items: [{ label: label || title || kind, amount_cents: subtotal }, ...(fees ? [{ label: kind === 'earning' ? say`Service fee` : say`Fees and tax`, amount_cents: kind === 'earning' ? -fees : fees }] : [])],
    payment_method: 'card', stripe_reference: reference, issued_at: ctx.now(), voided: false,
  };
  col(ctx, 'receipts').set(id, receipt);
  ctx.store.changed();
  return receipt;
}

// ---- what an agreement costs -----------------------------------------------------

const comp = (agreement) => (agreement.terms && agreement.terms.comp) || {};
const currencyOf = (agreement) => comp(agreement).currency || 'CAD';
const isHourly = (agreement) => comp(agreement).pricing_type === 'hourly';

// The title an agreement's money records carry.
function titleOf(ctx, agreement) {
  const task = agreement.task_id ? col(ctx, 'tasks').get(agreement.task_id) : undefined;
  return (task && task.title) || agreement.task_title || say`Task`;
}

// The hourly rules of an agreement: the helper's rounding and minimum, the
// hours cap and the spending cap.
function hourlyRules(ctx, agreement) {
  const c = comp(agreement);
  const profile = col(ctx, 'helper_profiles').get(agreement.helper_id) || {};
  const billing = { min_billable_minutes: profile.billing_min_billable_minutes, rounding_minutes: profile.billing_rounding_minutes };
  const h = agreement.hourly || {};
  const rate = Number(h.hourly_rate || c.amount || profile.hourly_rate || 0);
  // A cap set as a spend alone caps the hours it buys: the billing view says
  // so, and the app's running estimate stops where the charge does.
  const spendHours = typeof c.max_spend === 'number' && rate > 0 ? c.max_spend / rate : undefined;
  return {
    hourly_rate: rate,
    min_billable_minutes: Number.isInteger(h.min_billable_minutes) ? h.min_billable_minutes : Number.isInteger(billing.min_billable_minutes) ? billing.min_billable_minutes : 60,
    rounding_minutes: Number.isInteger(h.rounding_minutes) ? h.rounding_minutes : Number.isInteger(billing.rounding_minutes) ? billing.rounding_minutes : 15,
    max_billable_hours: typeof c.max_billable_hours === 'number' ? c.max_billable_hours : spendHours,
    max_spend: typeof c.max_spend === 'number' ? c.max_spend : undefined,
    currency: c.currency || 'CAD',
  };
}

function billableMinutes(raw, rounding, minimum, cap) {
  let result;
  if (raw <= 0) result = minimum < 0 ? 0 : minimum;
  else {
    const step = rounding >= 1 ? rounding : 1;
    result = Math.max(Math.ceil(raw / step) * step, minimum);
  }
  if (cap !== undefined && cap > 0 && cap < result) result = cap;
  return result;
}

const minutesBetween = (from, to) => Math.max(0, Math.floor((Date.parse(to) - Date.parse(from)) / 60000));

// What the hourly work so far bills, open session included.
function billing(ctx, agreement, now = ctx.now()) {
  const r = hourlyRules(ctx, agreement);
  const sessions = (agreement.hourly && agreement.hourly.sessions) || [];
  const elapsed = sessions.reduce((sum, s) => sum + (s.checked_out_at ? s.duration_minutes || 0 : minutesBetween(s.checked_in_at, now)), 0);
  const cap = r.max_billable_hours !== undefined ? Math.trunc(r.max_billable_hours * 60) : undefined;
  const billable = billableMinutes(elapsed, r.rounding_minutes, r.min_billable_minutes, cap);
  let subtotal = roundHalfEven((billable / 60) * r.hourly_rate * 100);
  if (r.max_spend !== undefined) subtotal = Math.min(subtotal, Math.round(r.max_spend * 100));
  const breakdown = feeBreakdown(subtotal, r.currency, tierOf(ctx, agreement.requester_id));
  return { rules: r, elapsed, billable, breakdown };
}

// The price in cents that the requester owes on completion (fixed price plus
// approved extensions and expenses billed to the client).
function priceCents(ctx, agreement) {
  if (isHourly(agreement)) return billing(ctx, agreement).breakdown.subtotal_cents;
  const base = Math.round((Number(comp(agreement).amount) || 0) * 100);
  const extensions = (agreement.extensions || [])
    .filter((e) => e.status === 'approved')
    .reduce((sum, e) => sum + Math.round((Number(e.added_amount) || 0) * 100), 0);
  const expenses = all(ctx, 'expenses')
    .filter((e) => e.agreement_id === agreement.id && e.bill_to_client && e.approval_status === 'approved')
    .reduce((sum, e) => sum + Math.round((Number(e.amount) || 0) * 100), 0);
  return base + extensions + expenses;
}

// What the requester's card is charged: the price with the fees, as the
// receipt of a paid job states it.
function chargeCents(ctx, agreement) {
  return feeBreakdown(priceCents(ctx, agreement), currencyOf(agreement), tierOf(ctx, agreement.requester_id)).total_cents;
}

// ---- payment intents and charges ---------------------------------------------------

function publishableKey(ctx) {
  return (ctx.payments && ctx.payments.publishableKey) || 'pk_test_tundo_local';
}

// What an intent pays for, as the payment sheet shows it under the amount.
function describe(ctx, { kind, agreement_id }) {
  const agreement = agreement_id ? col(ctx, 'agreements').get(agreement_id) : undefined;
  const task = agreement && agreement.task_id ? col(ctx, 'tasks').get(agreement.task_id) : undefined;
  const title = (task && task.title) || (agreement && (agreement.task_title || agreement.title)) || null;
  if (!title) return null;
  if (kind === 'tip') return say`Tip for “${title}”`;
  if (kind === 'setup') return say`Card on file for “${title}”`;
  return title;
}

// An intent of the payment service; `amount` is in cents. The extra fields
// say what it pays for.
function newIntent(ctx, fields) {
  const { kind, user_id, amount = 0, currency = 'CAD', description = describe(ctx, fields), ...extra } = fields;
  let intent;
  if (ctx.payments && typeof ctx.payments.createIntent === 'function') {
    intent = ctx.payments.createIntent({ kind, ref_id: extra.agreement_id || extra.tier_id || null, user_id, amount_cents: amount, currency, description, metadata: {} });
  } else {
    const id = ctx.id(kind === 'setup' ? 'seti' : 'pi');
    intent = { id, kind, user_id, status: 'requires_payment_method', client_secret: `${id}_secret_${randomToken(16)}`, created_at: ctx.now() };
    col(ctx, 'payment_intents').set(id, intent);
  }
  Object.assign(intent, extra, { amount, amount_cents: amount, currency, description });
  ctx.store.changed();
  return intent;
}

// The customer of the payment service that a payment sheet works for, and a
// key that lets the sheet list that customer's saved cards.
function customerFields(ctx, user) {
  const out = { customer_id: `cus_${user.id}` };
  if (ctx.payments && typeof ctx.payments.createEphemeralKey === 'function') out.ephemeral_key = ctx.payments.createEphemeralKey(user.id);
  return out;
}

// The requester's default card, which the payment waiting for them is put
// on so that the payment sheet can offer it.
function defaultCard(ctx, userId) {
  const cards = all(ctx, 'payment_methods').filter((m) => m.user_id === userId && m.type === 'card' && m.chargeable !== false);
  return cards.find((m) => m.is_default) || cards[0];
}

// The card the requester authorised for this agreement (a succeeded set-up
// intent of theirs for it) can be charged off-session; one authorised for
// another agreement was not given for this one.
function hasSavedCard(ctx, agreement) {
  return all(ctx, 'payment_intents').some((i) => i.kind === 'setup' && i.user_id === agreement.requester_id &&
    i.agreement_id === agreement.id && i.status === 'succeeded');
}

// Charges the requester's saved card off-session; without one the charge
// waits for the payer in the payment sheet.
function chargeSavedCard(ctx, agreement, cents) {
  const open = all(ctx, 'payment_intents').find((i) => i.kind === 'payment' && i.agreement_id === agreement.id && i.status !== 'succeeded');
  const intent = open || newIntent(ctx, { kind: 'payment', user_id: agreement.requester_id, agreement_id: agreement.id, amount: cents, currency: currencyOf(agreement) });
  intent.amount = cents;
  intent.amount_cents = cents;
  if (hasSavedCard(ctx, agreement)) {
    intent.status = 'succeeded';
    intent.succeeded_at = ctx.now();
    return { outcome: 'succeeded', intent };
  }
  const card = intent.payment_method ? undefined : defaultCard(ctx, agreement.requester_id);
  if (card) intent.payment_method = card.id;
  const declined = agreement.hourly && agreement.hourly.last_decline_code;
  return { outcome: 'requires_action', intent, decline_code: declined || undefined };
}

// A payment held for an agreement that will not take place goes back.
function releaseAuthorisation(ctx, agreement) {
  if (agreement.payment && agreement.payment.status === 'authorized') agreement.payment.status = 'released';
}

// A declined card: the intent keeps the decline code, and an hourly
// agreement's charge reads as declined with it until it is paid.
function markIntentDeclined(ctx, intentId, declineCode = 'card_declined') {
  const intent = col(ctx, 'payment_intents').get(intentId);
  if (!intent) return false;
  intent.last_decline_code = declineCode;
  const agreement = intent.agreement_id ? col(ctx, 'agreements').get(intent.agreement_id) : undefined;
  if (agreement && intent.kind === 'payment' && isHourly(agreement) && !(agreement.payment && agreement.payment.status === 'paid')) {
    agreement.hourly = agreement.hourly || { sessions: [] };
    agreement.hourly.last_decline_code = declineCode;
    agreement.hourly.charge_status = 'declined';
  }
  ctx.store.changed();
  return true;
}

// ---- movements -----------------------------------------------------------------------

// A paid job of `cents`: the requester's payment (the price with every fee
// on top) and the helper's earning (the whole price), each with its receipt.
// A job without a price moves no money.
function payForJob(ctx, agreement, { cents, reference }) {
  if (cents <= 0) return;
  const currency = currencyOf(agreement);
  const breakdown = feeBreakdown(cents, currency, tierOf(ctx, agreement.requester_id));
  const payout = cents;
  const title = titleOf(ctx, agreement);
  const buyer = issueReceipt(ctx, {
    kind: 'payment', user_id: agreement.requester_id, other_user_id: agreement.helper_id, agreement, title,
    amount_cents: breakdown.total_cents, subtotal_cents: cents, fees_cents: breakdown.total_cents - cents, currency,
    reference,
  });
  const earned = issueReceipt(ctx, {
    kind: 'earning', user_id: agreement.helper_id, other_user_id: agreement.requester_id, agreement, title,
    amount_cents: payout, subtotal_cents: cents, fees_cents: 0, currency,
    reference,
  });
  entry(ctx, agreement.requester_id, {
    type: 'payment', description: say`Payment for ${title}`, amount: -breakdown.total_cents / 100, currency,
    related_task_id: agreement.task_id, related_task_title: title, related_agreement_id: agreement.id,
    other_user_id: agreement.helper_id, receipt_id: buyer.id,
  });
  entry(ctx, agreement.helper_id, {
    type: 'earning', description: say`Earnings for ${title}`, amount: payout / 100, currency,
    related_task_id: agreement.task_id, related_task_title: title, related_agreement_id: agreement.id,
    other_user_id: agreement.requester_id, receipt_id: earned.id,
  });
}

// Takes a late cancel's fee from the held payment and gives the rest back:
// the poster's charge and the helper's earning, each with its receipt.
function chargeCancellationFee(ctx, agreement, cents) {
  const currency = currencyOf(agreement);
  const title = titleOf(ctx, agreement);
  const pay = agreement.payment || {};
  const intent = pay.payment_intent_id && col(ctx, 'payment_intents').get(pay.payment_intent_id);
  const held = intent && Number.isInteger(intent.amount_cents) && intent.amount_cents > 0 ? intent.amount_cents : chargeCents(ctx, agreement);
  agreement.payment = {
    ...pay, status: 'partially_refunded', cancellation_fee_cents: cents, refunded_cents: Math.max(0, held - cents), refunded_at: ctx.now(),
  };
  const related = { related_task_id: agreement.task_id, related_task_title: title, related_agreement_id: agreement.id };
  const receipt = (kind, userId, otherId) => {
    const r = issueReceipt(ctx, {
      kind, user_id: userId, other_user_id: otherId, agreement, title, amount_cents: cents, subtotal_cents: cents, fees_cents: 0, currency,
      reference: pay.payment_intent_id,
    });
    r.line_items = [{ label: say`Cancellation fee`, amount_cents: cents }];
    return r;
  };
  const paid = receipt('payment', agreement.requester_id, agreement.helper_id);
  const earned = receipt('earning', agreement.helper_id, agreement.requester_id);
  entry(ctx, agreement.requester_id, {
    type: 'payment', description: say`Cancellation fee for ${title}`, amount: -cents / 100, currency, ...related,
    other_user_id: agreement.helper_id, receipt_id: paid.id,
  });
  entry(ctx, agreement.helper_id, {
    type: 'cancellation_fee', description: say`Cancellation fee for ${title}`, amount: cents / 100, currency, ...related,
    other_user_id: agreement.requester_id, receipt_id: earned.id,
  });
  return { amount: cents / 100, currency };
}

// The helper's earning of a paid agreement and the buyer's charge.
const entryOf = (ctx, userId, type, agreement) => all(ctx, 'transactions')
  .find((t) => t.user_id === userId && t.type === type && t.related_agreement_id === agreement.id);

// An open dispute holds the helper's earning: it stays in the wallet as
// pending and cannot be paid out until the dispute closes.
function holdEarning(ctx, agreement) {
  const earning = entryOf(ctx, agreement.helper_id, 'earning', agreement);
  if (earning && earning.status === 'completed') earning.status = 'disputed';
}

// A dispute that ends in a refund gives the buyer back what the card was
// charged and takes the held earning back from the helper; any other end
// releases the earning.
function settleDispute(ctx, agreement, refunded) {
  const earning = entryOf(ctx, agreement.helper_id, 'earning', agreement);
  if (!refunded) {
    if (earning && earning.status === 'disputed') earning.status = 'completed';
    return;
  }
  const currency = currencyOf(agreement);
  const title = titleOf(ctx, agreement);
  const related = { related_task_id: agreement.task_id, related_task_title: title, related_agreement_id: agreement.id };
  const charge = entryOf(ctx, agreement.requester_id, 'payment', agreement);
  const back = charge ? Math.round(-charge.amount * 100) : chargeCents(ctx, agreement);
  // The refund receipt parts the amount as the payment's receipt did.
  const paid = charge && charge.receipt_id && col(ctx, 'receipts').get(charge.receipt_id);
  const subtotal = paid ? paid.subtotal_cents : Math.min(back, priceCents(ctx, agreement));
  const receipt = issueReceipt(ctx, {
    kind: 'refund', user_id: agreement.requester_id, other_user_id: agreement.helper_id, agreement, title,
    amount_cents: back, subtotal_cents: subtotal, fees_cents: back - subtotal, currency,
    reference: (paid && paid.stripe_reference) || (agreement.payment && agreement.payment.payment_intent_id),
  });
  entry(ctx, agreement.requester_id, {
    type: 'refund', description: say`Refund for ${title}`, amount: back / 100, currency, ...related,
    other_user_id: agreement.helper_id, receipt_id: receipt.id,
  });
  if (!earning || earning.status === 'refunded') return;
  earning.status = 'refunded';
  const earned = earning.receipt_id && col(ctx, 'receipts').get(earning.receipt_id);
  if (earned) Object.assign(earned, { voided: true, void_reason: say`Refunded to the buyer` });
  entry(ctx, agreement.helper_id, {
    type: 'chargeback', description: say`Refund for ${title}`, amount: -earning.amount, currency: earning.currency, ...related,
    other_user_id: agreement.requester_id,
  });
}

// Records a paid tip once per payment and credits the helper with the tip;
// returns the tip, or nothing when this payment was recorded already.
// `chargedCents` is what the payer's card paid, the processing fee on top of
// the tip included: the fee is the payer's cost, on their receipt, never the
// helper's money.
function recordTip(ctx, agreement, amount, currency, reference, chargedCents) {
  const tips = col(ctx, 'tips');
  if ([...tips.values()].some((t) => t.reference === reference)) return undefined;
  const tip = { id: ctx.id('tip'), agreement_id: agreement.id, from_user_id: agreement.requester_id, to_user_id: agreement.helper_id, amount, currency: currency || 'CAD', reference, created_at: ctx.now() };
  tips.set(tip.id, tip);
  const prior = agreement.tip ? Number(agreement.tip.amount) || 0 : 0;
  agreement.tip = { amount: Math.round((prior + amount) * 100) / 100, currency: tip.currency };
  entry(ctx, agreement.helper_id, { type: 'tip', description: say`Tip received`, amount, currency: tip.currency, related_agreement_id: agreement.id, related_task_id: agreement.task_id, other_user_id: agreement.requester_id });
  const tipCents = Math.round(amount * 100);
  const charged = Number.isInteger(chargedCents) && chargedCents > tipCents ? chargedCents : tipCents;
  // Titled by the job it thanks, as the payer's other receipts for it are.
  const title = titleOf(ctx, agreement);
  const receipt = issueReceipt(ctx, {
    kind: 'tip', user_id: agreement.requester_id, other_user_id: agreement.helper_id, agreement, title, label: say`Tip`,
    amount_cents: charged, subtotal_cents: tipCents, fees_cents: charged - tipCents, currency: tip.currency, reference,
  });
  // The payer's card paid it: their transactions show it beside the job's own payment.
  entry(ctx, agreement.requester_id, {
    type: 'payment', description: say`Tip for ${title}`, amount: -charged / 100, currency: tip.currency,
    related_task_id: agreement.task_id, related_task_title: title, related_agreement_id: agreement.id,
    other_user_id: agreement.helper_id, receipt_id: receipt.id,
  });
  return tip;
}

// A paid direct invoice, booked once: the helper's earning (the amount less
// the platform fee) and, when the payer is known, their payment, each with
// its receipt.
function bookInvoice(ctx, inv) {
  if (inv.earning_transaction_id) return;
  const earned = issueReceipt(ctx, {
    kind: 'earning', user_id: inv.helper_id, other_user_id: inv.payer_id, title: inv.description,
    amount_cents: inv.helper_payout_cents, subtotal_cents: inv.amount_cents, fees_cents: inv.platform_fee_cents, currency: inv.currency,
    reference: inv.payment_intent_id,
  });
  earned.invoice_id = inv.id;
  const earning = entry(ctx, inv.helper_id, {
    type: 'direct_invoice_earnings', description: say`Invoice paid: ${inv.description}`, amount: inv.helper_payout_cents / 100,
    currency: inv.currency, related_invoice_id: inv.id, other_user_id: inv.payer_id, receipt_id: earned.id,
  });
  if (inv.payer_id) {
    const paid = issueReceipt(ctx, {
      kind: 'payment', user_id: inv.payer_id, other_user_id: inv.helper_id, title: inv.description,
      amount_cents: inv.amount_cents, subtotal_cents: inv.amount_cents, fees_cents: 0, currency: inv.currency, reference: inv.payment_intent_id,
    });
    paid.invoice_id = inv.id;
    entry(ctx, inv.payer_id, {
      type: 'payment', description: say`Invoice: ${inv.description}`, amount: -inv.amount_cents / 100, currency: inv.currency,
      related_invoice_id: inv.id, other_user_id: inv.helper_id, receipt_id: paid.id,
    });
  }
  inv.earning_transaction_id = earning.id;
  inv.accounted_at = ctx.now();
  ctx.store.changed();
}

// A referrer's reward for a neighbour's first job, into their wallet.
function creditReferralReward(ctx, userId, { description, amount, currency }) {
  return entry(ctx, userId, { type: 'referral_reward', description, amount, currency });
}

// A paid subscription period: the subscriber's receipt.
function recordSubscriptionPayment(ctx, { userId, title, currency, cents, reference }) {
  return issueReceipt(ctx, { kind: 'subscription', user_id: userId, title, currency, amount_cents: cents, reference });
}

// Credits bought by card go onto the buyer's credit balance.
function addPurchasedCredits(ctx, intent) {
  const user = col(ctx, 'users').get(String(intent.user_id));
  if (!user) return;
  user.credits_balance = (user.credits_balance || 0) + Number((intent.metadata && intent.metadata.credits) || 0);
  ctx.store.changed();
}

// A payout leaves the wallet at once; cancelled, it comes back.
function requestPayout(ctx, userId, { amount, currency, payoutMethodId }) {
  const payout = { id: ctx.id('po'), user_id: userId, amount: Math.round(amount * 100) / 100, currency, status: 'pending', payout_method_id: payoutMethodId, created_at: ctx.now() };
  col(ctx, 'payouts').set(payout.id, payout);
  payout.transaction_id = entry(ctx, userId, { type: 'payout', description: say`Payout requested`, amount: -payout.amount, currency }).id;
  return payout;
}

function cancelPayout(ctx, payout) {
  payout.status = 'cancelled';
  entry(ctx, payout.user_id, { type: 'payout_reversal', description: say`Payout cancelled`, amount: payout.amount, currency: payout.currency });
}

module.exports = {
  roundHalfEven, RATES, PLATFORM_PERCENT_BY_TIER, ratesFor, feeBreakdown, tierOf, CANCELLATION_FEE,
  movesWallet, isHeld, isIncome, isEarned, isJobIncome, incomeCategory, availableBalance,
  comp, currencyOf, isHourly, hourlyRules, billableMinutes, minutesBetween, billing, priceCents, chargeCents,
  publishableKey, newIntent, customerFields, chargeSavedCard, releaseAuthorisation, markIntentDeclined,
  payForJob, chargeCancellationFee, holdEarning, settleDispute, recordTip, bookInvoice, creditReferralReward,
  recordSubscriptionPayment, addPurchasedCredits, requestPayout, cancelPayout,
};
