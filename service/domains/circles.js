'use strict';
// Circles: groups of neighbours. The creator is the circle's admin; admins
// and moderators manage members, invite links and the circle itself. Private
// circles are seen by their members only.

const Circles = require('./_circles');
const S = require('./_shared');
const { say } = require('../lib/texts');

const MANAGERS = new Set(['admin', 'moderator']);
const ROLES = new Set(['member', 'moderator', 'admin']);

const membership = (ctx, circleId, userId) => S.col(ctx, 'circle_members').get(Circles.memberId(circleId, userId));

function view(ctx, c, user) {
  const m = membership(ctx, c.id, user.id);
  const out = {
    id: c.id, name: c.name, privacy: c.privacy, is_member: !!m, can_invite: !!m && (MANAGERS.has(m.role) || c.privacy === 'public'),
    member_count: Circles.membersOf(ctx, c.id).length, created_by: c.created_by, created_at: c.created_at,
  };
  if (c.description) out.description = c.description;
  if (c.icon) out.icon = c.icon;
  if (m) out.role = m.role;
  return out;
}

function visible(ctx, c, user) {
  return c.privacy === 'public' || !!membership(ctx, c.id, user.id) || S.isModerator(user);
}

function mustSee(ctx, id, user) {
  const c = S.mustGet(ctx, 'circles', id, say`Circle`);
  if (!visible(ctx, c, user)) throw S.forbidden(ctx, say`This circle is private`);
  return c;
}

function mustManage(ctx, id, user) {
  const c = mustSee(ctx, id, user);
  const m = membership(ctx, c.id, user.id);
  if (!m || !MANAGERS.has(m.role)) throw S.forbidden(ctx, say`Only the circle's admins and moderators may do that`);
  return { circle: c, me: m };
}

