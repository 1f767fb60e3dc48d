'use strict';
// A task newly open, and who hears of it: the saved searches that match it
// and the helpers of its category; a finished task posted again.

const M = require('./_market');
const { say } = require('../lib/texts');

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
    ctx.notify(search.user_id, { type: 'matching_task', title: say`A task matches your search`, body: task.title, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id, saved_search_id: search.id } });
  }
  if (task.category) {
    for (const u of ctx.store.collection('users').values()) {
      if (told.has(u.id) || !u.is_helper || u.deleted_at || u.deactivated_at) continue;
      if (!M.coversCategory(u, task.category)) continue;
      if (u.notification_settings && u.notification_settings.matching_tasks === false) continue;
      told.add(u.id);
      ctx.notify(u.id, { type: 'matching_task', title: say`New task in your category`, body: task.title, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id } });
    }
  }
}

// A finished task posted again: an open copy without its helpers and claims.
function postCopy(ctx, task) {
  const copy = { ...JSON.parse(JSON.stringify(task)), id: ctx.id('task'), status: 'open', helper_id: null, helper_ids: [], created_at: ctx.now(), updated_at: ctx.now(), completed_at: null, closed_at: null, deleted_at: null, reposted_from: task.id,
    expires_at: new Date(Date.now() + 30 * 24 * 3600 * 1000).toISOString() };
  if (copy.schedule_pool) copy.schedule_pool.slots = copy.schedule_pool.slots.map((x) => ({ ...x, id: ctx.id('slot'), claims: [], remaining_workers: x.required_workers }));
  // Posted again, a booking's task is an ordinary posted one.
  delete copy.made_for;
  delete copy.status_before_dispute;
  ctx.store.collection('tasks').set(copy.id, copy);
  ctx.store.changed();
  announceNewTask(ctx, copy);
  return copy;
}

// The states a task ends in, from which its poster may post it again.
const FINAL = new Set(['closed', 'expired', 'cancelled', 'completed', 'refunded', 'archived']);

module.exports = { matches, announceNewTask, postCopy, FINAL };
