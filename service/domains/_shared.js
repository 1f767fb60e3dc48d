'use strict';
// Small helpers the money, people and community modules share: record look-ups
// with the access answers, what others may see of a user, paging and numbers.

const crypto = require('crypto');

const col = (ctx, name) => ctx.store.collection(name);
const all = (ctx, name) => [...col(ctx, name).values()];

function mustGet(ctx, name, id, what) {
  const record = id ? col(ctx, name).get(id) : undefined;
  if (!record) throw ctx.fail(404, 'not_found', `${what} not found`);
  return record;
}

const forbidden = (ctx, message) => ctx.fail(403, 'forbidden', message || 'You may not do that');
const invalid = (ctx, message) => ctx.fail(422, 'validation_error', message);

// The names of a pay's amounts in what people are told.
const COMP_NAMES = { amount: 'The amount', max_spend: 'The maximum spend', max_billable_hours: 'The billable hours', estimated_hours: 'The estimated hours' };

// The hourly rate a helper sets, at sign-up, on the profile or with the
// skills: one rule everywhere, so a rate kept by one form is kept by the others.
const MAX_HOURLY_RATE = 10000;
const HOURLY_RATE_RULE = 'The hourly rate must be more than 0 and at most 10,000';
function checkHourlyRate(ctx, rate) {
  if (typeof rate === 'number' && !(rate > 0 && rate <= MAX_HOURLY_RATE)) throw invalid(ctx, HOURLY_RATE_RULE);
}
const conflict = (ctx, message) => ctx.fail(409, 'conflict', message);

function isModerator(user) {
  if (!user) return false;
  const roles = Array.isArray(user.roles) ? user.roles : [];
  return user.role === 'moderator' || user.role === 'admin' || user.is_admin === true ||
    user.can_moderate_community === true || roles.includes('moderator') || roles.includes('admin');
}

function requireModerator(ctx, user) {
  if (!isModerator(user)) throw forbidden(ctx, 'Only moderators may do that');
}

// Who posted a task.
const posterOf = (task) => (task ? task.poster_id || task.posted_by || task.requester_id || task.user_id : undefined);

const userById = (ctx, id) => (id ? col(ctx, 'users').get(id) : undefined);

function mustUser(ctx, id) {
  const user = userById(ctx, id);
  if (!user) throw ctx.fail(404, 'not_found', 'User not found');
  return user;
}

function displayName(user) {
  if (!user) return 'Neighbour';
  if (user.display_name) return user.display_name;
  const full = [user.first_name, user.last_name].filter(Boolean).join(' ');
  return full || user.username || 'Neighbour';
}

// The card of a user as other people see it.
function card(ctx, id) {
  const user = userById(ctx, id);
  if (!user) return { id, display_name: 'Former member' };
  const out = { id: user.id, display_name: displayName(user) };
  if (user.username) out.username = user.username;
  if (user.photo_url) out.photo_url = user.photo_url;
  return out;
}

function publicUser(ctx, user) {
  if (!user) return undefined;
  return typeof ctx.publicUser === 'function' ? ctx.publicUser(user) : card(ctx, user.id);
}

function isHelper(user) {
  return !!user && (user.is_helper === true || user.role === 'helper' || user.role === 'both' ||
    (Array.isArray(user.roles) && user.roles.includes('helper')));
}

// A whole number from a query or body value, bounded.
function intOf(value, fallback, min = -Infinity, max = Infinity) {
  const n = typeof value === 'number' ? value : Number.parseInt(value, 10);
  if (!Number.isFinite(n)) return fallback;
  return Math.min(max, Math.max(min, Math.trunc(n)));
}

// A money amount sent as a number or as text ("25.00").
function amountOf(value) {
  if (typeof value === 'number') return Number.isFinite(value) ? value : NaN;
  if (typeof value === 'string' && /^\s*-?\d+(\.\d+)?\s*$/.test(value)) return Number(value);
  return NaN;
}

const limitOf = (query, fallback = 20, max = 100) => intOf(query && query.limit, fallback, 1, max);

function page(list, query, fallback = 20) {
  const limit = limitOf(query, fallback);
  const offset = intOf(query && query.offset, 0, 0);
  return list.slice(offset, offset + limit);
}

const newestFirst = (a, b) => String(b.created_at || '').localeCompare(String(a.created_at || ''));

