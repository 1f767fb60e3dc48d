'use strict';
// Saved searches of tasks or helpers, with alerts when new tasks match.
const M = require('./_market');

const FREQUENCIES = new Set(['instant', 'daily', 'weekly', 'never']);

function matches(search, task) {
  const p = search.params || {};
  if (task.status !== 'open' || task.deleted_at || task.poster_id === search.user_id) return false;
  const q = String(p.query || '').trim().toLowerCase();
  if (q && !`${task.title} ${task.description || ''} ${task.category || ''}`.toLowerCase().includes(q)) return false;
  if (p.neighborhood_id && task.neighborhood_id !== p.neighborhood_id) return false;
  if (p.category_id && task.category !== p.category_id && String(task.category || '').toLowerCase().replace(/\s+/g, '_') !== String(p.category_id).toLowerCase()) return false;
  const amount = Number(task.comp && (task.comp.amount ?? (task.comp.budget && task.comp.budget.max)));
  if (p.min_budget != null && !(amount >= p.min_budget)) return false;
  if (p.max_budget != null && !(amount <= p.max_budget)) return false;
  if (p.urgent_only && !task.urgent) return false;
  return true;
}

module.exports = (ctx) => {
  const searches = () => ctx.store.collection('saved_searches');

  function view(x) {
    const seen = x.last_run_at || x.created_at;
    const fresh = x.search_type === 'tasks' ? M.all(ctx, 'tasks').filter((t) => matches(x, t) && t.created_at > seen).length : 0;
    return { id: x.id, name: x.name, search_type: x.search_type, params: x.params, alert_enabled: x.alert_enabled, alert_frequency: x.alert_frequency, new_matches_count: fresh, created_at: x.created_at };
  }

  function own(req) {
    const x = searches().get(req.params.searchId);
    if (!x) throw ctx.fail(404, 'not_found', 'Saved search not found');
    ctx.requireOwner(req, x);
    return x;
  }

  function checkFrequency(f) {
    if (f != null && !FREQUENCIES.has(f)) throw ctx.fail(422, 'validation_error', 'Alerts come at once, daily, weekly or never');
  }

  return [
    { method: 'GET', path: '/api/search/saved',
      handler: (req) => ({ savedSearches: M.all(ctx, 'saved_searches').filter((x) => x.user_id === req.user.id).sort(M.newestFirst).map(view) }) },
    { method: 'POST', path: '/api/search/save', body: ctx.schema('CreateSavedSearchRequest'),
      handler: (req) => {
        const b = req.body;
        if (!b.name.trim() || b.name.length > 100) throw ctx.fail(422, 'validation_error', 'The name must be 1 to 100 characters');
        if (!['tasks', 'helpers'].includes(b.search_type)) throw ctx.fail(422, 'validation_error', 'Choose whether the search is for tasks or helpers');
        checkFrequency(b.alert_frequency);
        if (b.min_budget != null && b.max_budget != null && b.min_budget > b.max_budget) throw ctx.fail(422, 'validation_error', 'The lowest budget must not be more than the highest');
        if (M.all(ctx, 'saved_searches').filter((x) => x.user_id === req.user.id).length >= 50) throw ctx.fail(409, 'too_many_saved_searches', 'You can keep at most 50 saved searches');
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
          if (!b.name.trim() || b.name.length > 100) throw ctx.fail(422, 'validation_error', 'The name must be 1 to 100 characters');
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
        const tasks = M.all(ctx, 'tasks').filter((t) => matches(x, t) && M.canSee(ctx, t, req.user)).sort(M.newestFirst);
        return { tasks: tasks.map((t) => M.taskView(ctx, t, req.user)), total: tasks.length };
      } },
  ];
};

// Helpers whose saved searches or skills match hear of a task newly open,
// however it was posted. A search alerts with the very filters its run
// applies: only a search of tasks, with its alerts on, and only for a task
// its owner may see.
function announceNewTask(ctx, task) {
  const told = new Set([task.poster_id]);
  for (const search of ctx.store.collection('saved_searches').values()) {
    if (told.has(search.user_id) || search.search_type !== 'tasks' || search.alert_enabled === false) continue;
    const owner = ctx.user(search.user_id);
    if (!owner || owner.deleted_at || owner.deactivated_at || !matches(search, task) || !M.canSee(ctx, task, owner)) continue;
    told.add(search.user_id);
    ctx.notify(search.user_id, { type: 'matching_task', title: 'A task matches your search', body: task.title, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id, saved_search_id: search.id } });
  }
  if (task.category) {
    for (const u of ctx.store.collection('users').values()) {
      if (told.has(u.id) || !u.is_helper || u.deleted_at || u.deactivated_at) continue;
      if (!M.coversCategory(u, task.category)) continue;
      if (u.notification_settings && u.notification_settings.matching_tasks === false) continue;
      told.add(u.id);
      ctx.notify(u.id, { type: 'matching_task', title: 'New task in your category', body: task.title, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id } });
    }
  }
}

module.exports.matches = matches;
module.exports.announceNewTask = announceNewTask;
