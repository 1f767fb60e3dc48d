'use strict';
// Task templates: the system's and the user's own, and tasks posted from them.
const M = require('./_market');
const Tasks = require('./_tasks');
const { say } = require('../lib/texts');

const FIELDS = ['name', 'title', 'description', 'category_id', 'category', 'city', 'region', 'approx_area', 'time_window', 'comp_mode', 'amount', 'currency', 'estimated_minutes'];

module.exports = (ctx) => {
  const { s } = ctx;
  const templates = () => ctx.store.collection('task_templates');

  function summary(t) {
    const category = t.category_id ? M.all(ctx, 'categories').find((c) => c.id === t.category_id || c.slug === t.category_id) : null;
    return { id: t.id, name: t.name || t.title || null, categoryName: category ? category.name : t.category || null, created_at: t.created_at, is_system: Boolean(t.is_system), ...pick(t), ...defaults(t) };
  }

  // What the posting form prefills from a template, under the keys it reads;
  // the amounts as numbers (they are kept as the texts they were sent as).
  function defaults(t) {
    const out = {};
    const number = (v) => (v === undefined || v === null || v === '' || !Number.isFinite(Number(v)) ? undefined : Number(v));
    if (t.title) out.default_title = t.title;
    if (t.description !== undefined && t.description !== null) out.default_description = t.description;
    const budget = number(t.amount);
    if (budget !== undefined) out.default_budget = budget;
    if (t.currency) out.default_currency = t.currency;
    const minutes = number(t.estimated_minutes);
    if (minutes !== undefined) out.estimated_duration_minutes = Math.round(minutes);
    return out;
  }

  function pick(t) {
    const out = {};
    for (const f of FIELDS) if (t[f] !== undefined && t[f] !== null && f !== 'name') out[f] = t[f];
    return out;
  }

  function readable(req) {
    const t = templates().get(req.params.templateId);
    if (!t) throw ctx.fail(404, 'not_found', say`Template not found`);
    if (!t.is_system && t.user_id !== req.user.id) throw ctx.fail(403, 'forbidden', say`This template is not yours`);
    return t;
  }

  function writable(req) {
    const t = readable(req);
    if (t.is_system || t.user_id !== req.user.id) throw ctx.fail(403, 'forbidden', say`System templates cannot be changed`);
    return t;
  }

  function fill(t, body) {
    for (const [k, v] of Object.entries(body)) {
      if (!FIELDS.includes(k)) continue;
      t[k] = String(v).slice(0, k === 'description' ? 5000 : 200);
    }
    if (t.amount !== undefined && t.amount !== null && !(Number(t.amount) >= 0)) throw ctx.fail(422, 'validation_error', say`The amount must be a number of at least 0`);
  }

  return [
    { method: 'GET', path: '/api/task-templates',
      handler: (req) => ({ templates: M.all(ctx, 'task_templates').filter((t) => t.user_id === req.user.id).sort(M.newestFirst).map(summary) }) },
    { method: 'GET', path: '/api/task-templates/system',
      handler: () => ({ templates: M.all(ctx, 'task_templates').filter((t) => t.is_system).map(summary) }) },
    { method: 'POST', path: '/api/task-templates', body: s.strMap(),
      handler: (req) => {
        const name = String(req.body.name || req.body.title || '').trim();
        if (!name) throw ctx.fail(422, 'validation_error', say`The name is required`);
        const t = { id: ctx.id('tpl'), user_id: req.user.id, is_system: false, created_at: ctx.now() };
        fill(t, req.body);
        t.name = name.slice(0, 200);
        templates().set(t.id, t);
        ctx.store.changed();
        return { template: summary(t) };
      } },
    { method: 'GET', path: '/api/task-templates/:templateId', handler: (req) => ({ template: summary(readable(req)) }) },
    { method: 'PATCH', path: '/api/task-templates/:templateId', body: s.strMap(),
      handler: (req) => {
        const t = writable(req);
        fill(t, req.body);
        if (req.body.name !== undefined && !String(req.body.name).trim()) throw ctx.fail(422, 'validation_error', say`The name must not be empty`);
        t.updated_at = ctx.now();
        ctx.store.changed();
        return { template: summary(t) };
      } },
    { method: 'DELETE', path: '/api/task-templates/:templateId',
      handler: (req) => {
        const t = writable(req);
        templates().delete(t.id);
        ctx.store.changed();
        return { deleted: true, removed: true };
      } },
    { method: 'POST', path: '/api/task-templates/:templateId/create-task', body: s.strMap(),
      handler: (req) => {
        const t = readable(req);
        const merged = { ...pick(t), ...req.body };
        const category = merged.category_id ? M.all(ctx, 'categories').find((c) => c.id === merged.category_id || c.slug === merged.category_id) : null;
        const amount = merged.amount !== undefined ? Number(merged.amount) : null;
        if (amount !== null && !(amount >= 0)) throw ctx.fail(422, 'validation_error', say`The amount must be a number of at least 0`);
        const now = ctx.now();
        const task = {
          id: ctx.id('task'), title: String(merged.title || t.name).slice(0, 200), description: String(merged.description || ''), category: category ? category.name : merged.category || null,
          status: 'open', photos: [], location: { approx_area: merged.approx_area || req.user.active_neighborhood_name || null, exact_shared: false },
          time: { window: merged.time_window || 'flexible', flexible: !merged.time_window || merged.time_window === 'flexible', estimated_minutes: merged.estimated_minutes ? Number(merged.estimated_minutes) : null },
          comp: amount !== null ? { mode: merged.comp_mode || 'fixed', amount, currency: merged.currency || req.user.preferred_currency || 'USD' } : null,
          team: { enabled: false }, city: merged.city || req.user.city || null, region: merged.region || req.user.region || null,
          neighborhood_id: req.user.active_neighborhood_id || null, poster_id: req.user.id, helper_id: null, urgent: false,
          created_at: now, updated_at: now, expires_at: new Date(Date.now() + 30 * 24 * 3600 * 1000).toISOString(), from_template_id: t.id,
        };
        ctx.store.collection('tasks').set(task.id, task);
        ctx.store.changed();
        Tasks.announceNewTask(ctx, task);
        return { saved: true, status: 'open', task_id: task.id };
      } },
  ];
};