function randomToken(bytes = 18) {
  return crypto.randomBytes(bytes).toString('base64url');
}

function text(value, max = 5000) {
  return typeof value === 'string' ? value.trim().slice(0, max) : '';
}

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

function notify(ctx, userId, note) {
  if (!userId || typeof ctx.notify !== 'function') return;
  try {
    ctx.notify(userId, note);
  } catch {
    // A failed notice never undoes the change that caused it.
  }
}

function emitToUser(ctx, userId, event, payload) {
  if (userId && typeof ctx.emitToUser === 'function') ctx.emitToUser(userId, event, payload);
}

function emitToRoom(ctx, room, event, payload) {
  if (typeof ctx.emitToRoom === 'function') ctx.emitToRoom(room, event, payload);
}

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

// The category an income entry counts under in the earnings breakdowns: the
// category of its task, or the invoices of work outside the marketplace.
function incomeCategory(ctx, entry) {
  if (entry.type === 'direct_invoice_earnings') return 'Direct invoices';
  const agreement = entry.related_agreement_id && col(ctx, 'agreements').get(entry.related_agreement_id);
  const task = agreement && agreement.task_id && col(ctx, 'tasks').get(agreement.task_id);
  return (task && task.category) || 'other';
}

// Income for work done: a job's earning or a paid invoice (not a tip, and not
// the fee of a booking that never took place).
const isJobIncome = (entry) => entry.type === 'earning' || entry.type === 'direct_invoice_earnings';

// The cancellation fee the payment settings announce and a late cancel by the
// poster costs: a share of the price when the first chosen time is near.
const CANCELLATION_FEE = Object.freeze({
  enabled: true,
  percent: 10,
  window_hours: 24,
  details: 'Cancelling within 24 hours of the start costs 10% of the price.',
});

// A helper's jobs as the agreements on record count them: finished ones, all
// taken on (booked, so not those still waiting for the first payment), and
// those that came to an end, completed or not. The completion rate is the
// completed share of the ended ones: work still ahead is no failure to finish.
const JOB_ENDS = new Set(['completed', 'cancelled', 'no_show']);
function jobCounts(ctx, userId) {
  const mine = all(ctx, 'agreements').filter((a) => a.helper_id === userId);
  const completed = mine.filter((a) => a.status === 'completed').length;
  const ended = mine.filter((a) => JOB_ENDS.has(a.status)).length;
  return {
    completed,
    taken: mine.filter((a) => a.status !== 'pending_payment').length,
    ended,
    completionRate: ended ? Math.round((100 * completed) / ended) : null,
  };
}

// Whether a record belongs in a list asked for these statuses (null: any).
// A disputed or refunded task or agreement also stays in the list of the
// status it had before the dispute: a refunded job is still finished work.
function inStatuses(statuses, record) {
  if (!statuses || statuses.has(record.status)) return true;
  return (record.status === 'disputed' || record.status === 'refunded') && statuses.has(record.status_before_dispute);
}

// Adds an entry to a user's wallet ledger and returns it.
function ledger(ctx, userId, entry) {
  const id = ctx.id('txn');
  const currency = entry.currency || 'CAD';
  const mine = all(ctx, 'transactions').filter((t) => t.user_id === userId && t.currency === currency);
  const last = mine.sort((a, b) => (b.seq || 0) - (a.seq || 0))[0];
  const balance = Math.round(((last ? last.balance_after : 0) + (movesWallet(entry) ? entry.amount : 0)) * 100) / 100;
  const seq = (last ? last.seq || 0 : 0) + 1;
  const record = { id, user_id: userId, status: 'completed', ...entry, currency, balance_after: balance, seq, created_at: ctx.now() };
  col(ctx, 'transactions').set(id, record);
  return record;
}

module.exports = {
  col, all, posterOf, mustGet, forbidden, invalid, conflict, isModerator, requireModerator, userById, mustUser, displayName,
  card, publicUser, isHelper, intOf, amountOf, limitOf, page, newestFirst, randomToken, text, roundHalfEven, RATES,
  PLATFORM_PERCENT_BY_TIER, ratesFor, MAX_HOURLY_RATE, checkHourlyRate, COMP_NAMES,
  feeBreakdown, tierOf, notify, emitToUser, emitToRoom, ledger, movesWallet, isHeld, isEarned, isIncome, isJobIncome, incomeCategory, jobCounts, inStatuses, CANCELLATION_FEE,
};
