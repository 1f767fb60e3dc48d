'use strict';
// Offers and the booking requests among them, as the offer, quick-offer,
// task, schedule and leaving modules answer them: the offer as its two people
// see it, accepting and declining, closing the other offers on a task once it
// has its helper, the agreement a booking becomes, and the hours a helper's
// bookings hold.

const M = require('./_market');
const S = require('./_shared');
const { say } = require('../lib/texts');

function offerView(ctx, o, viewer) {
  const task = o.task_id ? ctx.store.collection('tasks').get(o.task_id) : null;
  const other = viewer && viewer.id === o.from_user_id ? o.to_user_id : o.from_user_id;
  const otherUser = ctx.user(other);
  return {
    id: o.id, task_id: o.task_id || null, from_user_id: o.from_user_id, to_user_id: o.to_user_id, helper_id: o.helper_id, requester_id: o.requester_id,
    direction: o.direction, message: o.message || null, status: o.status, proposal: o.proposal || null,
    task: M.taskSummary(ctx, task), requester: M.card(ctx, o.requester_id), helper: M.card(ctx, o.helper_id),
    task_title: task ? task.title : o.title || null, task_category: task ? task.category : null, task_city: task ? task.city : null,
    other_user_name: otherUser ? otherUser.display_name : null, created_at: o.created_at,
  };
}

function checkComp(ctx, comp) {
  if (!comp) return;
  for (const f of ['amount', 'max_spend', 'max_billable_hours', 'estimated_hours']) {
    if (comp[f] != null && (comp[f] < 0 || comp[f] > 1000000)) throw ctx.fail(422, 'validation_error', say`${S.COMP_NAMES[f]} must be between 0 and 1,000,000`);
  }
}

function idempotent(ctx, req, scope, make) {
  const key = req.headers['idempotency-key'];
  if (!key) return make();
  const id = `${scope}:${req.user.id}:${String(key).slice(0, 200)}`;
  const seen = ctx.store.collection('idempotency').get(id);
  if (seen) return seen.result;
  const result = make();
  ctx.store.collection('idempotency').set(id, { id, result, created_at: ctx.now() });
  ctx.store.changed();
  return result;
}

// The offer, for the two people it is between.
function partyOffer(ctx, id, user, collection = 'offers') {
  const o = ctx.store.collection(collection).get(String(id));
  if (!o) throw ctx.fail(404, 'not_found', say`Offer not found`);
  if (o.from_user_id !== user.id && o.to_user_id !== user.id) throw ctx.fail(403, 'forbidden', say`This offer is not yours`);
  return o;
}

function mustBePending(ctx, o) {
  if (!['pending', 'revision_requested'].includes(o.status)) throw ctx.fail(409, 'offer_not_pending', say`The offer is ${o.status}`);
}

// Once a single-helper task has its helper, the other offers and requests on
// it are closed (the hired helper's own request counts as accepted).
function closeOthers(ctx, task, keptOfferId, helperId) {
  if (task.team && task.team.enabled) return;
  for (const other of M.all(ctx, 'offers')) {
    if (other.task_id !== task.id || other.id === keptOfferId || other.status !== 'pending') continue;
    other.status = 'declined';
    if (other.kind === 'booking') closeBooking(ctx, other, 'declined');
  }
  for (const r of M.all(ctx, 'task_requests')) if (r.task_id === task.id && r.status === 'pending') r.status = r.helper_id === helperId ? 'accepted' : 'declined';
}

// The recipient accepts; the offer becomes an agreement.
function accept(ctx, o, user) {
  if (o.to_user_id !== user.id) throw ctx.fail(403, 'forbidden', say`Only the one the offer was made to can accept it`);
  mustBePending(ctx, o);
  if (o.kind === 'booking') return acceptBooking(ctx, o, user);
  const askedFor = o.task_id || null;
  let task = askedFor ? ctx.store.collection('tasks').get(askedFor) : null;
  if (task && task.status !== 'open' && !(task.team && task.team.enabled)) throw ctx.fail(409, 'task_not_open', say`The task is ${task.status}`);
  // A job offered without a posted task gets a task of its own, as a booking does.
  if (!task) {
    task = M.jobTask(ctx, { requesterId: o.requester_id, helperId: o.helper_id, title: o.title || say`Quick job`, description: o.message, comp: (o.proposal && o.proposal.comp) || null, source: 'quick_offer' });
    o.task_id = task.id;
  }
  const agreement = M.createAgreement(ctx, { task, requesterId: o.requester_id, helperId: o.helper_id, comp: (o.proposal && o.proposal.comp) || task.comp, source: o.kind === 'quick' ? 'quick_offer' : 'offer', sourceId: o.id, notes: o.message || null, chatTaskId: askedFor });
  o.status = 'accepted';
  o.agreement_id = agreement.id;
  o.responded_at = ctx.now();
  closeOthers(ctx, task, o.id, o.helper_id);
  ctx.store.changed();
  ctx.notify(o.from_user_id, { type: 'bid_accepted', title: say`Offer accepted`, body: say`${user.display_name} accepted your offer for “${task.title}”.`, action_url: `tundo://agreements/${agreement.id}`, data: { offer_id: o.id, agreement_id: agreement.id, task_id: o.task_id } });
  const conversation = M.ensureConversation(ctx, o.requester_id, o.helper_id, askedFor);
  return { saved: true, status: 'accepted', offer_id: o.id, conversation_id: conversation.id, agreement_id: agreement.id, task_id: task.id };
}

