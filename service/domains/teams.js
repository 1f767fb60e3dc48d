'use strict';
// Helper teams: a helper leads a team and invites other helpers; invitees
// accept or decline; members leave; the leader edits or deletes it.

const S = require('./_shared');
const Teams = require('./_teams');
const { say } = require('../lib/texts');

const isMember = (ctx, teamId, userId) => !!S.col(ctx, 'team_members').get(`tm_${teamId}_${userId}`);

function view(ctx, t) {
  const out = { id: t.id, name: t.name, leader_id: t.leader_id, member_count: Teams.membersOf(ctx, t.id).length, created_at: t.created_at };
  if (t.description) out.description = t.description;
  if (t.photo_url) out.photo_url = t.photo_url;
  return out;
}

function invitationView(ctx, i) {
  const t = S.col(ctx, 'teams').get(i.team_id);
  return { invitation_id: i.id, team_id: i.team_id, team_name: t ? t.name : say`Team`, inviter_name: S.displayName(S.userById(ctx, i.invited_by)), status: i.status, created_at: i.created_at };
}

function join(ctx, teamId, userId, role) {
  const id = `tm_${teamId}_${userId}`;
  S.col(ctx, 'team_members').set(id, { id, team_id: teamId, user_id: userId, role, joined_at: ctx.now() });
}

function mustLead(ctx, id, user) {
  const t = S.mustGet(ctx, 'teams', id, say`Team`);
  if (t.leader_id !== user.id) throw S.forbidden(ctx, say`Only the team leader may do that`);
  return t;
}

function nameOf(ctx, value) {
  const name = typeof value === 'string' ? value.trim() : '';
  if (!name) throw S.invalid(ctx, say`The name must be 1 to 80 characters`);
  if (name.length > 80) throw S.invalid(ctx, say`The name must be 1 to 80 characters`);
  return name;
}

const teamBody = { type: 'object', properties: { name: { type: ['string', 'null'] }, description: { type: ['string', 'null'], maxLength: 1000 }, photo_url: { type: ['string', 'null'], maxLength: 2000 } } };

