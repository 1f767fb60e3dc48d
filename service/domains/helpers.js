'use strict';
// Helpers: finding them, a helper's own availability, helper mode and listing
// place (with what such a change does to bookings), preferred helpers,
// helper roles, the guarantee fund and the fee breakdown.

const S = require('./_shared');
const L = require('../lib/ledger');
const Leaving = require('./_leaving');
const M = require('./_market');
const Tasks = require('./_tasks');
const { say } = require('../lib/texts');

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
  if (!S.isHelper(user)) throw S.forbidden(ctx, say`Turn on helper mode first`);
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/helpers',
    handler: (req) => ({ helpers: M.helpers(ctx, req.user).filter((u) => M.skillMatch(u, req.query.category)).slice(0, S.limitOf(req.query, 20)).map((u) => listed(ctx, u)) }),
  },
  {
    method: 'GET', path: '/api/helpers/available',
    handler: (req) => {
      const q = req.query;
      const here = q.lat !== undefined && q.lng !== undefined && Number.isFinite(Number(q.lat)) && Number.isFinite(Number(q.lng)) ? { lat: Number(q.lat), lng: Number(q.lng) } : undefined;
      const radius = Number(q.max_distance_km) > 0 ? Number(q.max_distance_km) : undefined;
      const rows = M.helpers(ctx, req.user).filter((u) => available(u)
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
        out.booking_conflicts = Leaving.releaseBookings(ctx, req.user, 'helper_mode_off');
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
      if (req.body.helper_neighborhood_id && !S.col(ctx, 'neighborhoods').get(req.body.helper_neighborhood_id)) throw ctx.fail(404, 'not_found', say`Neighbourhood not found`);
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
        if (!(d >= 1 && d <= 200)) throw S.invalid(ctx, say`The maximum distance must be between 1 and 200 km`);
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
      if (!S.isHelper(helper)) throw ctx.fail(404, 'not_found', say`Helper not found`);
      if (helper.id === req.user.id) throw S.invalid(ctx, say`You cannot prefer yourself`);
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
      if (!S.isHelper(helper) || helper.id === req.user.id) throw S.invalid(ctx, say`Choose another helper`);
      if ((helper.blocked_user_ids || []).includes(req.user.id)) throw S.forbidden(ctx, say`This person does not take bookings from you`);
      let task = null;
      let pickedId;
      if (req.body.task_id) {
        const picked = S.mustGet(ctx, 'tasks', req.body.task_id, say`Task`);
        if (S.posterOf(picked) !== req.user.id) throw S.forbidden(ctx, say`You can only rebook for your own task`);
        // A finished task is done again as a new one (once per helper asked);
        // a live one already has its helper.
        const waiting = S.all(ctx, 'offers').find((o) => o.rebook_from === picked.id && o.to_user_id === helper.id && o.status === 'pending');
        if (waiting) task = S.col(ctx, 'tasks').get(waiting.task_id);
        else if (Tasks.FINAL.has(picked.status)) task = Tasks.postCopy(ctx, picked);
        else if (picked.status !== 'open') throw ctx.fail(409, 'task_not_open', say`The task is ${picked.status}`);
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
      S.notify(ctx, helper.id, { type: task ? 'new_offer' : 'task_assigned', title: say`Asked to help again`, body: task ? say`${S.displayName(req.user)} would like to book you again for “${task.title}”.` : say`${S.displayName(req.user)} would like to book you again.`, action_url: offer ? 'tundo://offers' : null, data: { rebook_id: request.id, task_id: task ? task.id : undefined, offer_id: offer ? offer.id : undefined } });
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
      if (completedJobs(ctx, req.user.id) < 5) throw ctx.fail(422, 'not_eligible', say`Captains have completed at least 5 jobs`);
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
      if (!(amount >= 0) || amount > 1000000) throw S.invalid(ctx, say`The amount must be between 0 and 1,000,000`);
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
      const task = M.visibleTask(ctx, req.params.taskId, req.user);
      const poster = S.posterOf(task);
      return { helpers: M.helpers(ctx, req.user).filter((u) => u.id !== poster && available(u) && M.skillMatch(u, task.category)).slice(0, 10).map((u) => listed(ctx, u)) };
    },
  },
  {
    method: 'GET', path: '/api/helpers/captains',
    handler: (req) => ({ captains: M.helpers(ctx, req.user).filter((u) => rolesOf(ctx, u.id).captain_status === 'approved').map((u) => listed(ctx, u)) }),
  },
  {
    method: 'GET', path: '/api/helpers/mentors',
    handler: (req) => ({ mentors: M.helpers(ctx, req.user).filter((u) => rolesOf(ctx, u.id).mentor_status === 'approved').map((u) => listed(ctx, u)) }),
  },
  {
    method: 'GET', path: '/api/helpers/:helperId',
    handler: (req) => {
      const user = S.userById(ctx, req.params.helperId);
      if (!user || !S.isHelper(user) || user.deleted_at) throw ctx.fail(404, 'not_found', say`Helper not found`);
      return { helper: detail(ctx, user) };
    },
  },
];
