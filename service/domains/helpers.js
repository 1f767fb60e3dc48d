'use strict';
// Helpers: finding them, a helper's own availability, helper mode and listing
// place (with what such a change does to bookings), preferred helpers,
// helper roles, the guarantee fund and the fee breakdown.

const S = require('./_shared');
const L = require('../lib/ledger');

function helpers(ctx, viewer) {
  return S.all(ctx, 'users').filter((u) => S.isHelper(u) && !u.deleted_at && !u.deactivated_at && !(viewer && hiddenFrom(u, viewer)));
}

// A directory leaves out its reader and the helpers who blocked them (whose
// profile the reader cannot open).
function hiddenFrom(helper, viewer) {
  return helper.id === viewer.id || (helper.blocked_user_ids || []).includes(viewer.id);
}

function skillMatch(user, category) {
  if (!category) return true;
  const want = category.toLowerCase();
  const skills = [...(user.skills || []), ...(user.custom_skills || []), ...(user.helper_categories || [])].map((s) => String(s).toLowerCase());
  return skills.some((s) => s === want || s.includes(want) || want.includes(s));
}

const listed = (ctx, user) => S.publicUser(ctx, user);

function completedJobs(ctx, userId) {
  return S.jobCounts(ctx, userId).completed;
}

function detail(ctx, user) {
  const out = {
    id: user.id, display_name: S.displayName(user), skills: user.skills || [], completed_jobs: completedJobs(ctx, user.id),
    preferred_currency: user.preferred_currency || 'CAD',
  };
  for (const k of ['username', 'photo_url', 'city', 'region', 'helper_city', 'helper_region', 'helper_neighborhood_id']) if (user[k]) out[k] = user[k];
  out.effective_city = user.helper_city || user.city;
  out.effective_region = user.helper_region || user.region;
  if (out.effective_city) out.effective_location_label = [out.effective_city, out.effective_region].filter(Boolean).join(', ');
  for (const k of Object.keys(out)) if (out[k] === undefined) delete out[k];
  return out;
}

function available(user) {
  return !(user.availability && (user.availability.status === 'unavailable' || user.availability.status === 'away'));
}

function coords(user) {
  const c = user.current_location && user.current_location.coordinates;
  return Array.isArray(c) && c.length === 2 ? { lng: c[0], lat: c[1] } : undefined;
}

