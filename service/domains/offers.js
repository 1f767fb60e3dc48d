'use strict';
// Offers on tasks: a helper offers to do a task (or a poster offers it to a
// helper); the one it is addressed to accepts, declines or sends it back for
// revision, and an accepted offer becomes an agreement for both.
const M = require('./_market');
const O = require('./_offers');
const { compSay } = require('./_words');
const { say } = require('../lib/texts');

module.exports = (ctx) => {
  const { s } = ctx;
  const offers = () => ctx.store.collection('offers');

  return [
    { method: 'GET', path: '/api/offers', query: s.obj({ limit: s.int() }),
      handler: (req) => {
        const limit = Number(req.query.limit) > 0 ? Math.min(200, Number(req.query.limit)) : 50;
        const list = M.all(ctx, 'offers').filter((o) => o.kind !== 'quick' && (o.from_user_id === req.user.id || o.to_user_id === req.user.id)).sort(M.newestFirst);
        return { offers: list.slice(0, limit).map((o) => O.offerView(ctx, o, req.user)) };
      } },
    { method: 'POST', path: '/api/offers', body: ctx.schema('CreateOfferRequest'),
      handler: (req) => O.idempotent(ctx, req, 'offer', () => {
        const b = req.body;
        if (!b.task_id) throw ctx.fail(422, 'validation_error', say`Choose the task this offer is for`);
        const task = M.visibleTask(ctx, b.task_id, req.user);
        O.checkComp(ctx, b.comp);
        if ((b.message || '').length > 2000) throw ctx.fail(422, 'validation_error', say`The message must be at most 2,000 characters`);
        let to = b.to_user_id || null;
        const isPoster = task.poster_id === req.user.id;
        if (isPoster) {
          if (!to) throw ctx.fail(422, 'validation_error', say`Choose the helper to make the offer to`);
        } else {
          to = task.poster_id;
        }
        if (to === req.user.id) throw ctx.fail(422, 'validation_error', say`You cannot make an offer to yourself`);
        const target = ctx.user(to);
        if (!target || target.deleted_at || target.deactivated_at) throw ctx.fail(404, 'not_found', say`User not found`);
        if (task.status !== 'open') throw ctx.fail(409, 'task_not_open', say`The task is ${task.status}`);
        // A new offer between the same two people about the task replaces the pending one (a counter-offer).
        let countered = false;
        for (const old of M.all(ctx, 'offers')) {
          // A booking request keeps its hours until the helper answers it.
          if (old.kind !== 'booking' && old.task_id === task.id && old.status === 'pending' && ((old.from_user_id === req.user.id && old.to_user_id === to) || (old.from_user_id === to && old.to_user_id === req.user.id))) {
            old.status = 'countered';
            if (old.from_user_id === to) countered = true;
          }
        }
        const helperId = isPoster ? to : req.user.id;
        const o = { id: ctx.id('offer'), kind: 'task', task_id: task.id, from_user_id: req.user.id, to_user_id: to, helper_id: helperId, requester_id: task.poster_id,
          direction: isPoster ? 'buyer_to_helper' : 'helper_to_buyer', message: b.message || null, status: 'pending', proposal: { comp: b.comp || task.comp || null }, created_at: ctx.now() };
        offers().set(o.id, o);
        const conversation = M.ensureConversation(ctx, task.poster_id, helperId, task.id);
        ctx.store.changed();
        // An answer to their own offer is told as one, with the terms it names.
        const told = countered
          ? { title: say`Counter-offer`, body: say`${req.user.display_name} countered your offer for “${task.title}” with ${compSay(o.proposal.comp)}.` }
          : { title: say`New offer`, body: say`${req.user.display_name} sent an offer for “${task.title}”.` };
        ctx.notify(to, { type: 'new_bid', ...told, action_url: O.offerLink(ctx, o), data: { offer_id: o.id, task_id: task.id } });
        return { saved: true, offer_id: o.id, conversation_id: conversation.id, status: 'pending' };
      }) },
    { method: 'POST', path: '/api/offers/:offerId/accept', handler: (req) => O.accept(ctx, O.partyOffer(ctx, req.params.offerId, req.user), req.user) },
    { method: 'POST', path: '/api/offers/:offerId/accept-by-helper',
      handler: (req) => {
        const o = O.partyOffer(ctx, req.params.offerId, req.user);
        if (o.helper_id !== req.user.id) throw ctx.fail(403, 'forbidden', say`Only the helper can accept this way`);
        return O.accept(ctx, o, req.user);
      } },
    { method: 'POST', path: '/api/offers/:offerId/decline', handler: (req) => O.decline(ctx, O.partyOffer(ctx, req.params.offerId, req.user), req.user) },
    { method: 'POST', path: '/api/offers/:offerId/request-revision',
      handler: (req) => {
        const o = O.partyOffer(ctx, req.params.offerId, req.user);
        if (o.to_user_id !== req.user.id) throw ctx.fail(403, 'forbidden', say`Only the one the offer was made to can ask for a revision`);
        if (o.status !== 'pending') throw ctx.fail(409, 'offer_not_pending', say`The offer is ${o.status}`);
        if (o.kind === 'booking') throw ctx.fail(409, 'booking_offer', say`A booking request is accepted or declined`);
        o.status = 'revision_requested';
        ctx.store.changed();
        ctx.notify(o.from_user_id, { type: 'offer_revision', title: say`Offer sent back`, body: say`${req.user.display_name} asked you to revise your offer.`, action_url: O.offerLink(ctx, o), data: { offer_id: o.id, task_id: o.task_id } });
        return { saved: true, status: 'revision_requested', offer_id: o.id };
      } },
  ];
};
