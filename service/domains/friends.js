'use strict';
// Friends: requests, answers, family marks and removal, with the realtime
// events "friend_request_received", "friend_request_accepted" and
// "friend_removed". Blocks and the target's privacy are respected.

const S = require('./_shared');
const { say } = require('../lib/texts');

const pairId = (a, b) => `fr_${[a, b].sort().join('__')}`;
const friendship = (ctx, a, b) => S.col(ctx, 'friendships').get(pairId(a, b));

function blocked(ctx, a, b) {
  const ua = S.userById(ctx, a);
  const ub = S.userById(ctx, b);
  const list = (u) => (u && Array.isArray(u.blocked_user_ids) ? u.blocked_user_ids : []);
  const blocks = S.all(ctx, 'blocks');
  return list(ua).includes(b) || list(ub).includes(a) || blocks.some((x) => (x.user_id === a && x.blocked_user_id === b) || (x.user_id === b && x.blocked_user_id === a));
}

function pending(ctx, from, to) {
  return S.all(ctx, 'friend_requests').find((r) => r.requester_id === from && r.target_user_id === to && r.status === 'pending');
}

function row(ctx, f, me) {
  const other = f.user_ids.find((id) => id !== me);
  return { friendship_id: f.id, user: S.card(ctx, other), is_family: !!(f.family && f.family[me]), created_at: f.created_at };
}

function requestRow(ctx, r, otherId) {
  const out = { id: r.id, requester_id: r.requester_id, target_user_id: r.target_user_id, status: r.status, from_user: S.card(ctx, otherId), created_at: r.created_at };
  if (r.message) out.message = r.message;
  return out;
}

