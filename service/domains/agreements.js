'use strict';
// Agreements: what an accepted offer becomes. Both parties read it; the
// requester pays, completes, shares the address, edits the cap and asks for
// extensions, which the helper approves or declines; either side cancels,
// reports a no-show or disputes; moderators resolve disputes.

const L = require('../lib/ledger');
const A = require('./_agreements');
const S = require('./_shared');
const T = require('./_trust');
const { moneyText } = require('./_words');
const { say } = require('../lib/texts');

const OPEN = new Set(['pending_payment', 'scheduled', 'in_progress', 'completion_payment_pending']);
const ENDED = new Set(['completed', 'cancelled', 'refunded', 'no_show']);
const { comp, currencyOf, isHourly, priceCents } = L;

function mustBeOpen(ctx, agreement) {
  if (!OPEN.has(agreement.status)) throw S.conflict(ctx, say`The agreement is ${agreement.status}`);
}

// While its agreement is disputed or refunded the task reads so too; when the
// dispute ends otherwise it reads as it did before. A task that has moved on
// (open again after a no-show) is left as it is.
const FOLLOWS_AGREEMENT = new Set(['scheduled', 'in_progress', 'completed']);
function followDispute(ctx, agreement) {
  const task = A.taskOf(ctx, agreement);
  if (!task) return;
  const held = (status) => status === 'disputed' || status === 'refunded';
  if (held(agreement.status)) {
    if (!held(task.status) && !FOLLOWS_AGREEMENT.has(task.status)) return;
    if (!held(task.status)) task.status_before_dispute = task.status;
    task.status = agreement.status;
  } else if (held(task.status)) {
    task.status = task.status_before_dispute || agreement.status;
    delete task.status_before_dispute;
  } else {
    return;
  }
  task.updated_at = ctx.now();
}

function otherParty(agreement, user) {
  return user.id === agreement.requester_id ? agreement.helper_id : agreement.requester_id;
}

// The fee a cancel costs the poster: a share of the price of a fixed-price
// booking whose payment is held, once its first chosen time is less than the
// window away. Cancelling earlier, a booking without a chosen time, and a
// cancel by the helper cost nothing.
function lateCancelFee(ctx, agreement, user) {
  const fee = S.CANCELLATION_FEE;
  if (!fee.enabled || user.id !== agreement.requester_id) return 0;
  if (agreement.status !== 'scheduled' || isHourly(agreement)) return 0;
  if (!agreement.payment || agreement.payment.status !== 'authorized') return 0;
  const start = A.firstChosenStart(agreement);
  if (start === undefined || start - Date.now() > fee.window_hours * 3600000) return 0;
  return Math.round((priceCents(ctx, agreement) * fee.percent) / 100);
}