function km(a, b) {
  const rad = (d) => (d * Math.PI) / 180;
  const h = Math.sin(rad(b.lat - a.lat) / 2) ** 2 + Math.cos(rad(a.lat)) * Math.cos(rad(b.lat)) * Math.sin(rad(b.lng - a.lng) / 2) ** 2;
  return 2 * 6371 * Math.asin(Math.sqrt(h));
}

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
  const { startIfDue } = require('./agreements');
  for (const a of S.all(ctx, 'agreements').filter((x) => x.helper_id === user.id)) {
    // Work whose chosen time has begun is under way, read or not.
    startIfDue(ctx, a);
    if (a.status === 'in_progress' || a.status === 'completion_payment_pending') { summary.skipped_in_progress += 1; continue; }
    if (a.status !== 'scheduled' && a.status !== 'pending_payment') continue;
    cancelAgreement(ctx, a, user, reason);
    const task = a.task_id && S.col(ctx, 'tasks').get(a.task_id);
    if (task) require('./_market').releaseTask(ctx, task, a.helper_id);
    summary.cancelled_agreements += 1;
    S.notify(ctx, a.requester_id, { type: 'task_cancelled', title: 'Booking cancelled', body: `${S.displayName(user)} is no longer available.`, action_url: a.task_id ? `tundo://tasks/${a.task_id}` : null, data: { agreement_id: a.id } });
  }
  // Booking requests still waiting for the helper's answer are declined, as
  // the helper would in their inbox: the poster is told and the hours are free.
  const schedule = require('./schedule');
  for (const offer of S.all(ctx, 'offers')) {
    if (offer.kind !== 'booking' || offer.helper_id !== user.id || !['pending', 'revision_requested'].includes(offer.status)) continue;
    const booking = offer.booking_id && S.col(ctx, 'bookings').get(offer.booking_id);
    if (booking && booking.status === 'requested') schedule.declineBooking(ctx, offer, user);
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
  const schedule = require('./schedule');
  for (const o of S.all(ctx, 'offers')) {
    if (o.from_user_id !== user.id || !pending(o)) continue;
    o.status = 'withdrawn';
    o.responded_at = ctx.now();
    if (o.kind === 'booking') schedule.closeBooking(ctx, o, 'withdrawn');
    summary.withdrawn_offers += 1;
  }
  for (const r of S.all(ctx, 'task_requests')) {
    if (r.helper_id !== user.id || r.status !== 'pending') continue;
    r.status = 'withdrawn';
    r.withdrawn_at = ctx.now();
  }
  const agreements = require('./agreements');
  for (const a of S.all(ctx, 'agreements').filter((x) => x.requester_id === user.id)) {
    agreements.startIfDue(ctx, a);
    if (a.status !== 'scheduled' && a.status !== 'pending_payment') continue;
    // A helper checked in is at work, whatever the status says.
    if (((a.hourly && a.hourly.sessions) || []).some((x) => !x.checked_out_at)) continue;
    cancelAgreement(ctx, a, user, reason);
    // The task goes with its poster rather than opening again.
    const task = a.task_id && S.col(ctx, 'tasks').get(a.task_id);
    if (task && !task.deleted_at && ['open', 'scheduled'].includes(task.status)) { task.status = 'cancelled'; task.updated_at = ctx.now(); }
    summary.cancelled_agreements += 1;
    agreements.tell(ctx, a.helper_id, 'task_cancelled', 'Agreement cancelled', `${S.displayName(user)} cancelled the agreement.`, a);
  }
  const { offerLink } = require('./offers');
  for (const task of S.all(ctx, 'tasks')) {
    if (task.poster_id !== user.id || task.deleted_at || task.status !== 'open') continue;
    task.status = 'cancelled';
    task.updated_at = ctx.now();
    summary.cancelled_tasks += 1;
    for (const o of S.all(ctx, 'offers')) {
      if (o.task_id !== task.id || !pending(o)) continue;
      o.status = 'declined';
      o.responded_at = ctx.now();
      S.notify(ctx, o.from_user_id, { type: 'offer_declined', title: 'Offer declined', body: `${S.displayName(user)} declined your offer.`, action_url: offerLink(ctx, o), data: { offer_id: o.id, task_id: o.task_id } });
    }
    for (const r of S.all(ctx, 'task_requests')) {
      if (r.task_id !== task.id || r.status !== 'pending') continue;
      r.status = 'declined';
      S.notify(ctx, r.helper_id, { type: 'task_cancelled', title: 'Task removed', body: `“${task.title}” was removed by its poster.`, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id } });
    }
  }
  // Offers made to it that wait for its answer are declined as it would
  // decline them (booking requests were answered with its bookings).
  for (const o of S.all(ctx, 'offers')) {
    if (o.to_user_id !== user.id || o.kind === 'booking' || !pending(o)) continue;
    o.status = 'declined';
    o.responded_at = ctx.now();
    summary.declined_offers += 1;
    S.notify(ctx, o.from_user_id, { type: 'offer_declined', title: 'Offer declined', body: `${S.displayName(user)} declined your offer.`, action_url: offerLink(ctx, o), data: { offer_id: o.id, task_id: o.task_id } });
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
  require('./circles').leaveAll(ctx, user);
  require('./teams').leaveAll(ctx, user);
}

function rolesOf(ctx, userId) {
  return S.col(ctx, 'helper_roles').get(userId) || { id: userId, emergency_helper: false, captain_status: 'none', mentor_status: 'none' };
}

// A role granted is "active" to the app, as an emergency helper's is; only
// the records here call it "approved".
const roleStatus = (status) => (status === 'approved' ? 'active' : status);

function saveRoles(ctx, roles) {
  S.col(ctx, 'helper_roles').set(roles.id, roles);
  ctx.store.changed();
}