function mustFriendship(ctx, me, key) {
  const f = S.col(ctx, 'friendships').get(key) || friendship(ctx, me, key);
  if (!f) throw ctx.fail(404, 'not_found', say`You are not friends`);
  if (!f.user_ids.includes(me)) throw S.forbidden(ctx, say`This friendship is not yours`);
  return f;
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/friends',
    handler: (req) => {
      const rows = S.all(ctx, 'friendships').filter((f) => f.user_ids.includes(req.user.id)).map((f) => row(ctx, f, req.user.id))
        .filter((r) => req.query.family !== 'true' || r.is_family).sort((a, b) => String(a.user.display_name).localeCompare(String(b.user.display_name)));
      return { friends: rows, count: rows.length };
    },
  },
  {
    method: 'GET', path: '/api/friends/requests',
    handler: (req) => {
      const mine = S.all(ctx, 'friend_requests').filter((r) => r.status === 'pending').sort(S.newestFirst);
      const incoming = mine.filter((r) => r.target_user_id === req.user.id).map((r) => requestRow(ctx, r, r.requester_id));
      const outgoing = mine.filter((r) => r.requester_id === req.user.id).map((r) => requestRow(ctx, r, r.target_user_id));
      return { incoming, outgoing, incoming_count: incoming.length, outgoing_count: outgoing.length };
    },
  },
  {
    method: 'POST', path: '/api/friends/requests',
    body: { type: 'object', required: ['target_user_id'], properties: { target_user_id: { type: 'string', minLength: 1 }, message: { type: 'string', maxLength: 500 } } },
    handler: (req) => {
      const target = S.mustUser(ctx, req.body.target_user_id);
      if (target.id === req.user.id) throw S.invalid(ctx, say`You cannot befriend yourself`);
      if (blocked(ctx, req.user.id, target.id)) throw S.forbidden(ctx, say`You cannot send this person a request`);
      if (target.privacy_settings && target.privacy_settings.allow_friend_requests === false) throw S.forbidden(ctx, say`This neighbour does not take friend requests`);
      if (friendship(ctx, req.user.id, target.id)) throw S.conflict(ctx, say`You are already friends`);
      const already = pending(ctx, req.user.id, target.id);
      if (already) return { request_id: already.id, status: 'pending' };
      // A request both ways is a friendship at once.
      const reverse = pending(ctx, target.id, req.user.id);
      if (reverse) {
        reverse.status = 'accepted';
        reverse.answered_at = ctx.now();
        const f = { id: pairId(req.user.id, target.id), user_ids: [req.user.id, target.id], family: {}, created_at: ctx.now() };
        S.col(ctx, 'friendships').set(f.id, f);
        S.emitToUser(ctx, target.id, 'friend_request_accepted', { request_id: reverse.id, user_id: req.user.id });
        ctx.store.changed();
        return { request_id: reverse.id, status: 'accepted' };
      }
      const r = { id: ctx.id('frq'), requester_id: req.user.id, target_user_id: target.id, message: req.body.message ? S.text(req.body.message, 500) : undefined, status: 'pending', created_at: ctx.now() };
      S.col(ctx, 'friend_requests').set(r.id, r);
      S.emitToUser(ctx, target.id, 'friend_request_received', { request_id: r.id, user_id: req.user.id });
      S.notify(ctx, target.id, { type: 'friend_request', title: say`Friend request`, body: say`${S.displayName(req.user)} wants to be friends.`, action_url: 'tundo://community/people/requests', data: { request_id: r.id } });
      ctx.store.changed();
      return { request_id: r.id, status: 'pending' };
    },
  },
  {
    method: 'PATCH', path: '/api/friends/requests/:requestId',
    body: { type: 'object', required: ['action'], properties: { action: { type: 'string', enum: ['accept', 'decline'] } } },
    handler: (req) => {
      const r = S.mustGet(ctx, 'friend_requests', req.params.requestId, say`Friend request`);
      if (r.target_user_id !== req.user.id) throw S.forbidden(ctx, say`Only who was asked may answer`);
      if (r.status !== 'pending') throw S.conflict(ctx, say`The request is already ${r.status}`);
      r.answered_at = ctx.now();
      if (req.body.action === 'accept') {
        if (blocked(ctx, r.requester_id, req.user.id)) throw S.forbidden(ctx, say`You cannot accept this request`);
        r.status = 'accepted';
        const f = { id: pairId(r.requester_id, req.user.id), user_ids: [r.requester_id, req.user.id], family: {}, created_at: ctx.now() };
        S.col(ctx, 'friendships').set(f.id, f);
        S.emitToUser(ctx, r.requester_id, 'friend_request_accepted', { request_id: r.id, user_id: req.user.id });
        S.notify(ctx, r.requester_id, { type: 'friend_request_accepted', title: say`Friend request accepted`, body: say`${S.displayName(req.user)} accepted your request.`, action_url: 'tundo://community/people', data: { request_id: r.id } });
      } else {
        r.status = 'declined';
      }
      ctx.store.changed();
      return { status: r.status };
    },
  },
  {
    method: 'DELETE', path: '/api/friends/requests/:requestId',
    handler: (req) => {
      const r = S.mustGet(ctx, 'friend_requests', req.params.requestId, say`Friend request`);
      if (r.requester_id !== req.user.id) throw S.forbidden(ctx, say`Only who sent the request may cancel it`);
      if (r.status !== 'pending') throw S.conflict(ctx, say`The request is already ${r.status}`);
      r.status = 'cancelled';
      ctx.store.changed();
      return { removed: true, status: 'cancelled' };
    },
  },
  {
    method: 'GET', path: '/api/friends/status/:userId',
    handler: (req) => {
      const other = req.params.userId;
      if (other === req.user.id) return { status: 'self' };
      S.mustUser(ctx, other);
      if (blocked(ctx, req.user.id, other)) return { status: 'blocked' };
      const f = friendship(ctx, req.user.id, other);
      if (f) return { status: 'friend', is_family: !!(f.family && f.family[req.user.id]) };
      const out = pending(ctx, req.user.id, other);
      if (out) return { status: 'pending_outgoing', request_id: out.id };
      const inc = pending(ctx, other, req.user.id);
      if (inc) return { status: 'pending_incoming', request_id: inc.id };
      return { status: 'none' };
    },
  },
  {
    method: 'PATCH', path: '/api/friends/:userId',
    body: { type: 'object', required: ['is_family'], properties: { is_family: { type: 'boolean' } } },
    handler: (req) => {
      const f = mustFriendship(ctx, req.user.id, req.params.userId);
      f.family = { ...(f.family || {}), [req.user.id]: req.body.is_family };
      ctx.store.changed();
      return { saved: true };
    },
  },
  {
    method: 'DELETE', path: '/api/friends/:userId',
    handler: (req) => {
      const f = mustFriendship(ctx, req.user.id, req.params.userId);
      S.col(ctx, 'friendships').delete(f.id);
      const other = f.user_ids.find((id) => id !== req.user.id);
      S.emitToUser(ctx, other, 'friend_removed', { user_id: req.user.id });
      S.emitToUser(ctx, req.user.id, 'friend_removed', { user_id: other });
      ctx.store.changed();
      return { removed: true };
    },
  },
];

Object.assign(module.exports, { friendship, blocked });
