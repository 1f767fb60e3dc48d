'use strict';
// What can be reported, and what a report keeps of it: the targets, the
// state a report waits for review in, and the snapshot of the content.

const S = require('./_shared');

// The app names community content "community_post" and "community_comment"
// (the moderation queue asks for those); "post" and "comment" are kept too.
const TARGETS = { user: 'users', post: 'community_posts', comment: 'community_comments', community_post: 'community_posts', community_comment: 'community_comments', task: 'tasks', review: 'reviews', message: 'messages', circle: 'circles' };

// A report waits for review as "pending".
const WAITING = 'pending';

const isPost = (type) => type === 'post' || type === 'community_post';

function snapshot(ctx, type, id) {
  const record = S.col(ctx, TARGETS[type]).get(id);
  if (!record) return undefined;
  const textOf = record.body_text || record.body_md || record.comment || record.body || record.text || record.title || record.bio || S.displayName(record);
  return { id, type, body_text: String(textOf || '').slice(0, 500), status: record.status || 'active' };
}

module.exports = { TARGETS, WAITING, isPost, snapshot };