function guaranteeCollected(ctx) {
  return S.all(ctx, 'agreements').filter((a) => a.payment && a.payment.status === 'paid').reduce((sum, a) => {
    const cents = L.priceCents(ctx, a);
    return sum + S.feeBreakdown(cents).guarantee_fee_cents;
  }, 0);
}

function mustHelper(ctx, user) {
  if (!S.isHelper(user)) throw S.forbidden(ctx, 'Turn on helper mode first');
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/helpers',
    handler: (req) => ({ helpers: helpers(ctx, req.user).filter((u) => skillMatch(u, req.query.category)).slice(0, S.limitOf(req.query, 20)).map((u) => listed(ctx, u)) }),
  },
  {
    method: 'GET', path: '/api/helpers/available',
    handler: (req) => {
      const q = req.query;
      const here = q.lat !== undefined && q.lng !== undefined && Number.isFinite(Number(q.lat)) && Number.isFinite(Number(q.lng)) ? { lat: Number(q.lat), lng: Number(q.lng) } : undefined;
      const radius = Number(q.max_distance_km) > 0 ? Number(q.max_distance_km) : undefined;
      const rows = helpers(ctx, req.user).filter((u) => available(u)
        && (!q.city || String(u.helper_city || u.city || '').toLowerCase() === String(q.city).toLowerCase())
        && (!q.neighborhood_id || (u.helper_neighborhood_id || u.home_neighborhood_id) === q.neighborhood_id)
        && (!here || !radius || !coords(u) || km(here, coords(u)) <= radius));
      return { helpers: rows.slice(0, S.limitOf(q, 20)).map((u) => listed(ctx, u)) };
    },
  },
  {
    method: 'POST', path: '/api/helpers/available',
    body: { type: 'object', properties: { available: { type: ['string', 'boolean'] }, status: { type: 'string', enum: ['available', 'busy', 'away', 'unavailable'] } } },
    handler: (req) => {
      mustHelper(ctx, req.user);
      const flag = req.body.available;
      const status = req.body.status || (flag === undefined ? 'available' : flag === true || flag === 'true' || flag === 'on' ? 'available' : 'unavailable');
      req.user.availability = { ...(req.user.availability || {}), status };
      const out = { saved: true, status };
      if (status === 'unavailable') out.booking_conflicts = { cancelled_agreements: 0, released_claims: 0, skipped_in_progress: 0, needs_review: S.all(ctx, 'agreements').filter((a) => a.helper_id === req.user.id && a.status === 'scheduled').length };
      ctx.store.changed();
      return out;
    },
  },
  {
    method: 'POST', path: '/api/helpers/mode',
    body: { type: 'object', required: ['enabled'], properties: { enabled: { type: 'boolean' } } },
    handler: (req) => {
      const out = { saved: true, role: req.body.enabled ? 'helper' : 'user' };
      if (req.body.enabled) {
        req.user.is_helper = true;
        if (req.user.role === 'user') req.user.role = 'helper';
      } else {
        out.booking_conflicts = releaseBookings(ctx, req.user, 'helper_mode_off');
        req.user.is_helper = false;
        if (req.user.role === 'helper') req.user.role = 'user';
      }
      ctx.store.changed();
      return out;
    },
  },
  {
    method: 'POST', path: '/api/helpers/listing-location',
    body: { type: 'object', properties: { helper_city: { type: 'string', maxLength: 120 }, helper_region: { type: 'string', maxLength: 120 }, helper_neighborhood_id: { type: 'string' } } },
    handler: (req) => {
      mustHelper(ctx, req.user);
      if (req.body.helper_neighborhood_id && !S.col(ctx, 'neighborhoods').get(req.body.helper_neighborhood_id)) throw ctx.fail(404, 'not_found', 'Neighbourhood not found');
      const moved = (req.body.helper_city && req.body.helper_city !== req.user.helper_city) || (req.body.helper_neighborhood_id && req.body.helper_neighborhood_id !== req.user.helper_neighborhood_id);
      for (const k of ['helper_city', 'helper_region', 'helper_neighborhood_id']) if (req.body[k] !== undefined) req.user[k] = req.body[k];
      const upcoming = S.all(ctx, 'agreements').filter((a) => a.helper_id === req.user.id && a.status === 'scheduled').length;
      ctx.store.changed();
      return { saved: true, booking_conflicts: { cancelled_agreements: 0, released_claims: 0, skipped_in_progress: 0, needs_review: moved ? upcoming : 0 } };
    },
  },
  {
    method: 'PATCH', path: '/api/helpers/settings',
    body: { type: 'object', properties: { instantBook: { type: ['string', 'boolean'] }, instant_book: { type: ['string', 'boolean'] }, maxDistance: { type: ['string', 'number'] }, responseTime: { type: 'string' } } },
    handler: (req) => {
      mustHelper(ctx, req.user);
      const on = (v) => v === true || v === 'on' || v === 'true';
      const availability = { ...(req.user.availability || {}) };
      const instant = req.body.instantBook !== undefined ? req.body.instantBook : req.body.instant_book;
      if (instant !== undefined) availability.instant_book = on(instant);
      if (req.body.maxDistance !== undefined) {
        const d = S.intOf(req.body.maxDistance, NaN);
        if (!(d >= 1 && d <= 200)) throw S.invalid(ctx, 'The maximum distance must be between 1 and 200 km');
        availability.max_distance = d;
      }
      if (req.body.responseTime) availability.response_time = S.text(req.body.responseTime, 40);
      req.user.availability = availability;
      ctx.store.changed();
      return { saved: true };
    },
  },
  {
    method: 'GET', path: '/api/helpers/preferred',
    handler: (req) => ({
      // A helper who has left is kept in the list, but not shown while away.
      helpers: S.all(ctx, 'preferred_helpers').filter((p) => p.user_id === req.user.id).map((p) => S.userById(ctx, p.helper_id))
        .filter((u) => u && !u.deleted_at && !u.deactivated_at).map((u) => listed(ctx, u)),
    }),
  },
  {
    method: 'GET', path: '/api/helpers/preferred/suggestions',
    handler: (req) => {
      const preferred = new Set(S.all(ctx, 'preferred_helpers').filter((p) => p.user_id === req.user.id).map((p) => p.helper_id));
      const worked = new Set(S.all(ctx, 'agreements').filter((a) => a.requester_id === req.user.id && a.status === 'completed').map((a) => a.helper_id));
      return { helpers: [...worked].filter((id) => !preferred.has(id) && id !== req.user.id).map((id) => S.userById(ctx, id)).filter(Boolean).map((u) => listed(ctx, u)) };
    },
  },
  {
    method: 'PUT', path: '/api/helpers/preferred/:helperId',
    handler: (req) => {
      const helper = S.mustUser(ctx, req.params.helperId);
      if (!S.isHelper(helper)) throw ctx.fail(404, 'not_found', 'Helper not found');
      if (helper.id === req.user.id) throw S.invalid(ctx, 'You cannot prefer yourself');
      const id = `pref_${req.user.id}_${helper.id}`;
      if (!S.col(ctx, 'preferred_helpers').get(id)) S.col(ctx, 'preferred_helpers').set(id, { id, user_id: req.user.id, helper_id: helper.id, created_at: ctx.now() });
      ctx.store.changed();
      return { saved: true };
    },
  },
  {
    method: 'DELETE', path: '/api/helpers/preferred/:helperId',
    handler: (req) => {
      const removed = S.col(ctx, 'preferred_helpers').delete(`pref_${req.user.id}_${req.params.helperId}`);
      ctx.store.changed();
      return { removed };
    },
  },
  {
    method: 'POST', path: '/api/helpers/rebook',
    body: { type: 'object', required: ['helper_id'], properties: { helper_id: { type: 'string' }, task_id: { type: 'string' }, message: { type: 'string', maxLength: 1000 } } },
    handler: (req) => {
      const helper = S.mustUser(ctx, req.body.helper_id);
      if (!S.isHelper(helper) || helper.id === req.user.id) throw S.invalid(ctx, 'Choose another helper');
      if ((helper.blocked_user_ids || []).includes(req.user.id)) throw S.forbidden(ctx, 'This person does not take bookings from you');
      let task = null;
      let pickedId;
      if (req.body.task_id) {
        const picked = S.mustGet(ctx, 'tasks', req.body.task_id, 'Task');
        if (S.posterOf(picked) !== req.user.id) throw S.forbidden(ctx, 'You can only rebook for your own task');
        // A finished task is done again as a new one (once per helper asked);
        // a live one already has its helper.
        const T = require('./tasks');
        const waiting = S.all(ctx, 'offers').find((o) => o.rebook_from === picked.id && o.to_user_id === helper.id && o.status === 'pending');
        if (waiting) task = S.col(ctx, 'tasks').get(waiting.task_id);
        else if (T.FINAL.has(picked.status)) task = T.postCopy(ctx, picked);
        else if (picked.status !== 'open') throw ctx.fail(409, 'task_not_open', `The task is ${picked.status}`);
        else task = picked;
        pickedId = picked.id;
      }
      const request = { id: ctx.id('rbk'), user_id: req.user.id, helper_id: helper.id, task_id: task ? task.id : undefined, status: 'requested', created_at: ctx.now() };
      S.col(ctx, 'rebook_requests').set(request.id, request);
      // The helper answers it as the task offered to them, in their offers inbox.
      let offer = task && S.all(ctx, 'offers').find((o) => o.task_id === task.id && o.to_user_id === helper.id && o.from_user_id === req.user.id && o.status === 'pending');
      if (task && !offer) {
        offer = { id: ctx.id('offer'), task_id: task.id, from_user_id: req.user.id, to_user_id: helper.id, helper_id: helper.id, requester_id: req.user.id, direction: 'buyer_to_helper', kind: 'task',
          message: req.body.message || null, status: 'pending', proposal: { comp: task.comp || null }, rebook_id: request.id, rebook_from: pickedId, created_at: ctx.now() };
        S.col(ctx, 'offers').set(offer.id, offer);
      }
      if (offer) request.offer_id = offer.id;
      S.notify(ctx, helper.id, { type: task ? 'new_offer' : 'task_assigned', title: 'Asked to help again', body: task ? `${S.displayName(req.user)} would like to book you again for “${task.title}”.` : `${S.displayName(req.user)} would like to book you again.`, action_url: offer ? 'tundo://offers' : null, data: { rebook_id: request.id, task_id: task ? task.id : undefined, offer_id: offer ? offer.id : undefined } });
      ctx.store.changed();
      const out = { saved: true, status: 'requested' };
      if (task) Object.assign(out, { task_id: task.id, offer_id: offer.id });
      return out;
    },
  },
  {
    method: 'GET', path: '/api/helpers/roles',
    handler: (req) => {
      const r = rolesOf(ctx, req.user.id);
      return {
        emergency_helper: !!r.emergency_helper, emergency_helper_status: r.emergency_helper ? 'active' : 'none',
        captain: r.captain_status === 'approved', captain_status: roleStatus(r.captain_status), mentor: r.mentor_status === 'approved', mentor_status: roleStatus(r.mentor_status),
      };
    },
  },
  {
    method: 'POST', path: '/api/helpers/roles/emergency-helper',
    handler: (req) => {
      mustHelper(ctx, req.user);
      const r = { ...rolesOf(ctx, req.user.id), emergency_helper: true, emergency_since: ctx.now() };
      saveRoles(ctx, r);
      return { saved: true, status: 'active' };
    },
  },
  {
    method: 'POST', path: '/api/helpers/roles/emergency-helper/opt-out',
    handler: (req) => {
      const r = { ...rolesOf(ctx, req.user.id), emergency_helper: false };
      saveRoles(ctx, r);
      return { saved: true, status: 'none' };
    },
  },
  {
    method: 'POST', path: '/api/helpers/roles/captain/apply',
    handler: (req) => {
      mustHelper(ctx, req.user);
      const r = rolesOf(ctx, req.user.id);
      if (r.captain_status === 'approved' || r.captain_status === 'pending') return { status: roleStatus(r.captain_status) };
      if (completedJobs(ctx, req.user.id) < 5) throw ctx.fail(422, 'not_eligible', 'Captains have completed at least 5 jobs');
      saveRoles(ctx, { ...r, captain_status: 'pending', captain_applied_at: ctx.now() });
      return { saved: true, status: 'pending' };
    },
  },
  {
    method: 'GET', path: '/api/helpers/guarantee/balance',
    handler: (req) => ({
      balance: (req.user.guarantee && req.user.guarantee.credits_balance) || 0, currency: req.user.preferred_currency || 'CAD',
      pool_balance: guaranteeCollected(ctx) / 100, rate: S.RATES.guarantee_percent / 100, rate_percent: S.RATES.guarantee_percent,
    }),
  },
  {
    method: 'GET', path: '/api/helpers/guarantee/claim',
    handler: (req) => {
      const mine = new Set(S.all(ctx, 'agreements').filter((a) => a.helper_id === req.user.id || a.requester_id === req.user.id).map((a) => a.id));
      const claim = S.all(ctx, 'claims').filter((c) => mine.has(c.agreement_id) && c.filed_by === req.user.id).sort(S.newestFirst)[0];
      if (!claim) return {};
      return { claim: { id: claim.id, status: claim.status, amount_cents: claim.amount_cents, credits_awarded: claim.credits_awarded || 0, currency: claim.currency, created_at: claim.created_at, updated_at: claim.resolved_at || claim.created_at } };
    },
  },
  {
    method: 'GET', path: '/api/helpers/guarantee/pool',
    handler: (req) => ({ pool: { balance: guaranteeCollected(ctx) / 100, currency: req.user.preferred_currency || 'CAD', updated_at: ctx.now() } }),
  },
  {
    method: 'GET', path: '/api/helpers/fee-breakdown',
    handler: (req) => {
      const amount = S.amountOf(req.query.amount);
      if (!(amount >= 0) || amount > 1000000) throw S.invalid(ctx, 'The amount must be between 0 and 1,000,000');
      const currency = (req.query.currency || req.user.preferred_currency || 'CAD').toUpperCase();
      const tier = S.tierOf(ctx, req.user.id);
      const b = S.feeBreakdown(Math.round(amount * 100), currency, tier);
      return {
        task_amount: amount, helper_payout: b.subtotal_cents / 100, platform_fee: b.platform_fee_cents / 100,
        guarantee_fee: b.guarantee_fee_cents / 100, community_fund_fee: b.community_fund_cents / 100, processing_fee: b.processing_fee_cents / 100,
        tax: b.tax_cents / 100, buyer_total: b.total_cents / 100, currency, buyer_subscription_tier: tier, rates: b.rates,
      };
    },
  },
  {
    method: 'GET', path: '/api/helpers/suggest/:taskId',
    handler: (req) => {
      const task = require('./_market').visibleTask(ctx, req.params.taskId, req.user);
      const poster = S.posterOf(task);
      return { helpers: helpers(ctx, req.user).filter((u) => u.id !== poster && available(u) && skillMatch(u, task.category)).slice(0, 10).map((u) => listed(ctx, u)) };
    },
  },
  {
    method: 'GET', path: '/api/helpers/captains',
    handler: (req) => ({ captains: helpers(ctx, req.user).filter((u) => rolesOf(ctx, u.id).captain_status === 'approved').map((u) => listed(ctx, u)) }),
  },
  {
    method: 'GET', path: '/api/helpers/mentors',
    handler: (req) => ({ mentors: helpers(ctx, req.user).filter((u) => rolesOf(ctx, u.id).mentor_status === 'approved').map((u) => listed(ctx, u)) }),
  },
  {
    method: 'GET', path: '/api/helpers/:helperId',
    handler: (req) => {
      const user = S.userById(ctx, req.params.helperId);
      if (!user || !S.isHelper(user) || user.deleted_at) throw ctx.fail(404, 'not_found', 'Helper not found');
      return { helper: detail(ctx, user) };
    },
  },
];

Object.assign(module.exports, { helpers, skillMatch, completedJobs, releaseBookings, releaseAccount, rolesOf });
