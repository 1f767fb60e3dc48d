'use strict';
// Small helpers the money, people and community modules share: record look-ups
// with the access answers, what others may see of a user, paging and numbers.

const crypto = require('crypto');
const ledger = require('../lib/ledger');
const { say } = require('../lib/texts');

const col = (ctx, name) => ctx.store.collection(name);
const all = (ctx, name) => [...col(ctx, name).values()];

function mustGet(ctx, name, id, what) {
  const record = id ? col(ctx, name).get(id) : undefined;
  if (!record) throw ctx.fail(404, 'not_found', say`${what} not found`);
  return record;
}

const forbidden = (ctx, message) => ctx.fail(403, 'forbidden', message || say`You may not do that`);
const invalid = (ctx, message) => ctx.fail(422, 'validation_error', message);

// The names of a pay's amounts in what people are told.
const COMP_NAMES = { amount: say`The amount`, max_spend: say`The maximum spend`, max_billable_hours: say`The billable hours`, estimated_hours: say`The estimated hours` };

// The hourly rate a helper sets, at sign-up, on the profile or with the
// skills: one rule everywhere, so a rate kept by one form is kept by the others.
const MAX_HOURLY_RATE = 10000;
const HOURLY_RATE_RULE = say`The hourly rate must be more than 0 and at most 10,000`;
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
  if (!isModerator(user)) throw forbidden(ctx, say`Only moderators may do that`);
}

// Who posted a task.
const posterOf = (task) => (task ? task.poster_id || task.posted_by || task.requester_id || task.user_id : undefined);

const userById = (ctx, id) => (id ? col(ctx, 'users').get(id) : undefined);

function mustUser(ctx, id) {
  const user = userById(ctx, id);
  if (!user) throw ctx.fail(404, 'not_found', say`User not found`);
  return user;
}

function displayName(user) {
  if (!user) return say`Neighbour`;
  if (user.display_name) return user.display_name;
  const full = [user.first_name, user.last_name].filter(Boolean).join(' ');
  return full || user.username || say`Neighbour`;
}

// The card of a user as other people see it.
function card(ctx, id) {
  const user = userById(ctx, id);
  if (!user) return { id, display_name: say`Former member` };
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

module.exports = {
  col, all, posterOf, mustGet, forbidden, invalid, conflict, isModerator, requireModerator, userById, mustUser, displayName,
  card, publicUser, isHelper, intOf, amountOf, limitOf, page, newestFirst, randomToken, text, MAX_HOURLY_RATE, checkHourlyRate, COMP_NAMES,
  notify, emitToUser, emitToRoom, jobCounts, inStatuses,
  // The ledger's rules, for the figures the domains show; money itself moves
  // only through the ledger.
  roundHalfEven: ledger.roundHalfEven, RATES: ledger.RATES, PLATFORM_PERCENT_BY_TIER: ledger.PLATFORM_PERCENT_BY_TIER,
  ratesFor: ledger.ratesFor, feeBreakdown: ledger.feeBreakdown, tierOf: ledger.tierOf, CANCELLATION_FEE: ledger.CANCELLATION_FEE,
  movesWallet: ledger.movesWallet, isHeld: ledger.isHeld, isEarned: ledger.isEarned, isIncome: ledger.isIncome,
  isJobIncome: ledger.isJobIncome, incomeCategory: ledger.incomeCategory,
};
