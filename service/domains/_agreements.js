'use strict';
// Agreements as every module that works on one reads and changes them: the
// agreement a party takes part in, the view of it each party reads, fixed-price
// work starting at its first chosen time, its task following it, the parties
// told, and a job completed and paid, or tipped.

const L = require('../lib/ledger');
const M = require('./_market');
const Ref = require('./_referrals');
const S = require('./_shared');
const T = require('./_trust');
const { moneyText } = require('./_words');
const { say } = require('../lib/texts');

const { comp, isHourly, priceCents } = L;

function isParty(agreement, user) {
  return !!user && (agreement.requester_id === user.id || agreement.helper_id === user.id);
}

// The agreement the user takes part in (moderators may read any).
function partyAgreement(ctx, id, user, { moderatorToo = false } = {}) {
  const agreement = S.mustGet(ctx, 'agreements', id, say`Agreement`);
  if (!isParty(agreement, user) && !(moderatorToo && S.isModerator(user))) {
    throw S.forbidden(ctx, say`You are not part of this agreement`);
  }
  return startIfDue(ctx, agreement);
}

// Work at a fixed price starts when the first of its chosen times begins
// (hourly work starts at its check-in; with no time chosen it waits).
function startIfDue(ctx, agreement) {
  if (agreement.status !== 'scheduled' || isHourly(agreement)) return agreement;
  const start = firstChosenStart(agreement);
  if (start === undefined || start > Date.now()) return agreement;
  agreement.status = 'in_progress';
  setTaskStatus(ctx, agreement, 'in_progress');
  touch(ctx, agreement);
  return agreement;
}

// When the first of the agreement's chosen times begins (ms), if one is chosen.
function firstChosenStart(agreement) {
  const schedule = agreement.schedule || {};
  const chosen = new Set(schedule.selected_slot_ids || []);
  const starts = (schedule.proposals || []).filter((slot) => chosen.has(slot.id)).map((slot) => Date.parse(slot.start_at)).filter(Number.isFinite);
  return starts.length ? Math.min(...starts) : undefined;
}

function requesterOnly(ctx, agreement, user) {
  if (agreement.requester_id !== user.id) throw S.forbidden(ctx, say`Only the requester may do that`);
}

function helperOnly(ctx, agreement, user) {
  if (agreement.helper_id !== user.id) throw S.forbidden(ctx, say`Only the helper may do that`);
}

function touch(ctx, agreement) {
  agreement.updated_at = ctx.now();
  ctx.store.changed();
}

function taskOf(ctx, agreement) {
  return agreement.task_id ? S.col(ctx, 'tasks').get(agreement.task_id) : undefined;
}

function personSummary(ctx, id) {
  const c = S.card(ctx, id);
  return { ...c, jobs_completed: S.jobCounts(ctx, id).completed, trust: T.trustInfo(ctx, id) };
}

function expenseRow(e) {
  const out = { id: e.id };
  for (const k of ['category', 'amount', 'currency', 'description', 'date', 'agreement_id', 'bill_to_client',
    'approval_status', 'approved_at', 'approved_by', 'rejected_at', 'rejected_by', 'charged_at', 'notes', 'created_at']) {
    if (e[k] !== undefined && e[k] !== null) out[k] = e[k];
  }
  return out;
}

// The agreement as the given viewer sees it.
function view(ctx, agreement, viewer) {
  const task = taskOf(ctx, agreement);
  const out = {
    id: agreement.id,
    task_id: agreement.task_id,
    requester_id: agreement.requester_id,
    helper_id: agreement.helper_id,
    status: agreement.status,
    terms: JSON.parse(JSON.stringify(agreement.terms || {})),
    payment: agreement.payment || { status: 'unpaid' },
    schedule: agreement.schedule || { proposals: [], selected_slot_ids: [] },
    extensions: agreement.extensions || [],
    completion_requested: !!agreement.completion_requested,
    created_at: agreement.created_at,
    updated_at: agreement.updated_at,
    client: personSummary(ctx, agreement.requester_id),
    helper: personSummary(ctx, agreement.helper_id),
    expenses: S.all(ctx, 'expenses').filter((e) => e.agreement_id === agreement.id).map(expenseRow),
  };
  // A trade or a favour has no price: read as "$0" it would look like unpaid work.
  const cents = priceCents(ctx, agreement);
  if (cents !== 0 || M.isMoneyComp(comp(agreement))) out.final_price = cents / 100;
  // The exact address is for the two parties only.
  if (!isParty(agreement, viewer) && out.terms.location) delete out.terms.location.exact_address;
  if (agreement.completed_at) out.completed_at = agreement.completed_at;
  if (task) {
    out.task = { id: task.id, title: task.title, category: task.category, status: M.taskStatus(ctx, task), city: task.city };
    out.task_title = task.title;
    if (task.category) out.task_category = task.category;
    if (task.city) out.task_city = task.city;
  } else if (agreement.task_title) {
    out.task_title = agreement.task_title;
  }
  if (viewer) {
    const other = viewer.id === agreement.requester_id ? agreement.helper_id : agreement.requester_id;
    out.other_user_name = S.displayName(S.userById(ctx, other));
  }
  if (Number.isInteger(comp(agreement).credits)) out.final_credits = comp(agreement).credits;
  // The rating the viewer got for the job, which their job history and its
  // average show beside the reviews they received.
  const review = S.all(ctx, 'reviews').find((r) => r.agreement_id === agreement.id && viewer && r.reviewee_id === viewer.id);
  if (review) out.review = { rating: review.rating, comment: review.comment };
  if (agreement.tip) out.tip = { amount: agreement.tip.amount, currency: agreement.tip.currency };
  // Who opened and who closed a dispute are read as names, as the app shows them.
  if (agreement.dispute) {
    const d = agreement.dispute;
    const named = (id) => (id ? S.displayName(S.userById(ctx, id)) : undefined);
    out.dispute = { ...d, opened_by: named(d.opened_by), resolved_by: named(d.resolved_by) };
  }
  const claim = S.all(ctx, 'claims').find((c) => c.agreement_id === agreement.id);
  if (claim) {
    out.claim = { status: claim.status, amount_cents: claim.amount_cents, currency: claim.currency, description: claim.description, created_at: claim.created_at };
    if (claim.resolved_at) out.claim.resolved_at = claim.resolved_at;
  }
  return out;
}

