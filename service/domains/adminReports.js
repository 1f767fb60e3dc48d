'use strict';
// The moderators' queue of reports and what they do about one: dismiss,
// warn the author, hide or restore the content, restrict the author or lift
// it, or escalate. Moderators only.

const S = require('./_shared');
const R = require('./_reports');
const Community = require('./_community');
const { say } = require('../lib/texts');

function authorOf(ctx, report) {
  if (report.target_type === 'user') return report.target_id;
  const record = S.col(ctx, R.TARGETS[report.target_type] || report.target_type).get(report.target_id);
  return record && (record.author_id || record.poster_id || record.posted_by || record.reviewer_id || record.sender_id || record.user_id || record.created_by);
}

function targetRecord(ctx, report) {
  return S.col(ctx, R.TARGETS[report.target_type] || report.target_type).get(report.target_id);
}

function row(ctx, r) {
  const reporters = new Set(S.all(ctx, 'reports').filter((o) => o.target_type === r.target_type && o.target_id === r.target_id).map((o) => o.reported_by));
  const out = {
    id: r.id, reported_by: r.reported_by, reporter: S.card(ctx, r.reported_by), reason: r.reason, status: r.status, created_at: r.created_at,
    target: { type: r.target_type, id: r.target_id }, distinct_reporters: reporters.size,
  };
  const snap = R.snapshot(ctx, r.target_type, r.target_id) || r.target_snapshot;
  if (snap) out.target_snapshot = snap;
  // What the reporter wrote beside the reason.
  if (r.details) out.details = r.details;
  return out;
}

function act(ctx, req, status, effect) {
  S.requireModerator(ctx, req.user);
  const report = S.mustGet(ctx, 'reports', req.params.reportId, say`Report`);
  if (effect) effect(report);
  report.status = status;
  report.handled_by = req.user.id;
  report.handled_at = ctx.now();
  report.history = [...(report.history || []), { action: status, by: req.user.id, at: report.handled_at }];
  // Every open report of the same target is settled together.
  for (const other of S.all(ctx, 'reports')) {
    if (other.id !== report.id && other.status === R.WAITING && other.target_type === report.target_type && other.target_id === report.target_id) {
      other.status = status;
      other.handled_by = req.user.id;
      other.handled_at = report.handled_at;
    }
  }
  ctx.store.changed();
  return { status };
}

// A post taken down leaves its room and its neighbourhood's feeds at once,
// and its author is told, as when a moderator removes it directly.
function setContentStatus(ctx, report, status) {
  const record = targetRecord(ctx, report);
  if (!record || report.target_type === 'user') return;
  const was = record.status;
  record.status = status;
  if (!R.isPost(report.target_type) || status === 'published' || was === status) return;
  Community.announce(ctx, record, 'community_post_removed');
  if (record.author_id) {
    S.notify(ctx, record.author_id, { type: 'moderation', title: say`Your post was hidden`, body: say`It breaks the community guidelines.`, action_url: 'tundo://community', data: { post_id: record.id } });
  }
}

function setRestricted(ctx, userId, restricted) {
  const user = S.userById(ctx, userId);
  if (!user) return;
  if (restricted) user.community_restricted_at = ctx.now();
  else delete user.community_restricted_at;
}

const filterBody = { type: 'object', properties: { note: { type: 'string', maxLength: 2000 } } };

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/admin/reports',
    handler: (req) => {
      S.requireModerator(ctx, req.user);
      const q = req.query;
      const types = q.target_type ? new Set(String(q.target_type).split(',')) : null;
      const minReporters = S.intOf(q.min_distinct_reporters, 0, 0);
      const page = S.intOf(q.page, 1, 1);
      const perPage = S.intOf(q.per_page, 50, 1, 200);
      const rows = S.all(ctx, 'reports')
        .filter((r) => (!q.status || r.status === q.status) && (!types || types.has(r.target_type)) && (!q.category || r.reason === q.category))
        .sort(S.newestFirst)
        .map((r) => row(ctx, r))
        .filter((r) => r.distinct_reporters >= minReporters);
      const slice = rows.slice((page - 1) * perPage, page * perPage).map(({ distinct_reporters, ...rest }) => rest);
      const out = { reports: slice };
      if (page * perPage < rows.length) out.next_cursor = String(page + 1);
      return out;
    },
  },
  { method: 'POST', path: '/api/admin/reports/:reportId/dismiss', body: filterBody, handler: (req) => act(ctx, req, 'dismissed') },
  {
    method: 'POST', path: '/api/admin/reports/:reportId/warn', body: filterBody,
    handler: (req) => act(ctx, req, 'warned', (report) => {
      S.notify(ctx, authorOf(ctx, report), { type: 'moderation_warning', title: say`A warning from the moderators`, body: say`Something you posted breaks the community guidelines.`, action_url: 'tundo://community', data: { report_id: report.id } });
    }),
  },
  { method: 'POST', path: '/api/admin/reports/:reportId/hide', body: filterBody, handler: (req) => act(ctx, req, 'hidden', (report) => setContentStatus(ctx, report, 'hidden')) },
  { method: 'POST', path: '/api/admin/reports/:reportId/restore', body: filterBody, handler: (req) => act(ctx, req, 'restored', (report) => setContentStatus(ctx, report, R.isPost(report.target_type) ? 'published' : 'active')) },
  {
    method: 'POST', path: '/api/admin/reports/:reportId/restrict', body: filterBody,
    handler: (req) => act(ctx, req, 'restricted', (report) => {
      const author = authorOf(ctx, report);
      if (author === req.user.id) throw S.invalid(ctx, say`You cannot restrict yourself`);
      setRestricted(ctx, author, true);
    }),
  },
  { method: 'POST', path: '/api/admin/reports/:reportId/lift_restriction', body: filterBody, handler: (req) => act(ctx, req, 'restriction_lifted', (report) => setRestricted(ctx, authorOf(ctx, report), false)) },
  { method: 'POST', path: '/api/admin/reports/:reportId/escalate', body: filterBody, handler: (req) => act(ctx, req, 'escalated') },
];
