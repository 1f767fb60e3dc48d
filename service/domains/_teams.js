'use strict';
// Team memberships: a team closes with its members and pending invitations,
// and an account that goes leaves its teams.

const S = require('./_shared');
const { say } = require('../lib/texts');

const membersOf = (ctx, teamId) => S.all(ctx, 'team_members').filter((m) => m.team_id === teamId);

// A team goes with its members and its pending invitations.
function closeTeam(ctx, t) {
  for (const m of membersOf(ctx, t.id)) S.col(ctx, 'team_members').delete(m.id);
  for (const i of S.all(ctx, 'team_invitations').filter((x) => x.team_id === t.id && x.status === 'pending')) i.status = 'cancelled';
  S.col(ctx, 'teams').delete(t.id);
}

// An account that goes closes the teams it leads, leaves the others and
// declines what it was invited to, the leaders told as of any decline.
function leaveAll(ctx, user) {
  for (const t of S.all(ctx, 'teams').filter((x) => x.leader_id === user.id)) closeTeam(ctx, t);
  for (const m of S.all(ctx, 'team_members').filter((x) => x.user_id === user.id)) S.col(ctx, 'team_members').delete(m.id);
  for (const i of S.all(ctx, 'team_invitations')) {
    if (i.user_id !== user.id || i.status !== 'pending') continue;
    i.status = 'declined';
    i.answered_at = ctx.now();
    const t = S.col(ctx, 'teams').get(i.team_id);
    if (t) S.notify(ctx, t.leader_id, { type: 'team', title: say`Invitation declined`, body: say`${S.displayName(user)} declined your invitation to ${t.name}.`, action_url: `tundo://helper/${t.leader_id}`, data: { team_id: t.id } });
  }
}

module.exports = { membersOf, closeTeam, leaveAll };