function addMember(ctx, circle, userId, role = 'member') {
  const id = Circles.memberId(circle.id, userId);
  if (!S.col(ctx, 'circle_members').get(id)) S.col(ctx, 'circle_members').set(id, { id, circle_id: circle.id, user_id: userId, role, joined_at: ctx.now() });
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/circles',
    handler: (req) => {
      const mine = new Set(S.all(ctx, 'circle_members').filter((m) => m.user_id === req.user.id).map((m) => m.circle_id));
      return { circles: S.all(ctx, 'circles').filter((c) => mine.has(c.id)).sort((a, b) => String(a.name).localeCompare(String(b.name))).map((c) => view(ctx, c, req.user)) };
    },
  },
  {
    method: 'GET', path: '/api/circles/neighborhood/:neighborhoodId',
    handler: (req) => ({ circles: S.all(ctx, 'circles').filter((c) => c.neighborhood_id === req.params.neighborhoodId && visible(ctx, c, req.user)).sort((a, b) => String(a.name).localeCompare(String(b.name))).map((c) => view(ctx, c, req.user)) }),
  },
  {
    method: 'GET', path: '/api/circles/invites',
    handler: (req) => {
      const managed = new Set(S.all(ctx, 'circle_members').filter((m) => m.user_id === req.user.id && MANAGERS.has(m.role)).map((m) => m.circle_id));
      const invites = S.all(ctx, 'circle_invites').filter((i) => managed.has(i.circle_id) && (!i.expires_at || Date.parse(i.expires_at) > Date.now())).sort(S.newestFirst).map((i) => {
        // The whole circle record: its invite card shows the description too.
        const c = S.col(ctx, 'circles').get(i.circle_id);
        const out = { id: i.id, token: i.token, circle_id: i.circle_id, circle: c ? view(ctx, c, req.user) : { id: i.circle_id, name: say`Circle` }, uses: i.uses || 0, created_at: i.created_at };
        if (i.max_uses) out.max_uses = i.max_uses;
        if (i.expires_at) out.expires_at = i.expires_at;
        return out;
      });
      return { invites, count: invites.length };
    },
  },
  { method: 'GET', path: '/api/circles/:circleId', handler: (req) => ({ circle: view(ctx, mustSee(ctx, req.params.circleId, req.user), req.user) }) },
  {
    method: 'POST', path: '/api/circles',
    body: { type: 'object', required: ['name'], properties: { name: { type: 'string', maxLength: 80 }, description: { type: 'string', maxLength: 1000 }, privacy: { type: 'string', enum: ['public', 'private'] }, icon: { type: 'string', maxLength: 40 }, neighborhood_id: { type: 'string' } } },
    handler: (req) => {
      const name = req.body.name.trim();
      if (!name) throw S.invalid(ctx, say`The name must not be empty`);
      const owned = S.all(ctx, 'circles').filter((c) => c.created_by === req.user.id).length;
      if (owned >= 25) throw S.conflict(ctx, say`You already run 25 circles`);
      const c = { id: ctx.id('cir'), name, description: req.body.description, privacy: req.body.privacy || 'private', icon: req.body.icon, neighborhood_id: req.body.neighborhood_id || req.user.active_neighborhood_id || req.user.home_neighborhood_id, created_by: req.user.id, created_at: ctx.now() };
      S.col(ctx, 'circles').set(c.id, c);
      addMember(ctx, c, req.user.id, 'admin');
      ctx.store.changed();
      return { circle_id: c.id };
    },
  },
  {
    method: 'POST', path: '/api/circles/join',
    body: { type: 'object', required: ['token'], properties: { token: { type: 'string', minLength: 1, maxLength: 200 } } },
    handler: (req) => {
      const invite = S.all(ctx, 'circle_invites').find((i) => i.token === req.body.token.trim());
      if (!invite) throw ctx.fail(404, 'not_found', say`This invite link is not valid`);
      if (invite.expires_at && Date.parse(invite.expires_at) <= Date.now()) throw ctx.fail(410, 'invite_expired', say`This invite link has expired`);
      if (invite.max_uses && (invite.uses || 0) >= invite.max_uses) throw ctx.fail(410, 'invite_used_up', say`This invite link has been used up`);
      const c = S.mustGet(ctx, 'circles', invite.circle_id, say`Circle`);
      if (!membership(ctx, c.id, req.user.id)) {
        addMember(ctx, c, req.user.id, 'member');
        invite.uses = (invite.uses || 0) + 1;
        S.notify(ctx, c.created_by, { type: 'circle_activity', title: say`New circle member`, body: say`${S.displayName(req.user)} joined ${c.name}.`, action_url: 'tundo://community/people', data: { circle_id: c.id } });
      }
      ctx.store.changed();
      return { circle_id: c.id };
    },
  },
  {
    method: 'POST', path: '/api/circles/:circleId/invite-link',
    body: { type: 'object', properties: { ttl_days: { type: 'integer', minimum: 1, maximum: 90 }, max_uses: { type: 'integer', minimum: 1, maximum: 1000 } } },
    handler: (req) => {
      const c = mustSee(ctx, req.params.circleId, req.user);
      const m = membership(ctx, c.id, req.user.id);
      if (!m || !(MANAGERS.has(m.role) || c.privacy === 'public')) throw S.forbidden(ctx, say`You may not invite to this circle`);
      const invite = { id: ctx.id('cinv'), circle_id: c.id, token: S.randomToken(18), created_by: req.user.id, uses: 0, max_uses: req.body.max_uses, expires_at: new Date(Date.now() + (req.body.ttl_days || 7) * 86400000).toISOString(), created_at: ctx.now() };
      S.col(ctx, 'circle_invites').set(invite.id, invite);
      ctx.store.changed();
      const out = { token: invite.token, expires_at: invite.expires_at };
      if (invite.max_uses) out.max_uses = invite.max_uses;
      return out;
    },
  },
  {
    method: 'GET', path: '/api/circles/:circleId/members',
    handler: (req) => {
      // Whoever may see the circle sees who is in it: anyone for a public one.
      const c = mustSee(ctx, req.params.circleId, req.user);
      const order = { admin: 0, moderator: 1, member: 2 };
      return { members: Circles.membersOf(ctx, c.id).sort((a, b) => (order[a.role] ?? 3) - (order[b.role] ?? 3)).map((m) => ({ ...S.card(ctx, m.user_id), role: m.role })) };
    },
  },
  {
    method: 'POST', path: '/api/circles/:circleId/members',
    body: { type: 'object', required: ['user_id'], properties: { user_id: { type: 'string', minLength: 1 }, role: { type: 'string', enum: [...ROLES] } } },
    handler: (req) => {
      const { circle, me } = mustManage(ctx, req.params.circleId, req.user);
      const user = S.mustUser(ctx, req.body.user_id);
      if (user.deleted_at || user.deactivated_at) throw ctx.fail(404, 'not_found', say`User not found`);
      const role = req.body.role || 'member';
      if (role === 'admin' && me.role !== 'admin') throw S.forbidden(ctx, say`Only an admin may make admins`);
      const existing = membership(ctx, circle.id, user.id);
      if (existing) {
        if (existing.role === 'admin' && me.role !== 'admin') throw S.forbidden(ctx, say`Only an admin may change an admin`);
        existing.role = role;
      } else {
        addMember(ctx, circle, user.id, role);
        S.notify(ctx, user.id, { type: 'circle_activity', title: say`Added to a circle`, body: say`${S.displayName(req.user)} added you to ${circle.name}.`, action_url: 'tundo://community/people', data: { circle_id: circle.id } });
      }
      ctx.store.changed();
      return { saved: true, role };
    },
  },
  {
    method: 'DELETE', path: '/api/circles/:circleId/members/:userId',
    handler: (req) => {
      const c = S.mustGet(ctx, 'circles', req.params.circleId, say`Circle`);
      const target = membership(ctx, c.id, req.params.userId);
      if (!target) throw ctx.fail(404, 'not_found', say`Not a member`);
      if (req.params.userId !== req.user.id) {
        const { me } = mustManage(ctx, c.id, req.user);
        if (target.role === 'admin' && me.role !== 'admin') throw S.forbidden(ctx, say`Only an admin may remove an admin`);
      }
      Circles.removeMember(ctx, c, target);
      ctx.store.changed();
      return { removed: true };
    },
  },
  {
    method: 'PATCH', path: '/api/circles/:circleId',
    body: { type: 'object', properties: { name: { type: 'string', maxLength: 80 }, description: { type: 'string', maxLength: 1000 }, privacy: { type: 'string', enum: ['public', 'private'] }, iconKey: { type: 'string', maxLength: 40 }, icon: { type: 'string', maxLength: 40 } } },
    handler: (req) => {
      const { circle } = mustManage(ctx, req.params.circleId, req.user);
      if (req.body.name !== undefined) { const n = req.body.name.trim(); if (!n) throw S.invalid(ctx, say`The name must not be empty`); circle.name = n; }
      if (req.body.description !== undefined) circle.description = req.body.description;
      if (req.body.privacy !== undefined) circle.privacy = req.body.privacy;
      const icon = req.body.iconKey !== undefined ? req.body.iconKey : req.body.icon;
      if (icon !== undefined) circle.icon = icon || undefined;
      circle.updated_at = ctx.now();
      ctx.store.changed();
      return { saved: true };
    },
  },
  {
    method: 'DELETE', path: '/api/circles/:circleId',
    handler: (req) => {
      const { circle, me } = mustManage(ctx, req.params.circleId, req.user);
      if (me.role !== 'admin') throw S.forbidden(ctx, say`Only an admin may delete the circle`);
      for (const m of Circles.membersOf(ctx, circle.id)) S.col(ctx, 'circle_members').delete(m.id);
      for (const i of S.all(ctx, 'circle_invites').filter((x) => x.circle_id === circle.id)) S.col(ctx, 'circle_invites').delete(i.id);
      S.col(ctx, 'circles').delete(circle.id);
      ctx.store.changed();
      return { deleted: true };
    },
  },
];
