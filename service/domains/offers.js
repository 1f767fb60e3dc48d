'use strict';
// Offers on tasks: a helper offers to do a task (or a poster offers it to a
// helper); the one it is addressed to accepts, declines or sends it back for
// revision, and an accepted offer becomes an agreement for both.
const M = require('./_market');
const S = require('./_shared');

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
    if (comp[f] != null && (comp[f] < 0 || comp[f] > 1000000)) throw ctx.fail(422, 'validation_error', `${S.COMP_NAMES[f]} must be between 0 and 1,000,000`);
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
  if (!o) throw ctx.fail(404, 'not_found', 'Offer not found');
  if (o.from_user_id !== user.id && o.to_user_id !== user.id) throw ctx.fail(403, 'forbidden', 'This offer is not yours');
  return o;
}

function mustBePending(ctx, o) {
  if (!['pending', 'revision_requested'].includes(o.status)) throw ctx.fail(409, 'offer_not_pending', `The offer is ${o.status}`);
}

// Once a single-helper task has its helper, the other offers and requests on
// it are closed (the hired helper's own request counts as accepted).
function closeOthers(ctx, task, keptOfferId, helperId) {
  if (task.team && task.team.enabled) return;
  for (const other of M.all(ctx, 'offers')) {
    if (other.task_id !== task.id || other.id === keptOfferId || other.status !== 'pending') continue;
    other.status = 'declined';
    if (other.kind === 'booking') require('./schedule').closeBooking(ctx, other, 'declined');
  }
  for (const r of M.all(ctx, 'task_requests')) if (r.task_id === task.id && r.status === 'pending') r.status = r.helper_id === helperId ? 'accepted' : 'declined';
}

// The recipient accepts; the offer becomes an agreement.
function accept(ctx, o, user) {
  if (o.to_user_id !== user.id) throw ctx.fail(403, 'forbidden', 'Only the one the offer was made to can accept it');
  mustBePending(ctx, o);
  if (o.kind === 'booking') return require('./schedule').acceptBooking(ctx, o, user);
  const askedFor = o.task_id || null;
  let task = askedFor ? ctx.store.collection('tasks').get(askedFor) : null;
  if (task && task.status !== 'open' && !(task.team && task.team.enabled)) throw ctx.fail(409, 'task_not_open', `The task is ${task.status}`);
  // A job offered without a posted task gets a task of its own, as a booking does.
  if (!task) {
    task = M.jobTask(ctx, { requesterId: o.requester_id, helperId: o.helper_id, title: o.title || 'Quick job', description: o.message, comp: (o.proposal && o.proposal.comp) || null, source: 'quick_offer' });
    o.task_id = task.id;
  }
  const agreement = M.createAgreement(ctx, { task, requesterId: o.requester_id, helperId: o.helper_id, comp: (o.proposal && o.proposal.comp) || task.comp, source: o.kind === 'quick' ? 'quick_offer' : 'offer', sourceId: o.id, notes: o.message || null, chatTaskId: askedFor });
  o.status = 'accepted';
  o.agreement_id = agreement.id;
  o.responded_at = ctx.now();
  closeOthers(ctx, task, o.id, o.helper_id);
  ctx.store.changed();
  ctx.notify(o.from_user_id, { type: 'bid_accepted', title: 'Offer accepted', body: `${user.display_name} accepted your offer for “${task.title}”.`, action_url: `tundo://agreements/${agreement.id}`, data: { offer_id: o.id, agreement_id: agreement.id, task_id: o.task_id } });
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
  if (o.to_user_id !== user.id) throw ctx.fail(403, 'forbidden', 'Only the one the offer was made to can decline it');
  mustBePending(ctx, o);
  if (o.kind === 'booking') return require('./schedule').declineBooking(ctx, o, user);
  o.status = 'declined';
  o.responded_at = ctx.now();
  ctx.store.changed();
  ctx.notify(o.from_user_id, { type: 'offer_declined', title: 'Offer declined', body: `${user.display_name} declined your offer.`, action_url: offerLink(ctx, o), data: { offer_id: o.id, task_id: o.task_id } });
  return { saved: true, status: 'declined', offer_id: o.id };
}