// Where a person answers an offer: the offers inbox, which lists every offer
// but the quick ones, whose answer lies in the chat between the two.
function offerLink(ctx, o) {
  if (o.kind !== 'quick') return 'tundo://offers';
  return `tundo://inbox/${M.ensureConversation(ctx, o.from_user_id, o.to_user_id, null).id}`;
}

function decline(ctx, o, user) {
  if (o.to_user_id !== user.id) throw ctx.fail(403, 'forbidden', say`Only the one the offer was made to can decline it`);
  mustBePending(ctx, o);
  if (o.kind === 'booking') return declineBooking(ctx, o, user);
  o.status = 'declined';
  o.responded_at = ctx.now();
  ctx.store.changed();
  ctx.notify(o.from_user_id, { type: 'offer_declined', title: say`Offer declined`, body: say`${user.display_name} declined your offer.`, action_url: offerLink(ctx, o), data: { offer_id: o.id, task_id: o.task_id } });
  return { saved: true, status: 'declined', offer_id: o.id };
}

// ---- booking requests ----------------------------------------------------------

function zoneOf(ctx, tz, user) {
  const zone = tz || (user && user.availability && user.availability.timezone) || 'UTC';
  try {
    new Intl.DateTimeFormat('en-US', { timeZone: zone });
  } catch {
    throw S.invalid(ctx, say`Unknown time zone: ${zone}`);
  }
  return zone;
}

// Whether a booking request still holds its hours: until it is answered, or
// its offer is closed some other way (another offer on its task taken).
function holds(ctx, b) {
  if (b.status !== 'requested') return false;
  const offer = b.offer_id && S.col(ctx, 'offers').get(b.offer_id);
  return !offer || ['pending', 'revision_requested'].includes(offer.status);
}

const LIVE_TASK = new Set(['open', 'scheduled', 'in_progress']);

// The helper's booked intervals: chosen agreement slots, booking requests
// not yet answered, and the slots of live tasks' schedules they claimed.
function bookedIntervals(ctx, helperId) {
  const out = [];
  for (const a of S.all(ctx, 'agreements')) {
    if (a.helper_id !== helperId || !['pending_payment', 'scheduled', 'in_progress'].includes(a.status)) continue;
    const chosen = new Set((a.schedule && a.schedule.selected_slot_ids) || []);
    for (const slot of (a.schedule && a.schedule.proposals) || []) {
      if (chosen.has(slot.id)) out.push({ start: Date.parse(slot.start_at), end: Date.parse(slot.end_at), agreement: a, slot });
    }
  }
  for (const b of S.all(ctx, 'bookings')) {
    if (b.helper_id === helperId && holds(ctx, b)) out.push({ start: Date.parse(b.start_at), end: Date.parse(b.end_at), booking: b });
  }
  for (const task of S.all(ctx, 'tasks')) {
    if (task.deleted_at || !LIVE_TASK.has(task.status)) continue;
    for (const slot of (task.schedule_pool && task.schedule_pool.slots) || []) {
      if (!(slot.claims || []).some((c) => c.helper_id === helperId)) continue;
      const start = Date.parse(slot.start_at);
      const end = Date.parse(slot.end_at);
      // The same hours chosen on the task's agreement are listed once.
      if (out.some((i) => i.agreement && i.agreement.task_id === task.id && i.start === start && i.end === end)) continue;
      out.push({ start, end, task, slot });
    }
  }
  return out;
}

