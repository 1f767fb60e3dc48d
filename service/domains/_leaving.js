'use strict';
// A person leaving the market: helper mode turned off, or an account
// deactivated or deleted. What is booked with them, what they sent and posted
// and what keeps acting for them ends; work under way and finished work stay.

const L = require('../lib/ledger');
const A = require('./_agreements');
const Circles = require('./_circles');
const M = require('./_market');
const O = require('./_offers');
const S = require('./_shared');
const Teams = require('./_teams');
const { say } = require('../lib/texts');

// An agreement cancelled because one of its two people leaves: the poster's
// held payment goes back, as on any cancel.
function cancelAgreement(ctx, a, user, reason) {
  a.status = 'cancelled';
  a.cancelled_by = user.id;
  a.cancel_reason = reason;
  a.updated_at = ctx.now();
  L.releaseAuthorisation(ctx, a);
}

// What taking the helper off the market (helper mode off, the account
// deactivated or deleted) does to what is booked with them. Finished work,
// its payments and receipts stay as they are.
function releaseBookings(ctx, user, reason) {
  const summary = { cancelled_agreements: 0, released_claims: 0, skipped_in_progress: 0, needs_review: 0 };
  for (const a of S.all(ctx, 'agreements').filter((x) => x.helper_id === user.id)) {
    // Work whose chosen time has begun is under way, read or not.
    A.startIfDue(ctx, a);
    if (a.status === 'in_progress' || a.status === 'completion_payment_pending') { summary.skipped_in_progress += 1; continue; }
    if (a.status !== 'scheduled' && a.status !== 'pending_payment') continue;
    cancelAgreement(ctx, a, user, reason);
    const task = a.task_id && S.col(ctx, 'tasks').get(a.task_id);
    if (task) M.releaseTask(ctx, task, a.helper_id);
    summary.cancelled_agreements += 1;
    S.notify(ctx, a.requester_id, { type: 'task_cancelled', title: say`Booking cancelled`, body: say`${S.displayName(user)} is no longer available.`, action_url: a.task_id ? `tundo://tasks/${a.task_id}` : null, data: { agreement_id: a.id } });
  }
  // Booking requests still waiting for the helper's answer are declined, as
  // the helper would in their inbox: the poster is told and the hours are free.
  for (const offer of S.all(ctx, 'offers')) {
    if (offer.kind !== 'booking' || offer.helper_id !== user.id || !['pending', 'revision_requested'].includes(offer.status)) continue;
    const booking = offer.booking_id && S.col(ctx, 'bookings').get(offer.booking_id);
    if (booking && booking.status === 'requested') O.declineBooking(ctx, offer, user);
  }
  // Places claimed in tasks' schedules that have not begun go back to the pool.
  for (const task of S.all(ctx, 'tasks')) {
    if (task.deleted_at || !['open', 'scheduled', 'in_progress'].includes(task.status)) continue;
    for (const slot of (task.schedule_pool && task.schedule_pool.slots) || []) {
      if (!(slot.claims || []).some((c) => c.helper_id === user.id) || !(Date.parse(slot.start_at) > Date.now())) continue;
      slot.claims = slot.claims.filter((c) => c.helper_id !== user.id);
      slot.remaining_workers = (slot.remaining_workers || 0) + 1;
      summary.released_claims += 1;
    }
  }
  return summary;
}

