'use strict';
// Reports of users, posts, comments, tasks, reviews and messages. One open
// report per reporter and target; moderators work through them in the
// admin reports domain.

const S = require('./_shared');

// The app names community content "community_post" and "community_comment"
// (the moderation queue asks for those); "post" and "comment" are kept too.
const TARGETS = { user: 'users', post: 'community_posts', comment: 'community_comments', community_post: 'community_posts', community_comment: 'community_comments', task: 'tasks', review: 'reviews', message: 'messages', circle: 'circles' };
// The app's report sheets offer spam, harassment, hate, illegal, off_topic and other.
const REASONS = new Set(['spam', 'harassment', 'inappropriate', 'scam', 'fraud', 'safety', 'hate', 'illegal', 'off_topic', 'misinformation', 'off_platform', 'no_show', 'other']);
// A report waits for review as "pending".
const WAITING = 'pending';
const isPost = (type) => type === 'post' || type === 'community_post';

function snapshot(ctx, type, id) {
  const record = S.col(ctx, TARGETS[type]).get(id);
  if (!record) return undefined;
  const textOf = record.body_text || record.body_md || record.comment || record.body || record.text || record.title || record.bio || S.displayName(record);
  return { id, type, body_text: String(textOf || '').slice(0, 500), status: record.status || 'active' };
}

module.exports = (ctx) => [
  {
    method: 'POST', path: '/api/reports',
    body: {
      type: 'object', required: ['target_type', 'target_id', 'reason'],
      properties: { target_type: { type: 'string', enum: Object.keys(TARGETS) }, target_id: { type: 'string', minLength: 1 }, reason: { type: 'string' }, details: { type: 'string', maxLength: 2000 }, surface: { type: 'string', maxLength: 100 } },
    },
    handler: (req) => {
      const { target_type: type, target_id: id } = req.body;
      if (!REASONS.has(req.body.reason)) throw S.invalid(ctx, 'Choose a reason for the report');
      const snap = snapshot(ctx, type, id);
      if (!snap) throw ctx.fail(404, 'not_found', 'What you report was not found');
      if (type === 'user' && id === req.user.id) throw S.invalid(ctx, 'You cannot report yourself');
      const existing = S.all(ctx, 'reports').find((r) => r.reported_by === req.user.id && r.target_type === type && r.target_id === id && r.status === WAITING);
      if (existing) return { report_id: existing.id };
      const report = { id: ctx.id('rpt'), reported_by: req.user.id, target_type: type, target_id: id, reason: req.body.reason, details: S.text(req.body.details, 2000), surface: S.text(req.body.surface, 100) || null, status: WAITING, created_at: ctx.now(), target_snapshot: snap };
      S.col(ctx, 'reports').set(report.id, report);
      ctx.store.changed();
      return { report_id: report.id };
    },
  },
];

Object.assign(module.exports, { TARGETS, snapshot, WAITING, isPost });
