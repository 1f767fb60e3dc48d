'use strict';
// Quick offers: a job offered straight to a person, without a posted task.
// A booking request waiting for the helper's answer is listed and answered
// here too.
const M = require('./_market');
const O = require('./_offers');
const { say } = require('../lib/texts');

module.exports = (ctx) => {
  const { s } = ctx;
  const listed = (o) => o.kind === 'quick' || o.kind === 'booking';
  const quick = () => M.all(ctx, 'offers').filter(listed);

  function own(req) {
    const o = O.partyOffer(ctx, req.params.offerId, req.user);
    if (!listed(o)) throw ctx.fail(404, 'not_found', say`Quick offer not found`);
    return o;
  }

  return [
    { method: 'POST', path: '/api/quick-offers', body: ctx.schema('CreateOfferRequest'),
      handler: (req) => O.idempotent(ctx, req, 'quick', () => {
        const b = req.body;
        if (!b.to_user_id) throw ctx.fail(422, 'validation_error', say`Choose the person to make the offer to`);
        if (b.to_user_id === req.user.id) throw ctx.fail(422, 'validation_error', say`You cannot make an offer to yourself`);
        const to = ctx.user(b.to_user_id);
        if (!to || to.deleted_at || to.deactivated_at) throw ctx.fail(404, 'not_found', say`User not found`);
        if ((to.blocked_user_ids || []).includes(req.user.id)) throw ctx.fail(403, 'forbidden', say`This person does not take offers from you`);
        O.checkComp(ctx, b.comp);
        if ((b.message || '').length > 2000) throw ctx.fail(422, 'validation_error', say`The message must be at most 2,000 characters`);
        const task = b.task_id ? M.ownTask(ctx, b.task_id, req.user) : null;
        const o = { id: ctx.id('qoffer'), kind: 'quick', task_id: task ? task.id : null, title: task ? task.title : b.message ? b.message.slice(0, 80) : say`Quick job`, from_user_id: req.user.id, to_user_id: to.id, helper_id: to.id, requester_id: req.user.id,
          direction: 'buyer_to_helper', message: b.message || null, status: 'pending', proposal: { comp: b.comp || null }, created_at: ctx.now() };
        ctx.store.collection('offers').set(o.id, o);
        const conversation = M.ensureConversation(ctx, req.user.id, to.id, o.task_id);
        ctx.store.changed();
        ctx.notify(to.id, { type: 'quick_offer', title: say`Quick offer`, body: say`${req.user.display_name} offered you a job.`, action_url: `tundo://inbox/${conversation.id}`, data: { offer_id: o.id } });
        return { saved: true, offer_id: o.id, conversation_id: conversation.id, status: 'pending' };
      }) },
    { method: 'POST', path: '/api/quick-offers/:offerId/accept', handler: (req) => O.accept(ctx, own(req), req.user) },
    { method: 'POST', path: '/api/quick-offers/:offerId/decline', handler: (req) => O.decline(ctx, own(req), req.user) },
    { method: 'DELETE', path: '/api/quick-offers/:offerId',
      handler: (req) => {
        const o = own(req);
        if (o.from_user_id !== req.user.id) throw ctx.fail(403, 'forbidden', say`Only the sender can withdraw an offer`);
        if (o.status !== 'pending') throw ctx.fail(409, 'offer_not_pending', say`The offer is ${o.status}`);
        o.status = 'withdrawn';
        if (o.kind === 'booking') O.closeBooking(ctx, o, 'withdrawn');
        ctx.store.changed();
        return { removed: true, status: 'withdrawn', offer_id: o.id };
      } },
    { method: 'GET', path: '/api/quick-offers/incoming', query: s.obj({ status: s.str(50) }),
      handler: (req) => ({ offers: quick().filter((o) => o.to_user_id === req.user.id && (!req.query.status || o.status === req.query.status)).sort(M.newestFirst).map((o) => O.offerView(ctx, o, req.user)) }) },
    { method: 'GET', path: '/api/quick-offers/outgoing', query: s.obj({ status: s.str(50) }),
      handler: (req) => ({ offers: quick().filter((o) => o.from_user_id === req.user.id && (!req.query.status || o.status === req.query.status)).sort(M.newestFirst).map((o) => O.offerView(ctx, o, req.user)) }) },
  ];
};
