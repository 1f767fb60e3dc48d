'use strict';
// The categories of work: lists, a tree, look-ups, helpers in a category and
// suggestions for a task's title.
const M = require('./_market');
const { say } = require('../lib/texts');

module.exports = (ctx) => {
  const { s } = ctx;
  const cats = () => M.all(ctx, 'categories').filter((c) => c.active !== false);
  const bySlugOrId = (key) => cats().find((c) => c.id === key || c.slug === key) || null;
  const named = (c) => [c.name, c.slug, ...(c.keywords || [])].join(' ').toLowerCase();
  const helpersIn = (c) => M.all(ctx, 'users').filter((u) => u.is_helper && !u.deleted_at && !u.deactivated_at && M.coversCategory(u, c.name));
  const taskCount = (c) => M.all(ctx, 'tasks').filter((t) => !t.deleted_at && (t.category === c.name || t.category === c.slug)).length;

  function found(req) {
    const c = bySlugOrId(req.params.categoryId);
    if (!c) throw ctx.fail(404, 'not_found', say`Category not found`);
    return c;
  }

  function pathTo(c) {
    const out = [];
    const seen = new Set();
    for (let x = c; x && !seen.has(x.id); x = x.parent_id ? bySlugOrId(x.parent_id) : null) {
      seen.add(x.id);
      out.unshift(x);
    }
    return out;
  }

  return [
    { method: 'GET', path: '/api/categories', handler: () => ({ saved: true, categories: cats() }) },
    { method: 'GET', path: '/api/categories/popular',
      handler: () => ({ saved: true, categories: cats().map((c) => ({ ...c, task_count: taskCount(c) })).sort((a, b) => b.task_count - a.task_count).slice(0, 8) }) },
    { method: 'GET', path: '/api/categories/search', query: s.obj({ q: s.str(200) }),
      handler: (req) => {
        const q = String(req.query.q || '').trim().toLowerCase();
        return { saved: true, categories: q ? cats().filter((c) => named(c).includes(q) || q.split(/\s+/).some((w) => w.length > 2 && named(c).includes(w))) : [] };
      } },
    { method: 'GET', path: '/api/categories/tree',
      handler: () => {
        const list = cats();
        const node = (c) => ({ ...c, children: list.filter((x) => x.parent_id === c.id).map(node) });
        return { saved: true, categories: list.filter((c) => !c.parent_id).map(node) };
      } },
    { method: 'GET', path: '/api/categories/slug/:slug',
      handler: (req) => {
        const c = cats().find((x) => x.slug === req.params.slug);
        if (!c) throw ctx.fail(404, 'not_found', say`Category not found`);
        return { saved: true, category: c };
      } },
    { method: 'POST', path: '/api/categories/suggest', query: s.obj({ title: s.str(500), description: s.str(10000), limit: s.int() }),
      handler: (req) => {
        const text = `${req.query.title || ''} ${req.query.description || ''}`.toLowerCase();
        const limit = Number(req.query.limit) > 0 ? Math.min(10, Number(req.query.limit)) : 5;
        const words = text.split(/[^a-zà-ÿ0-9]+/).filter((w) => w.length > 2);
        const scored = cats().map((c) => ({ c, score: words.filter((w) => named(c).includes(w)).length })).filter((x) => x.score > 0)
          .sort((a, b) => b.score - a.score);
        return { suggestions: scored.slice(0, limit).map((x) => ({ name: x.c.name })) };
      } },
    { method: 'GET', path: '/api/categories/:categoryId', handler: (req) => ({ saved: true, category: found(req) }) },
    { method: 'GET', path: '/api/categories/:categoryId/helpers', handler: (req) => ({ saved: true, helpers: helpersIn(found(req)).map((u) => ctx.publicUser(u)) }) },
    { method: 'GET', path: '/api/categories/:categoryId/path', handler: (req) => ({ saved: true, path: pathTo(found(req)) }) },
  ];
};