function answer(ctx, req, accept) {
  const i = S.mustGet(ctx, 'team_invitations', req.params.invitationId, say`Invitation`);
  if (i.user_id !== req.user.id) throw S.forbidden(ctx, say`This invitation is not for you`);
  if (i.status !== 'pending') throw S.conflict(ctx, say`The invitation is already ${i.status}`);
  const t = S.col(ctx, 'teams').get(i.team_id);
  if (!t) throw ctx.fail(404, 'not_found', say`Team not found`);
  // Teams are of helpers: one who has left helper mode since can only decline.
  if (accept && !S.isHelper(req.user)) throw S.invalid(ctx, say`Only helpers can join a team`);
  i.status = accept ? 'accepted' : 'declined';
  i.answered_at = ctx.now();
  if (accept) join(ctx, t.id, req.user.id, i.role || 'member');
  S.notify(ctx, t.leader_id, { type: 'team', title: accept ? say`Invitation accepted` : say`Invitation declined`,
    body: accept ? say`${S.displayName(req.user)} accepted your invitation to ${t.name}.` : say`${S.displayName(req.user)} declined your invitation to ${t.name}.`, action_url: `tundo://helper/${req.user.id}`, data: { team_id: t.id } });
  ctx.store.changed();
  return { status: i.status };
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/teams',
    handler: (req) => ({ teams: S.all(ctx, 'teams').filter((t) => isMember(ctx, t.id, req.user.id)).sort((a, b) => String(a.name).localeCompare(String(b.name))).map((t) => view(ctx, t)) }),
  },
  {
    method: 'GET', path: '/api/teams/my-invitations',
    handler: (req) => ({ invitations: S.all(ctx, 'team_invitations').filter((i) => i.user_id === req.user.id && i.status === 'pending').sort(S.newestFirst).map((i) => invitationView(ctx, i)) }),
  },
  { method: 'POST', path: '/api/teams/invitations/:invitationId/accept', handler: (req) => answer(ctx, req, true) },
  { method: 'POST', path: '/api/teams/invitations/:invitationId/decline', handler: (req) => answer(ctx, req, false) },
  {
    method: 'POST', path: '/api/teams/:teamId/leave',
    handler: (req) => {
      const t = S.mustGet(ctx, 'teams', req.params.teamId, say`Team`);
      if (!isMember(ctx, t.id, req.user.id)) throw S.conflict(ctx, say`You are not in this team`);
      if (t.leader_id === req.user.id) throw S.conflict(ctx, say`The leader cannot leave; delete the team instead`);
      S.col(ctx, 'team_members').delete(`tm_${t.id}_${req.user.id}`);
      ctx.store.changed();
      return { removed: true };
    },
  },
  {
    method: 'GET', path: '/api/teams/:teamId',
    handler: (req) => {
      const t = S.mustGet(ctx, 'teams', req.params.teamId, say`Team`);
      const invited = S.all(ctx, 'team_invitations').some((i) => i.team_id === t.id && i.user_id === req.user.id);
      if (!isMember(ctx, t.id, req.user.id) && !invited && !S.isModerator(req.user)) throw S.forbidden(ctx, say`Members only`);
      return { team: view(ctx, t) };
    },
  },
  {
    method: 'POST', path: '/api/teams', body: { ...teamBody, required: ['name'] },
    handler: (req) => {
      if (!S.isHelper(req.user)) throw S.forbidden(ctx, say`Only helpers can lead a team`);
      const t = { id: ctx.id('team'), name: nameOf(ctx, req.body.name), description: req.body.description || undefined, photo_url: req.body.photo_url || undefined, leader_id: req.user.id, created_at: ctx.now() };
      S.col(ctx, 'teams').set(t.id, t);
      join(ctx, t.id, req.user.id, 'leader');
      ctx.store.changed();
      return { team: view(ctx, t) };
    },
  },
  {
    method: 'PATCH', path: '/api/teams/:teamId', body: teamBody,
    handler: (req) => {
      const t = mustLead(ctx, req.params.teamId, req.user);
      if (req.body.name !== undefined && req.body.name !== null) t.name = nameOf(ctx, req.body.name);
      if (req.body.description !== undefined) t.description = req.body.description || undefined;
      if (req.body.photo_url !== undefined) t.photo_url = req.body.photo_url || undefined;
      t.updated_at = ctx.now();
      ctx.store.changed();
      return { team: view(ctx, t) };
    },
  },
  {
    method: 'DELETE', path: '/api/teams/:teamId',
    handler: (req) => {
      const t = mustLead(ctx, req.params.teamId, req.user);
      Teams.closeTeam(ctx, t);
      ctx.store.changed();
      return { deleted: true };
    },
  },
  {
    method: 'POST', path: '/api/teams/:teamId/invite',
    body: { type: 'object', required: ['user_id'], properties: { user_id: { type: 'string', minLength: 1 }, role: { type: 'string', enum: ['member', 'co_leader'] } } },
    handler: (req) => {
      const t = mustLead(ctx, req.params.teamId, req.user);
      const user = S.mustUser(ctx, req.body.user_id);
      if (user.deleted_at || user.deactivated_at) throw ctx.fail(404, 'not_found', say`User not found`);
      if (!S.isHelper(user)) throw S.invalid(ctx, say`Only helpers can join a team`);
      if (isMember(ctx, t.id, user.id)) throw S.conflict(ctx, say`Already in the team`);
      if (S.all(ctx, 'team_invitations').some((i) => i.team_id === t.id && i.user_id === user.id && i.status === 'pending')) throw S.conflict(ctx, say`Already invited`);
      const i = { id: ctx.id('tinv'), team_id: t.id, user_id: user.id, invited_by: req.user.id, role: req.body.role || 'member', status: 'pending', created_at: ctx.now() };
      S.col(ctx, 'team_invitations').set(i.id, i);
      S.notify(ctx, user.id, { type: 'team', title: say`Team invitation`, body: say`${S.displayName(req.user)} invited you to ${t.name}.`, action_url: `tundo://helper/${req.user.id}`, data: { team_id: t.id, invitation_id: i.id } });
      ctx.store.changed();
      return { saved: true, status: 'pending' };
    },
  },
  {
    method: 'GET', path: '/api/teams/:teamId/invitations',
    handler: (req) => {
      const t = mustLead(ctx, req.params.teamId, req.user);
      return { invitations: S.all(ctx, 'team_invitations').filter((i) => i.team_id === t.id).sort(S.newestFirst).map((i) => invitationView(ctx, i)) };
    },
  },
];
