'use strict';
// Reports of users, posts, comments, tasks, reviews and messages. One open
// report per reporter and target; moderators work through them in the
// admin reports domain.

const S = require('./_shared');
const R = require('./_reports');
const { say } = require('../lib/texts');

// The app's report sheets offer spam, harassment, hate, illegal, off_topic and other.
const REASONS = new Set(['spam', 'harassment', 'inappropriate', 'scam', 'fraud', 'safety', 'hate', 'illegal', 'off_topic', 'misinformation', 'off_platform', 'no_show', 'other']);

module.exports = (ctx) => [
  {
    method: 'POST', path: '/api/reports',
    body: {
      type: 'object', required: ['target_type', 'target_id', 'reason'],
      properties: { target_type: { type: 'string', enum: Object.keys(R.TARGETS) }, target_id: { type: 'string', minLength: 1 }, reason: { type: 'string' }, details: { type: 'string', maxLength: 2000 }, surface: { type: 'string', maxLength: 100 } },
    },
    handler: (req) => {
      const { target_type: type, target_id: id } = req.body;
      if (!REASONS.has(req.body.reason)) throw S.invalid(ctx, say`Choose a reason for the report`);
      const snap = R.snapshot(ctx, type, id);
      if (!snap) throw ctx.fail(404, 'not_found', say`What you report was not found`);
      if (type === 'user' && id === req.user.id) throw S.invalid(ctx, say`You cannot report yourself`);
      const existing = S.all(ctx, 'reports').find((r) => r.reported_by === req.user.id && r.target_type === type && r.target_id === id && r.status === R.WAITING);
      if (existing) return { report_id: existing.id };
      const report = { id: ctx.id('rpt'), reported_by: req.user.id, target_type: type, target_id: id, reason: req.body.reason, details: S.text(req.body.details, 2000), surface: S.text(req.body.surface, 100) || null, status: R.WAITING, created_at: ctx.now(), target_snapshot: snap };
      S.col(ctx, 'reports').set(report.id, report);
      ctx.store.changed();
      return { report_id: report.id };
    },
  },
];
