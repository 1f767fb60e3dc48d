'use strict';
// What can be reported, and what a report keeps of it: the targets, the
// state a report waits for review in, and the snapshot of the content.

const S = require('./_shared');
const { plainText } = require('./_words');

// The app names community content "community_post" and "community_comment"
// (the moderation queue asks for those); "post" and "comment" are kept too.
const TARGETS = { user: 'users', post: 'community_posts', comment: 'community_comments', community_post: 'community_posts', community_comment: 'community_comments', task: 'tasks', review: 'reviews', message: 'messages', circle: 'circles' };

// A report waits for review as "pending".
const WAITING = 'pending';

const isPost = (type) => type === 'post' || type === 'community_post';

function snapshot(ctx, type, id) {
  const record = S.col(ctx, TARGETS[type]).get(id);
  if (!record) return undefined;
  // A post or comment is read as its words, not its markdown marks.
  const textOf = record.body_text || (record.body_md && plainText(record.body_md)) || record.comment || record.body || record.text || record.title || record.bio || S.displayName(record);
  const out = { id, type, body_text: String(textOf || '').slice(0, 500), status: record.status || 'active' };
  // Whose words they are, which a moderator weighs beside the report.
  const authorId = record.author_id || record.user_id || record.from_user_id || record.poster_id;
  if (authorId) out.author = { id: authorId, display_name: S.displayName(S.userById(ctx, authorId)) };
  return out;
}

module.exports = { TARGETS, WAITING, isPost, snapshot };