// The agreement a booking becomes once it stands: its hours are the one chosen
// slot, and its task is the helper's to do. A booking made without a task gets
// one of its own, titled by its hours, which read the same to both parties.
function confirmBooking(ctx, booking) {
  const helper = S.userById(ctx, booking.helper_id);
  const comp = booking.comp || {};
  let task = booking.task_id && S.col(ctx, 'tasks').get(booking.task_id);
  if (!task) {
    const when = say.hours(zoneOf(ctx, null, helper), Date.parse(booking.start_at), Date.parse(booking.end_at));
    task = M.jobTask(ctx, {
      requesterId: booking.requester_id, helperId: booking.helper_id, title: say`Booking ${when}`, when,
      description: booking.message, comp: { mode: comp.mode || 'cash', amount: comp.amount, currency: comp.currency || 'CAD', pricing_type: 'fixed' },
      earliest: booking.start_at, latest: booking.end_at, source: 'booking',
    });
    booking.task_id = task.id;
  }
  const slot = { id: ctx.id('slot'), start_at: booking.start_at, end_at: booking.end_at, created_by: booking.requester_id, required_workers: 1, remaining_workers: 0, claims: [{ helper_id: booking.helper_id }] };
  const agreement = {
    id: ctx.id('agr'), task_id: task.id, task_title: task.title, requester_id: booking.requester_id, helper_id: booking.helper_id,
    status: 'pending_payment', terms: { comp: { mode: comp.mode || 'cash', amount: comp.amount, currency: comp.currency || 'CAD', pricing_type: 'fixed' } },
    payment: { status: 'unpaid' }, schedule: { proposals: [slot], selected_slot_ids: [slot.id] }, extensions: [], source: 'booking', source_id: booking.id, created_at: ctx.now(), updated_at: ctx.now(),
  };
  S.col(ctx, 'agreements').set(agreement.id, agreement);
  M.assignTask(ctx, task, booking.helper_id);
  closeOthers(ctx, task, booking.offer_id, booking.helper_id);
  booking.status = 'confirmed';
  booking.agreement_id = agreement.id;
  return agreement;
}

// A booking for a posted task stands only while that task still takes a
// helper; a team task takes several.
function mustTakeHelper(ctx, task) {
  if (task && task.status !== 'open' && !(task.team && task.team.enabled)) throw ctx.fail(409, 'task_not_open', say`The task is ${task.status}`);
}

// A booking request closed without the helper's yes frees its hours.
function closeBooking(ctx, offer, status) {
  const booking = offer.booking_id && S.col(ctx, 'bookings').get(offer.booking_id);
  if (booking && booking.status === 'requested') {
    booking.status = status;
    booking.responded_at = ctx.now();
  }
  return booking;
}

function offerBooking(ctx, offer) {
  const booking = offer.booking_id && S.col(ctx, 'bookings').get(offer.booking_id);
  if (!booking || booking.status !== 'requested') throw ctx.fail(409, 'offer_not_pending', say`The booking is ${booking ? booking.status : 'gone'}`);
  return booking;
}

// The helper takes a booking request made as an offer: it stands as an
// instant booking would, if its hours have not been taken meanwhile.
function acceptBooking(ctx, offer, user) {
  const booking = offerBooking(ctx, offer);
  const start = Date.parse(booking.start_at);
  const end = Date.parse(booking.end_at);
  if (start < Date.now()) throw ctx.fail(409, 'past_slot', say`That time has already begun (past_slot)`);
  if (bookedIntervals(ctx, booking.helper_id).some((i) => i.booking !== booking && i.start < end && i.end > start)) throw ctx.fail(409, 'slot_unavailable', say`Those hours are already booked`);
  const askedFor = booking.task_id || null;
  mustTakeHelper(ctx, askedFor && S.col(ctx, 'tasks').get(askedFor));
  const agreement = confirmBooking(ctx, booking);
  offer.status = 'accepted';
  offer.agreement_id = agreement.id;
  offer.task_id = agreement.task_id;
  offer.responded_at = ctx.now();
  // They go on talking where the request was made.
  const conversation = M.ensureConversation(ctx, booking.requester_id, booking.helper_id, askedFor);
  ctx.store.changed();
  S.notify(ctx, booking.requester_id, { type: 'bid_accepted', title: say`Booking accepted`, body: say`${S.displayName(user)} accepted your booking for ${offer.when}.`, action_url: `tundo://agreements/${agreement.id}`, data: { offer_id: offer.id, booking_id: booking.id, agreement_id: agreement.id, task_id: agreement.task_id } });
  return { saved: true, status: 'accepted', offer_id: offer.id, conversation_id: conversation.id, agreement_id: agreement.id, task_id: agreement.task_id };
}

function declineBooking(ctx, offer, user) {
  const booking = offerBooking(ctx, offer);
  closeBooking(ctx, offer, 'declined');
  offer.status = 'declined';
  offer.responded_at = ctx.now();
  ctx.store.changed();
  S.notify(ctx, booking.requester_id, { type: 'offer_declined', title: say`Booking declined`, body: say`${S.displayName(user)} declined your booking for ${offer.when}.`, action_url: offerLink(ctx, offer), data: { offer_id: offer.id, booking_id: booking.id } });
  return { saved: true, status: 'declined', offer_id: offer.id };
}

module.exports = {
  offerView, checkComp, idempotent, partyOffer, closeOthers, accept, offerLink, decline,
  zoneOf, bookedIntervals, confirmBooking, mustTakeHelper, closeBooking, acceptBooking, declineBooking,
};
