'use strict';
// Service packages: a helper bundles tasks at one price; neighbours book a
// package, which makes an agreement waiting for payment.

const S = require('./_shared');
const { say } = require('../lib/texts');

function view(p) {
  const out = { id: p.id, name: p.name, total_price: p.total_price, currency: p.currency, task_count: (p.tasks || []).length, is_public: !!p.is_public, is_active: p.is_active !== false, bookings_count: p.bookings_count || 0, helper_id: p.helper_id, created_at: p.created_at };
  if (p.description) out.description = p.description;
  if (typeof p.discount_percent === 'number') out.discount_percent = p.discount_percent;
  return out;
}

function visible(p, user) {
  return p.helper_id === user.id || (p.is_public && p.is_active !== false);
}

function own(ctx, id, user) {
  const p = S.mustGet(ctx, 'packages', id, say`Package`);
  if (p.helper_id !== user.id) throw (visible(p, user) ? S.forbidden(ctx, say`This package is not yours`) : ctx.fail(404, 'not_found', say`Package not found`));
  return p;
}

const taskItem = { type: 'object', required: ['title'], properties: { category_id: { type: 'string' }, title: { type: 'string', minLength: 1, maxLength: 200 }, description: { type: 'string', maxLength: 2000 }, estimated_minutes: { type: 'integer', minimum: 1, maximum: 1440 } } };

function checkPrice(ctx, price, discount) {
  if (!(price > 0) || price > 100000) throw S.invalid(ctx, say`The price must be more than 0 and at most 100,000`);
  if (discount !== undefined && !(discount >= 0 && discount <= 90)) throw S.invalid(ctx, say`The discount must be between 0 and 90 %`);
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/packages',
    // The caller's own packages, which the helper's packages screen lists and may delete.
    handler: (req) => ({ packages: S.all(ctx, 'packages').filter((p) => p.helper_id === req.user.id).sort(S.newestFirst).map(view) }),
  },
  {
    method: 'POST', path: '/api/packages',
    body: {
      type: 'object', required: ['name', 'tasks', 'total_price', 'currency'],
      properties: { name: { type: 'string', maxLength: 120 }, description: { type: 'string', maxLength: 2000 }, tasks: { type: 'array', maxItems: 20, items: taskItem }, total_price: { type: 'number' }, currency: { type: 'string' }, discount_percent: { type: 'number' }, neighborhood_ids: { type: 'array', items: { type: 'string' } }, is_public: { type: 'boolean' } },
    },
    handler: (req) => {
      if (!S.isHelper(req.user)) throw S.forbidden(ctx, say`Only helpers can offer packages`);
      const b = req.body;
      if (!b.name.trim()) throw S.invalid(ctx, say`The name must not be empty`);
      if (!b.tasks.length) throw S.invalid(ctx, say`A package needs at least one task`);
      if (!/^[A-Za-z]{3}$/.test(b.currency)) throw S.invalid(ctx, say`The currency must be a three-letter code`);
      checkPrice(ctx, b.total_price, b.discount_percent);
      const p = { id: ctx.id('pkg'), helper_id: req.user.id, name: b.name.trim(), description: b.description, tasks: b.tasks, total_price: b.total_price, currency: b.currency.toUpperCase(), discount_percent: b.discount_percent, neighborhood_ids: b.neighborhood_ids || [], is_public: !!b.is_public, is_active: true, bookings_count: 0, created_at: ctx.now() };
      S.col(ctx, 'packages').set(p.id, p);
      ctx.store.changed();
      return { package: view(p) };
    },
  },
  {
    method: 'GET', path: '/api/packages/:packageId',
    handler: (req) => {
      const p = S.col(ctx, 'packages').get(req.params.packageId);
      if (!p || !visible(p, req.user)) throw ctx.fail(404, 'not_found', say`Package not found`);
      return { package: view(p) };
    },
  },
  {
    method: 'PATCH', path: '/api/packages/:packageId',
    body: { type: 'object', properties: { name: { type: 'string', maxLength: 120 }, description: { type: 'string', maxLength: 2000 }, total_price: { type: ['string', 'number'] }, discount_percent: { type: ['string', 'number'] }, is_public: { type: ['string', 'boolean'] }, is_active: { type: ['string', 'boolean'] } } },
    handler: (req) => {
      const p = own(ctx, req.params.packageId, req.user);
      const b = req.body;
      const next = { ...p };
      if (b.name !== undefined) { if (!b.name.trim()) throw S.invalid(ctx, say`The name must not be empty`); next.name = b.name.trim(); }
      if (b.description !== undefined) next.description = b.description;
      if (b.total_price !== undefined) next.total_price = S.amountOf(b.total_price);
      if (b.discount_percent !== undefined) next.discount_percent = S.amountOf(b.discount_percent);
      for (const k of ['is_public', 'is_active']) if (b[k] !== undefined) next[k] = b[k] === true || b[k] === 'true';
      checkPrice(ctx, next.total_price, next.discount_percent);
      next.updated_at = ctx.now();
      S.col(ctx, 'packages').set(p.id, next);
      ctx.store.changed();
      return { package: view(next) };
    },
  },
  {
    method: 'DELETE', path: '/api/packages/:packageId',
    handler: (req) => {
      const p = own(ctx, req.params.packageId, req.user);
      S.col(ctx, 'packages').delete(p.id);
      ctx.store.changed();
      return { deleted: true };
    },
  },
  {
    method: 'POST', path: '/api/packages/:packageId/book',
    body: { type: 'object', properties: { start_date: { type: 'string', pattern: '^\\d{4}-\\d{2}-\\d{2}$' }, notes: { type: 'string', maxLength: 1000 } } },
    handler: (req) => {
      const p = S.col(ctx, 'packages').get(req.params.packageId);
      if (!p || !visible(p, req.user)) throw ctx.fail(404, 'not_found', say`Package not found`);
      if (p.helper_id === req.user.id) throw S.invalid(ctx, say`You cannot book your own package`);
      if (p.is_active === false) throw S.conflict(ctx, say`The package is not offered now`);
      const agreement = {
        id: ctx.id('agr'), task_title: p.name, requester_id: req.user.id, helper_id: p.helper_id, status: 'pending_payment', package_id: p.id,
        terms: { comp: { mode: 'cash', amount: p.total_price, currency: p.currency, pricing_type: 'fixed' }, notes: req.body.notes },
        payment: { status: 'unpaid' }, schedule: { proposals: [], selected_slot_ids: [] }, extensions: [], start_date: req.body.start_date, created_at: ctx.now(), updated_at: ctx.now(),
      };
      S.col(ctx, 'agreements').set(agreement.id, agreement);
      p.bookings_count = (p.bookings_count || 0) + 1;
      S.notify(ctx, p.helper_id, { type: 'task_assigned', title: say`Package booked`, body: say`${S.displayName(req.user)} booked ${p.name}.`, action_url: `tundo://agreements/${agreement.id}`, data: { agreement_id: agreement.id, package_id: p.id } });
      ctx.store.changed();
      return { saved: true, status: 'pending_payment' };
    },
  },
];
