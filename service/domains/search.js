'use strict';
// Recommendations: helpers for a task, tasks for a helper.
const M = require('./_market');
const { say } = require('../lib/texts');

module.exports = (ctx) => {
  const { s } = ctx;

  function helperScore(u, task) {
    let score = 40;
    if (M.coversCategory(u, task.category)) score += 35;
    if (u.helper_neighborhood_id && u.helper_neighborhood_id === task.neighborhood_id) score += 15;
    const rating = u.trust && u.trust.avg_rating;
    if (rating) score += Math.round((rating - 3) * 5);
    return Math.max(0, Math.min(100, score));
  }

  return [
    { method: 'GET', path: '/api/search/recommended-helpers/:taskId', query: s.obj({ limit: s.int() }),
      handler: (req) => {
        const task = M.visibleTask(ctx, req.params.taskId, req.user);
        const limit = Number(req.query.limit) > 0 ? Math.min(50, Number(req.query.limit)) : 10;
        const helpers = M.all(ctx, 'users').filter((u) => u.is_helper && !u.deleted_at && !u.deactivated_at && u.id !== task.poster_id && !(u.blocked_user_ids || []).includes(req.user.id))
          .map((u) => ({ u, score: helperScore(u, task) })).sort((a, b) => b.score - a.score).slice(0, limit);
        return {
          recommendations: helpers.map(({ u, score }) => {
            const c = M.card(ctx, u.id);
            return { id: u.id, display_name: u.display_name || null, avatar_url: u.photo_url || null, rating: (u.trust && u.trust.avg_rating) ?? null, completed_tasks: c.jobs_completed, verified: Boolean(u.verification && u.verification.id_verified), available_now: !u.availability || u.availability.status === 'available', match_score: score };
          }),
          count: helpers.length,
        };
      } },
    { method: 'GET', path: '/api/search/recommended-helpers/', query: s.obj({ limit: s.int() }), handler: () => { throw ctx.fail(404, 'not_found', say`Task not found`); } },
    { method: 'GET', path: '/api/search/recommended-tasks', query: s.obj({ limit: s.int() }),
      handler: (req) => {
        const me = req.user;
        const limit = Number(req.query.limit) > 0 ? Math.min(50, Number(req.query.limit)) : 10;
        const tasks = M.all(ctx, 'tasks').filter((t) => t.status === 'open' && !t.deleted_at && t.poster_id !== me.id && M.canSee(ctx, t, me))
          .map((t) => ({ t, score: helperScore(me, t) + (t.urgent ? 5 : 0) })).sort((a, b) => b.score - a.score || M.newestFirst(a.t, b.t)).slice(0, limit);
        return { recommendations: tasks.map(({ t, score }) => ({ task: M.taskView(ctx, t, me), match_score: Math.min(100, score) })), count: tasks.length };
      } },
  ];
};
