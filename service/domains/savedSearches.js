'use strict';
// Saved searches of tasks or helpers, with alerts when new tasks match.
const M = require('./_market');
const Tasks = require('./_tasks');
const { say } = require('../lib/texts');

const FREQUENCIES = new Set(['instant', 'daily', 'weekly', 'never']);

module.exports = (ctx) => {
  const searches = () => ctx.store.collection('saved_searches');

  function view(x) {
    const seen = x.last_run_at || x.created_at;
    const fresh = x.search_type === 'tasks' ? M.all(ctx, 'tasks').filter((t) => Tasks.matches(x, t) && t.created_at > seen).length : 0;
    return { id: x.id, name: x.name, search_type: x.search_type, params: x.params, alert_enabled: x.alert_enabled, alert_frequency: x.alert_frequency, new_matches_count: fresh, created_at: x.created_at };
  }

  function own(req) {
    const x = searches().get(req.params.searchId);
    if (!x) throw ctx.fail(404, 'not_found', say`Saved search not found`);
    ctx.requireOwner(req, x);
    return x;
  }

  function checkFrequency(f) {
    if (f != null && !FREQUENCIES.has(f)) throw ctx.fail(422, 'validation_error', say`Alerts come at once, daily, weekly or never`);
  }

  return [
    { method: 'GET', path: '/api/search/saved',
      handler: (req) => ({ savedSearches: M.all(ctx, 'saved_searches').filter((x) => x.user_id === req.user.id).sort(M.newestFirst).map(view) }) },
    { method: 'POST', path: '/api/search/save', body: ctx.schema('CreateSavedSearchRequest'),
      handler: (req) => {
        const b = req.body;
        if (!b.name.trim() || b.name.length > 100) throw ctx.fail(422, 'validation_error', say`The name must be 1 to 100 characters`);
        if (!['tasks', 'helpers'].includes(b.search_type)) throw ctx.fail(422, 'validation_error', say`Choose whether the search is for tasks or helpers`);
        checkFrequency(b.alert_frequency);
        if (b.min_budget != null && b.max_budget != null && b.min_budget > b.max_budget) throw ctx.fail(422, 'validation_error', say`The lowest budget must not be more than the highest`);
        if (M.all(ctx, 'saved_searches').filter((x) => x.user_id === req.user.id).length >= 50) throw ctx.fail(409, 'too_many_saved_searches', say`You can keep at most 50 saved searches`);
        const params = {};
        for (const f of ['query', 'neighborhood_id', 'category_id', 'min_budget', 'max_budget', 'urgent_only']) if (b[f] != null) params[f] = b[f];
        const x = { id: ctx.id('ss'), user_id: req.user.id, name: b.name.trim(), search_type: b.search_type, params, query: params.query || '', category: params.category_id || null,
          alert_enabled: b.alert_enabled !== false, alert_frequency: b.alert_frequency || 'daily', created_at: ctx.now(), last_run_at: ctx.now() };
        x.notify = x.alert_enabled;
        searches().set(x.id, x);
        ctx.store.changed();
        return { saved_search: view(x) };
      } },
    { method: 'GET', path: '/api/search/saved/:searchId', handler: (req) => ({ saved_search: view(own(req)) }) },
    { method: 'PATCH', path: '/api/search/saved/:searchId', body: ctx.schema('UpdateSavedSearchRequest'),
      handler: (req) => {
        const x = own(req);
        const b = req.body;
        if (b.name != null) {
          if (!b.name.trim() || b.name.length > 100) throw ctx.fail(422, 'validation_error', say`The name must be 1 to 100 characters`);
          x.name = b.name.trim();
        }
        if (b.alert_enabled != null) x.alert_enabled = x.notify = b.alert_enabled;
        checkFrequency(b.alert_frequency);
        if (b.alert_frequency != null) x.alert_frequency = b.alert_frequency;
        ctx.store.changed();
        return { saved_search: view(x) };
      } },
    { method: 'DELETE', path: '/api/search/saved/:searchId',
      handler: (req) => {
        const x = own(req);
        searches().delete(x.id);
        ctx.store.changed();
        return { deleted: true, removed: true };
      } },
    { method: 'POST', path: '/api/search/saved/:searchId/run',
      handler: (req) => {
        const x = own(req);
        x.last_run_at = ctx.now();
        ctx.store.changed();
        if (x.search_type === 'helpers') {
          const q = String(x.params.query || '').toLowerCase();
          const helpers = M.all(ctx, 'users').filter((u) => u.is_helper && !u.deleted_at && !u.deactivated_at && u.id !== req.user.id &&
            (!q || [u.display_name, u.bio, ...(u.skills || [])].some((v) => v && v.toLowerCase().includes(q))));
          return { helpers: helpers.map((u) => ctx.publicUser(u)), total: helpers.length };
        }
        const tasks = M.all(ctx, 'tasks').filter((t) => Tasks.matches(x, t) && M.canSee(ctx, t, req.user)).sort(M.newestFirst);
        return { tasks: tasks.map((t) => M.taskView(ctx, t, req.user)), total: tasks.length };
      } },
  ];
};
