'use strict';
// Circle memberships: a circle never stays without an admin, and an account
// that goes leaves every circle it was in.

const S = require('./_shared');

const membersOf = (ctx, circleId) => S.all(ctx, 'circle_members').filter((m) => m.circle_id === circleId);

const memberId = (circleId, userId) => `cm_${circleId}_${userId}`;

// A circle never stays without an admin: the longest member takes over, or it
// closes when empty.
function removeMember(ctx, circle, membership) {
  S.col(ctx, 'circle_members').delete(membership.id);
  const rest = membersOf(ctx, circle.id);
  if (!rest.length) {
    S.col(ctx, 'circles').delete(circle.id);
    for (const i of S.all(ctx, 'circle_invites').filter((x) => x.circle_id === circle.id)) S.col(ctx, 'circle_invites').delete(i.id);
  } else if (!rest.some((m) => m.role === 'admin')) {
    rest.sort((a, b) => String(a.joined_at).localeCompare(String(b.joined_at)))[0].role = 'admin';
  }
}

// An account that goes leaves every circle it was in, as its own leave would.
function leaveAll(ctx, user) {
  for (const m of S.all(ctx, 'circle_members').filter((x) => x.user_id === user.id)) {
    const circle = S.col(ctx, 'circles').get(m.circle_id);
    if (circle) removeMember(ctx, circle, m);
    else S.col(ctx, 'circle_members').delete(m.id);
  }
}

module.exports = { membersOf, memberId, removeMember, leaveAll };