module.exports = (ctx) => {
  const { s } = ctx;
  const offers = () => ctx.store.collection('offers');

  return [
    { method: 'GET', path: '/api/offers', query: s.obj({ limit: s.int() }),
      handler: (req) => {
        const limit = Number(req.query.limit) > 0 ? Math.min(200, Number(req.query.limit)) : 50;
        const list = M.all(ctx, 'offers').filter((o) => o.kind !== 'quick' && (o.from_user_id === req.user.id || o.to_user_id === req.user.id)).sort(M.newestFirst);
        return { offers: list.slice(0, limit).map((o) => offerView(ctx, o, req.user)) };
      } },
    { method: 'POST', path: '/api/offers', body: ctx.schema('CreateOfferRequest'),
      handler: (req) => idempotent(ctx, req, 'offer', () => {
        const b = req.body;
        if (!b.task_id) throw ctx.fail(422, 'validation_error', 'Choose the task this offer is for');
        const task = M.visibleTask(ctx, b.task_id, req.user);
        checkComp(ctx, b.comp);
        if ((b.message || '').length > 2000) throw ctx.fail(422, 'validation_error', 'The message must be at most 2,000 characters');
        let to = b.to_user_id || null;
        const isPoster = task.poster_id === req.user.id;
        if (isPoster) {
          if (!to) throw ctx.fail(422, 'validation_error', 'Choose the helper to make the offer to');
        } else {
          to = task.poster_id;
        }
        if (to === req.user.id) throw ctx.fail(422, 'validation_error', 'You cannot make an offer to yourself');
        const target = ctx.user(to);
        if (!target || target.deleted_at || target.deactivated_at) throw ctx.fail(404, 'not_found', 'User not found');
        if (task.status !== 'open') throw ctx.fail(409, 'task_not_open', `The task is ${task.status}`);
        // A new offer between the same two people about the task replaces the pending one (a counter-offer).
        for (const old of M.all(ctx, 'offers')) {
          // A booking request keeps its hours until the helper answers it.
          if (old.kind !== 'booking' && old.task_id === task.id && old.status === 'pending' && ((old.from_user_id === req.user.id && old.to_user_id === to) || (old.from_user_id === to && old.to_user_id === req.user.id))) old.status = 'countered';
        }
        const helperId = isPoster ? to : req.user.id;
        const o = { id: ctx.id('offer'), kind: 'task', task_id: task.id, from_user_id: req.user.id, to_user_id: to, helper_id: helperId, requester_id: task.poster_id,
          direction: isPoster ? 'buyer_to_helper' : 'helper_to_buyer', message: b.message || null, status: 'pending', proposal: { comp: b.comp || task.comp || null }, created_at: ctx.now() };
        offers().set(o.id, o);
        const conversation = M.ensureConversation(ctx, task.poster_id, helperId, task.id);
        ctx.store.changed();
        ctx.notify(to, { type: 'new_bid', title: 'New offer', body: `${req.user.display_name} sent an offer for “${task.title}”.`, action_url: offerLink(ctx, o), data: { offer_id: o.id, task_id: task.id } });
        return { saved: true, offer_id: o.id, conversation_id: conversation.id, status: 'pending' };
      }) },
    { method: 'POST', path: '/api/offers/:offerId/accept', handler: (req) => accept(ctx, partyOffer(ctx, req.params.offerId, req.user), req.user) },
    { method: 'POST', path: '/api/offers/:offerId/accept-by-helper',
      handler: (req) => {
        const o = partyOffer(ctx, req.params.offerId, req.user);
        if (o.helper_id !== req.user.id) throw ctx.fail(403, 'forbidden', 'Only the helper can accept this way');
        return accept(ctx, o, req.user);
      } },
    { method: 'POST', path: '/api/offers/:offerId/decline', handler: (req) => decline(ctx, partyOffer(ctx, req.params.offerId, req.user), req.user) },
    { method: 'POST', path: '/api/offers/:offerId/request-revision',
      handler: (req) => {
        const o = partyOffer(ctx, req.params.offerId, req.user);
        if (o.to_user_id !== req.user.id) throw ctx.fail(403, 'forbidden', 'Only the one the offer was made to can ask for a revision');
        if (o.status !== 'pending') throw ctx.fail(409, 'offer_not_pending', `The offer is ${o.status}`);
        if (o.kind === 'booking') throw ctx.fail(409, 'booking_offer', 'A booking request is accepted or declined');
        o.status = 'revision_requested';
        ctx.store.changed();
        ctx.notify(o.from_user_id, { type: 'offer_revision', title: 'Offer sent back', body: `${req.user.display_name} asked you to revise your offer.`, action_url: offerLink(ctx, o), data: { offer_id: o.id, task_id: o.task_id } });
        return { saved: true, status: 'revision_requested', offer_id: o.id };
      } },
  ];
};

Object.assign(module.exports, { offerView, offerLink, accept, decline, closeOthers, partyOffer, checkComp, idempotent });