// What an account that goes (deactivated or deleted) still had open as a
// sender and a poster. Offers and requests it sent that nobody answered are
// withdrawn, as the sender would withdraw them, so none can be accepted with
// someone who has gone; those made to it are declined, their senders told. Its
// bookings not yet begun are cancelled as its own cancel would, their held
// payments released and the helpers told, and its open tasks close with the
// offers and requests on them declined. Nothing goes on acting for it either:
// its series make no more tasks, its searches no longer alert, the invoices it
// sent can no longer be paid, and it leaves its circles and teams. Work under
// way, finished work, its payments and receipts stay as they are, and so do
// the invoices it was sent.
function releaseAccount(ctx, user, reason) {
  const summary = { withdrawn_offers: 0, declined_offers: 0, cancelled_agreements: 0, cancelled_tasks: 0 };
  const pending = (o) => ['pending', 'revision_requested'].includes(o.status);
  for (const o of S.all(ctx, 'offers')) {
    if (o.from_user_id !== user.id || !pending(o)) continue;
    o.status = 'withdrawn';
    o.responded_at = ctx.now();
    if (o.kind === 'booking') O.closeBooking(ctx, o, 'withdrawn');
    summary.withdrawn_offers += 1;
  }
  for (const r of S.all(ctx, 'task_requests')) {
    if (r.helper_id !== user.id || r.status !== 'pending') continue;
    r.status = 'withdrawn';
    r.withdrawn_at = ctx.now();
  }
  for (const a of S.all(ctx, 'agreements').filter((x) => x.requester_id === user.id)) {
    A.startIfDue(ctx, a);
    if (a.status !== 'scheduled' && a.status !== 'pending_payment') continue;
    // A helper checked in is at work, whatever the status says.
    if (((a.hourly && a.hourly.sessions) || []).some((x) => !x.checked_out_at)) continue;
    cancelAgreement(ctx, a, user, reason);
    // The task goes with its poster rather than opening again.
    const task = a.task_id && S.col(ctx, 'tasks').get(a.task_id);
    if (task && !task.deleted_at && ['open', 'scheduled'].includes(task.status)) { task.status = 'cancelled'; task.updated_at = ctx.now(); }
    summary.cancelled_agreements += 1;
    A.tell(ctx, a.helper_id, 'task_cancelled', say`Agreement cancelled`, say`${S.displayName(user)} cancelled the agreement.`, a);
  }
  for (const task of S.all(ctx, 'tasks')) {
    if (task.poster_id !== user.id || task.deleted_at || task.status !== 'open') continue;
    task.status = 'cancelled';
    task.updated_at = ctx.now();
    summary.cancelled_tasks += 1;
    for (const o of S.all(ctx, 'offers')) {
      if (o.task_id !== task.id || !pending(o)) continue;
      o.status = 'declined';
      o.responded_at = ctx.now();
      S.notify(ctx, o.from_user_id, { type: 'offer_declined', title: say`Offer declined`, body: say`${S.displayName(user)} declined your offer.`, action_url: O.offerLink(ctx, o), data: { offer_id: o.id, task_id: o.task_id } });
    }
    for (const r of S.all(ctx, 'task_requests')) {
      if (r.task_id !== task.id || r.status !== 'pending') continue;
      r.status = 'declined';
      S.notify(ctx, r.helper_id, { type: 'task_cancelled', title: say`Task removed`, body: say`“${task.title}” was removed by its poster.`, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id } });
    }
  }
  // Offers made to it that wait for its answer are declined as it would
  // decline them (booking requests were answered with its bookings).
  for (const o of S.all(ctx, 'offers')) {
    if (o.to_user_id !== user.id || o.kind === 'booking' || !pending(o)) continue;
    o.status = 'declined';
    o.responded_at = ctx.now();
    summary.declined_offers += 1;
    S.notify(ctx, o.from_user_id, { type: 'offer_declined', title: say`Offer declined`, body: say`${S.displayName(user)} declined your offer.`, action_url: O.offerLink(ctx, o), data: { offer_id: o.id, task_id: o.task_id } });
  }
  stopActingFor(ctx, user, reason);
  return summary;
}

// What keeps running on an account's behalf once it is gone: its recurring
// series, saved searches, unpaid invoices, background checks, push devices,
// pending friend requests, circles and teams.
function stopActingFor(ctx, user, reason) {
  const deleted = reason === 'account_deleted';
  const now = ctx.now();
  for (const r of S.all(ctx, 'recurring_tasks')) {
    if (r.user_id !== user.id || r.status === 'ended') continue;
    r.status = 'ended';
    r.ended_at = now;
    delete r.next_run_at;
  }
  // A deleted account's searches go with it; a deactivated one keeps them, silent.
  for (const x of S.all(ctx, 'saved_searches')) {
    if (x.user_id !== user.id) continue;
    if (deleted) S.col(ctx, 'saved_searches').delete(x.id);
    else x.alert_enabled = x.notify = false;
  }
  // Nobody pays an invoice to someone who has gone; those it was sent stay
  // payable as they are, and a payment landing on a voided one is given back.
  for (const inv of S.all(ctx, 'direct_invoices')) {
    if (inv.helper_id !== user.id || inv.status !== 'pending') continue;
    inv.status = 'void';
    inv.voided_at = now;
  }
  if (deleted) {
    for (const c of S.all(ctx, 'background_checks')) if (c.user_id === user.id && c.status === 'pending') { c.status = 'cancelled'; c.cancelled_at = now; }
    for (const p of S.all(ctx, 'insurance_policies')) if (p.user_id === user.id && p.status === 'pending_review') { p.status = 'withdrawn'; p.withdrawn_at = now; }
  }
  for (const d of S.all(ctx, 'push_devices')) if (d.user_id === user.id && !d.revoked_at) { d.revoked_at = now; ctx.push.close(d.token); }
  for (const r of S.all(ctx, 'friend_requests')) {
    if (r.status !== 'pending' || (r.requester_id !== user.id && r.target_user_id !== user.id)) continue;
    r.status = r.requester_id === user.id ? 'cancelled' : 'declined';
    r.responded_at = now;
  }
  // Friends of a deleted account no longer list it.
  if (deleted) for (const f of S.all(ctx, 'friendships')) if (f.user_ids.includes(user.id)) S.col(ctx, 'friendships').delete(f.id);
  Circles.leaveAll(ctx, user);
  Teams.leaveAll(ctx, user);
}

module.exports = { releaseBookings, releaseAccount };