function setTaskStatus(ctx, agreement, status) {
  const task = taskOf(ctx, agreement);
  if (!task) return;
  if (status === 'open') return M.releaseTask(ctx, task, agreement.helper_id);
  task.status = status;
  if (status === 'completed') task.completed_at = ctx.now();
  task.updated_at = ctx.now();
}

// A notice's text named by the agreement's task: the same two people may
// have more than one job.
function named(ctx, agreement, body) {
  const task = taskOf(ctx, agreement);
  return task && task.title && !String(body).includes(task.title) ? say`“${task.title}”: ${body}` : body;
}

function tell(ctx, userId, type, title, body, agreement) {
  S.notify(ctx, userId, {
    type, title, body: named(ctx, agreement, body),
    action_url: agreement.task_id ? `tundo://tasks/${agreement.task_id}` : `tundo://agreements/${agreement.id}`,
    data: { agreement_id: agreement.id, task_id: agreement.task_id },
  });
}

// Once the poster's card is authorised, the notice that asked for it has
// been acted on: it is read, and the poster's devices count it no more.
function settlePaymentAsk(ctx, agreement) {
  const unread = (n) => n.user_id === agreement.requester_id && !n.read && !n.archived;
  let settled = false;
  for (const n of S.all(ctx, 'notifications')) {
    if (unread(n) && n.type === 'agreement_created' && n.data && n.data.agreement_id === agreement.id) {
      n.read = true;
      n.read_at = ctx.now();
      settled = true;
    }
  }
  if (!settled) return;
  ctx.store.changed();
  S.emitToUser(ctx, agreement.requester_id, 'notification', { type: 'notifications_read', unread_count: S.all(ctx, 'notifications').filter(unread).length });
}

// Marks the agreement completed and paid: the helper's earnings, both
// receipts and the referral reward of a first job.
function finishPaid(ctx, agreement, paymentIntentId) {
  const cents = priceCents(ctx, agreement);
  agreement.status = 'completed';
  agreement.completed_at = agreement.completed_at || ctx.now();
  agreement.completion_requested = false;
  agreement.payment = { ...(agreement.payment || {}), status: 'paid', paid_at: ctx.now() };
  if (paymentIntentId) agreement.payment.payment_intent_id = paymentIntentId;
  setTaskStatus(ctx, agreement, 'completed');
  const task = taskOf(ctx, agreement);
  const title = (task && task.title) || agreement.task_title || say`Task`;
  L.payForJob(ctx, agreement, { cents, reference: paymentIntentId });
  try {
    Ref.rewardFirstCompletion(ctx, agreement.helper_id);
  } catch {
    // Rewards are best effort.
  }
  tell(ctx, agreement.helper_id, 'task_completed', say`Task completed`, say`${title} was marked complete.`, agreement);
  touch(ctx, agreement);
}

// A paid tip, recorded once per payment by the ledger; the helper is told.
function recordTip(ctx, agreement, amount, currency, reference, chargedCents) {
  const tip = L.recordTip(ctx, agreement, amount, currency, reference, chargedCents);
  if (!tip) return;
  tell(ctx, agreement.helper_id, 'payment_received', say`You got a tip`, say`A tip of ${say.money(amount, tip.currency)} arrived.`, agreement);
  ctx.store.changed();
}

module.exports = {
  isParty, partyAgreement, startIfDue, firstChosenStart, requesterOnly, helperOnly, touch, taskOf, view, setTaskStatus, tell,
  finishPaid, recordTip, settlePaymentAsk, named,
};