module.exports = (ctx) => {
  return [
    {
      method: 'GET', path: '/api/agreements',
      handler: (req) => {
        const role = req.query.role;
        const statuses = typeof req.query.status === 'string' && req.query.status !== ''
          ? new Set(req.query.status.split(',').map((s) => s.trim()).filter(Boolean)) : null;
        const limit = S.limitOf(req.query, 20, 200);
        const rows = S.all(ctx, 'agreements')
          .filter((a) => (role === 'helper' ? a.helper_id === req.user.id
            : role === 'requester' || role === 'poster' || role === 'client' ? a.requester_id === req.user.id
              : A.isParty(a, req.user)))
          .map((a) => A.startIfDue(ctx, a))
          .filter((a) => S.inStatuses(statuses, a))
          .sort(S.newestFirst)
          .slice(0, limit);
        return { agreements: rows.map((a) => A.view(ctx, a, req.user)) };
      },
    },
    {
      method: 'GET', path: '/api/agreements/:agreementId',
      handler: (req) => ({ agreement: A.view(ctx, A.partyAgreement(ctx, req.params.agreementId, req.user, { moderatorToo: true }), req.user) }),
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/complete',
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        if (a.status === 'completed') return { status: 'completed' };
        mustBeOpen(ctx, a);
        if (a.status === 'pending_payment') throw S.conflict(ctx, say`The agreement is not paid yet`);
        if (req.user.id === a.helper_id) {
          // The helper asks; the requester confirms.
          a.completion_requested = true;
          A.tell(ctx, a.requester_id, 'task_completed', say`Completion requested`, say`Your helper marked the work as done.`, a);
          A.touch(ctx, a);
          return { status: 'completion_requested' };
        }
        const cents = priceCents(ctx, a);
        const pay = a.payment || {};
        // A fixed price authorised up front is held and captured now; an
        // hourly agreement's authorisation only keeps a card on file, so its
        // final charge is still to be taken.
        const held = pay.status === 'authorized' && !isHourly(a);
        if (cents <= 0 || pay.status === 'paid' || held || comp(a).mode === 'credits' || comp(a).mode === 'trade') {
          A.finishPaid(ctx, a, pay.payment_intent_id);
          return { status: 'completed' };
        }
        const charge = L.chargeSavedCard(ctx, a, L.chargeCents(ctx, a));
        if (charge.outcome === 'succeeded') {
          A.finishPaid(ctx, a, charge.intent.id);
          return { status: 'completed' };
        }
        a.status = 'completion_payment_pending';
        A.touch(ctx, a);
        const out = {
          status: 'completion_payment_pending',
          payment_action: { provider: 'stripe', client_secret: charge.intent.client_secret, payment_intent_id: charge.intent.id },
        };
        if (charge.decline_code) out.decline_code = charge.decline_code;
        return out;
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/cap',
      body: { type: 'object', required: ['max_spend'], properties: { max_spend: { type: 'number', exclusiveMinimum: 0 } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        A.requesterOnly(ctx, a, req.user);
        mustBeOpen(ctx, a);
        a.terms = a.terms || {};
        a.terms.comp = { ...comp(a), max_spend: req.body.max_spend };
        A.tell(ctx, a.helper_id, 'agreement_updated', say`Spending cap changed`, say`The cap is now ${req.body.max_spend}.`, a);
        A.touch(ctx, a);
        return { saved: true };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/cancel',
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        if (a.status === 'cancelled') return { status: 'cancelled' };
        mustBeOpen(ctx, a);
        const open = (a.hourly && a.hourly.sessions || []).some((s) => !s.checked_out_at);
        if (open) throw S.conflict(ctx, say`Check out before cancelling`);
        const feeCents = lateCancelFee(ctx, a, req.user);
        const fee = feeCents > 0 ? L.chargeCancellationFee(ctx, a, feeCents) : undefined;
        a.status = 'cancelled';
        a.cancelled_by = req.user.id;
        A.setTaskStatus(ctx, a, 'open');
        L.releaseAuthorisation(ctx, a);
        const feeText = fee ? say` A cancellation fee of ${say.money(fee.amount, fee.currency)} applies.` : '';
        A.tell(ctx, otherParty(a, req.user), 'task_cancelled', say`Agreement cancelled`, say`${S.displayName(req.user)} cancelled the agreement.${feeText}`, a);
        if (fee) A.tell(ctx, req.user.id, 'payment_charged', say`Cancellation fee charged`, say`The start was less than ${S.CANCELLATION_FEE.window_hours} hours away.${feeText}`, a);
        A.touch(ctx, a);
        return { status: 'cancelled' };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/no_show',
      body: { type: 'object', required: ['who'], properties: { who: { type: 'string', enum: ['helper', 'requester', 'client', 'poster'] } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        mustBeOpen(ctx, a);
        const absent = req.body.who === 'helper' ? a.helper_id : a.requester_id;
        if (absent === req.user.id) throw S.invalid(ctx, say`You cannot report yourself as absent`);
        a.status = 'no_show';
        a.no_show = { who: req.body.who, reported_by: req.user.id, reported_at: ctx.now() };
        if (req.body.who === 'helper') A.setTaskStatus(ctx, a, 'open');
        L.releaseAuthorisation(ctx, a);
        A.tell(ctx, absent, 'agreement_updated', say`No-show reported`, say`A no-show was reported on your agreement.`, a);
        A.touch(ctx, a);
        return { status: 'no_show' };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/share-address',
      body: { type: 'object', required: ['exact_address'], properties: { exact_address: { type: 'string', minLength: 1, maxLength: 500 } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        A.requesterOnly(ctx, a, req.user);
        if (ENDED.has(a.status)) throw S.conflict(ctx, say`The agreement is ${a.status}`);
        a.terms = a.terms || {};
        a.terms.location = { ...(a.terms.location || {}), exact_address: req.body.exact_address.trim() };
        A.tell(ctx, a.helper_id, 'agreement_updated', say`Address shared`, say`The exact address is now in the agreement.`, a);
        A.touch(ctx, a);
        return { saved: true };
      },
    },
    {
      method: 'DELETE', path: '/api/agreements/:agreementId/share-address',
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        A.requesterOnly(ctx, a, req.user);
        const had = !!(a.terms && a.terms.location && a.terms.location.exact_address);
        if (had) delete a.terms.location.exact_address;
        A.touch(ctx, a);
        return { removed: had };
      },
    },
    {
      method: 'GET', path: '/api/agreements/:agreementId/live-location',
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        // The requester sees where the helper is, while the work is under way.
        if (req.user.id !== a.requester_id) return { available: false, reason: 'requester_only' };
        if (!(a.status === 'scheduled' || a.status === 'in_progress')) return { available: false, reason: 'not_active' };
        const helper = S.userById(ctx, a.helper_id);
        const privacy = (helper && helper.privacy_settings) || {};
        if (privacy.share_location_active === false) return { available: false, reason: 'sharing_off' };
        const point = helper && helper.current_location && helper.current_location.coordinates;
        if (!Array.isArray(point) || point.length !== 2) return { available: false, reason: 'no_position' };
        const out = { available: true, lat: point[1], lng: point[0], display_name: S.displayName(helper) };
        if (helper.location_updated_at) out.updated_at = helper.location_updated_at;
        return out;
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/extension/request',
      body: {
        type: 'object', required: ['added_minutes', 'added_amount'],
        properties: { added_minutes: { type: 'integer' }, added_amount: { type: 'number' }, note: { type: 'string', maxLength: 1000 } },
      },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        A.requesterOnly(ctx, a, req.user);
        mustBeOpen(ctx, a);
        if (req.body.added_minutes <= 0 && req.body.added_amount <= 0) throw S.invalid(ctx, say`An extension must add time or money`);
        if (req.body.added_minutes < 0 || req.body.added_amount < 0) throw S.invalid(ctx, say`An extension cannot take time or money away`);
        if ((a.extensions || []).some((e) => e.status === 'pending_helper')) throw S.conflict(ctx, say`An extension is already waiting for an answer`);
        // The poster asks for more; it waits for the helper's answer.
        const ext = { id: ctx.id('ext'), status: 'pending_helper', added_minutes: req.body.added_minutes, added_amount: req.body.added_amount, requested_at: ctx.now() };
        if (req.body.note) ext.note = req.body.note;
        a.extensions = [...(a.extensions || []), ext];
        A.tell(ctx, a.helper_id, 'agreement_updated', say`Extension requested`, say`${S.displayName(req.user)} asked to extend the job.`, a);
        A.touch(ctx, a);
        return { saved: true, status: 'pending_helper' };
      },
    },
    ...['approve', 'decline'].map((verb) => ({
      method: 'POST', path: `/api/agreements/:agreementId/extension/${verb}`,
      body: { type: 'object', required: ['extension_id'], properties: { extension_id: { type: 'string', minLength: 1 } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        A.helperOnly(ctx, a, req.user);
        const ext = (a.extensions || []).find((e) => e.id === req.body.extension_id);
        if (!ext) throw ctx.fail(404, 'not_found', say`Extension not found`);
        if (ext.status !== 'pending_helper') throw S.conflict(ctx, say`The extension is already ${ext.status}`);
        ext.status = verb === 'approve' ? 'approved' : 'declined';
        ext.answered_at = ctx.now();
        // Approved, the extension's time and money raise the cap of hourly
        // work together, so the charge may grow by what was agreed.
        if (verb === 'approve' && isHourly(a)) {
          const c = comp(a);
          if (c.max_billable_hours) c.max_billable_hours += ext.added_minutes / 60;
          if (typeof c.max_spend === 'number') c.max_spend += Number(ext.added_amount) || 0;
        }
        const approved = ext.status === 'approved';
        A.tell(ctx, a.requester_id, 'agreement_updated', approved ? say`Extension approved` : say`Extension declined`,
          approved ? say`${S.displayName(req.user)} approved your extension.` : say`${S.displayName(req.user)} declined your extension.`, a);
        A.touch(ctx, a);
        return { saved: true, status: ext.status };
      },
    })),
    {
      method: 'POST', path: '/api/agreements/:agreementId/schedule/add',
      body: {
        type: 'object', required: ['start_at', 'end_at'],
        properties: { start_at: { type: 'string', minLength: 1 }, end_at: { type: 'string', minLength: 1 }, note: { type: 'string', maxLength: 500 } },
      },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        if (ENDED.has(a.status)) throw S.conflict(ctx, say`The agreement is ${a.status}`);
        const start = Date.parse(req.body.start_at);
        const end = Date.parse(req.body.end_at);
        if (!Number.isFinite(start) || !Number.isFinite(end)) throw S.invalid(ctx, say`The start and the end must be times`);
        if (end <= start) throw S.invalid(ctx, say`The end must be after the start`);
        a.schedule = a.schedule || { proposals: [], selected_slot_ids: [] };
        const slot = {
          id: ctx.id('slot'), start_at: new Date(start).toISOString(), end_at: new Date(end).toISOString(),
          created_by: req.user.id, required_workers: 1, remaining_workers: 1, claims: [],
        };
        if (req.body.note) slot.note = req.body.note;
        a.schedule.proposals = [...(a.schedule.proposals || []), slot];
        A.tell(ctx, otherParty(a, req.user), 'agreement_updated', say`New time proposed`, say`A time was proposed for your agreement.`, a);
        A.touch(ctx, a);
        return { saved: true };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/schedule/remove',
      body: { type: 'object', required: ['slot_id'], properties: { slot_id: { type: 'string', minLength: 1 } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        const schedule = a.schedule || { proposals: [], selected_slot_ids: [] };
        const slot = (schedule.proposals || []).find((s) => s.id === req.body.slot_id);
        if (!slot) throw ctx.fail(404, 'not_found', say`Slot not found`);
        if (slot.created_by && slot.created_by !== req.user.id && a.requester_id !== req.user.id) {
          throw S.forbidden(ctx, say`Only who proposed the time or the requester may remove it`);
        }
        schedule.proposals = schedule.proposals.filter((s) => s.id !== slot.id);
        schedule.selected_slot_ids = (schedule.selected_slot_ids || []).filter((id) => id !== slot.id);
        a.schedule = schedule;
        A.touch(ctx, a);
        return { removed: true };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/schedule/select',
      body: { type: 'object', required: ['slot_ids'], properties: { slot_ids: { type: 'array', items: { type: 'string' }, maxItems: 100 } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        const schedule = a.schedule || { proposals: [], selected_slot_ids: [] };
        const known = new Set((schedule.proposals || []).map((s) => s.id));
        const unknown = req.body.slot_ids.filter((id) => !known.has(id));
        if (unknown.length) throw S.invalid(ctx, say`Unknown slot: ${unknown[0]}`);
        schedule.selected_slot_ids = [...new Set(req.body.slot_ids)];
        a.schedule = schedule;
        A.tell(ctx, otherParty(a, req.user), 'agreement_updated', say`Time confirmed`, say`A time was confirmed for your agreement.`, a);
        A.touch(ctx, a);
        return { saved: true };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/request-refund',
      body: { type: 'object', required: ['reason'], properties: { reason: { type: 'string', maxLength: 2000 } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        A.requesterOnly(ctx, a, req.user);
        if (!req.body.reason.trim()) return { error: say`Please give a reason for the refund.` };
        if (!a.payment || a.payment.status !== 'paid') return { error: say`Only a paid agreement can be refunded.` };
        if (a.dispute && a.dispute.status === 'open') return { dispute_status: 'open' };
        a.dispute = { status: 'open', reason: req.body.reason.trim(), opened_at: ctx.now(), opened_by: req.user.id, kind: 'refund' };
        a.status_before_dispute = a.status;
        a.status = 'disputed';
        followDispute(ctx, a);
        L.holdEarning(ctx, a);
        A.tell(ctx, a.helper_id, 'agreement_updated', say`Refund requested`, say`The requester asked for a refund.`, a);
        A.touch(ctx, a);
        return { dispute_status: 'open' };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/vouch',
      body: { type: 'object', properties: { vouch: { type: 'string' }, noteText: { type: 'string', maxLength: 1000 } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        if (a.status !== 'completed') throw S.conflict(ctx, say`You can vouch once the agreement is completed`);
        const value = (req.body.vouch || 'yes').toLowerCase();
        if (!['yes', 'no'].includes(value)) throw S.invalid(ctx, say`vouch must be "yes" or "no"`);
        const to = otherParty(a, req.user);
        T.recordVouch(ctx, { from: req.user.id, to, value, note: req.body.noteText, agreement_id: a.id });
        return { saved: true };
      },
    },
    {
      method: 'GET', path: '/api/agreements/:agreementId/payment/status',
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        const out = { status: (a.payment && a.payment.status) || 'unpaid' };
        if (a.hourly && a.hourly.last_decline_code) out.decline_code = a.hourly.last_decline_code;
        return out;
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/dispute/open',
      body: { type: 'object', properties: { reason: { type: 'string', maxLength: 2000 } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        if (a.dispute && a.dispute.status === 'open') throw S.conflict(ctx, say`A dispute is already open`);
        if (a.status === 'cancelled' || a.status === 'pending_payment') throw S.conflict(ctx, say`The agreement is ${a.status}`);
        a.dispute = { status: 'open', reason: (req.body.reason || '').trim() || say`No reason given`, opened_at: ctx.now(), opened_by: req.user.id };
        a.status_before_dispute = a.status;
        a.status = 'disputed';
        followDispute(ctx, a);
        L.holdEarning(ctx, a);
        A.tell(ctx, otherParty(a, req.user), 'agreement_updated', say`Dispute opened`, say`A dispute was opened on your agreement.`, a);
        A.touch(ctx, a);
        return { status: 'disputed' };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/dispute/resolve',
      body: { type: 'object', properties: { resolution: { type: 'string', maxLength: 2000 }, outcome: { type: 'string' } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user, { moderatorToo: true });
        if (!a.dispute || a.dispute.status !== 'open') throw S.conflict(ctx, say`There is no open dispute`);
        const moderator = S.isModerator(req.user);
        // The party who opened it may withdraw it; only a moderator decides it.
        if (!moderator && a.dispute.opened_by !== req.user.id) throw S.forbidden(ctx, say`Only a moderator or who opened the dispute may close it`);
        const resolution = (req.body.resolution || (moderator ? 'resolved' : 'withdrawn')).trim();
        a.dispute = { ...a.dispute, status: 'resolved', resolution, outcome: req.body.outcome || resolution, resolved_at: ctx.now(), resolved_by: req.user.id };
        if (moderator && /refund/i.test(resolution) && a.payment && a.payment.status === 'paid') {
          a.status = 'refunded';
          a.payment.status = 'refunded';
          L.settleDispute(ctx, a, true);
        } else {
          a.status = a.status_before_dispute || 'completed';
          L.settleDispute(ctx, a, false);
        }
        followDispute(ctx, a);
        for (const id of [a.requester_id, a.helper_id]) {
          A.tell(ctx, id, 'agreement_updated', say`Dispute resolved`, say`The dispute was resolved: ${resolution}.`, a);
          S.emitToUser(ctx, id, 'dispute_resolved', { agreement_id: a.id, resolution });
        }
        A.touch(ctx, a);
        return { status: a.status };
      },
    },
    {
      method: 'GET', path: '/api/agreements/:agreementId/reviews',
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        const mine = S.all(ctx, 'reviews').find((r) => r.agreement_id === a.id && r.reviewer_id === req.user.id);
        return { saved: !!mine, status: mine ? 'reviewed' : 'not_reviewed' };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/tip/paypal',
      body: { type: 'object', required: ['amount'], properties: { amount: { type: 'string' }, currency: { type: 'string' } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        A.requesterOnly(ctx, a, req.user);
        const amount = S.amountOf(req.body.amount);
        if (!(amount > 0) || amount > 1000) throw S.invalid(ctx, say`The tip must be more than 0 and at most 1,000`);
        if (a.status !== 'completed') throw S.conflict(ctx, say`Tips are for completed agreements`);
        const order = { id: ctx.id('order'), agreement_id: a.id, user_id: req.user.id, amount, currency: req.body.currency || currencyOf(a), status: 'created', created_at: ctx.now() };
        S.col(ctx, 'paypal_orders').set(order.id, order);
        ctx.store.changed();
        return { status: 'created', offer_id: order.id };
      },
    },
    {
      method: 'POST', path: '/api/agreements/:agreementId/tip/paypal-success',
      body: { type: 'object', required: ['order_id'], properties: { order_id: { type: 'string' }, payer_id: { type: 'string' } } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        A.requesterOnly(ctx, a, req.user);
        const order = S.col(ctx, 'paypal_orders').get(req.body.order_id);
        if (!order || order.agreement_id !== a.id || order.user_id !== req.user.id) throw ctx.fail(404, 'not_found', say`Order not found`);
        if (order.status === 'captured') return { status: 'captured' };
        order.status = 'captured';
        A.recordTip(ctx, a, order.amount, order.currency, `paypal:${order.id}`);
        return { status: 'captured' };
      },
    },
  ];
};

// The price the agreement screens show, as the ledger counts it.
module.exports.priceCents = L.priceCents;
