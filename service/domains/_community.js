'use strict';
// A community post's events, sent to whoever follows the post: its room, and
// its circle's members or its neighbourhood.

const S = require('./_shared');

// A circle's post is told to its members only, never to the whole neighbourhood.
function announce(ctx, post, event, payload = { post_id: post.id }) {
  S.emitToRoom(ctx, `community_post:${post.id}`, event, payload);
  if (post.visibility === 'circle') {
    for (const m of S.all(ctx, 'circle_members')) if (m.circle_id === post.circle_id) S.emitToUser(ctx, m.user_id, event, payload);
  } else if (post.neighborhood_id) {
    S.emitToRoom(ctx, `neighborhood:${post.neighborhood_id}`, event, payload);
  }
}

module.exports = { announce };
