'use strict';
// Neighbourhoods: the list, search, nearby ones, cities, one neighbourhood's
// figures and leaders, and the look-up by postal code.

const Places = require('./_places');
const S = require('./_shared');
const { say } = require('../lib/texts');

const view = (n) => ({ id: n.id, name: n.name, city: n.city, region: n.region, country: n.country });

function km(a, b) {
  const rad = (d) => (d * Math.PI) / 180;
  const h = Math.sin(rad(b.lat - a.lat) / 2) ** 2 + Math.cos(rad(a.lat)) * Math.cos(rad(b.lat)) * Math.sin(rad(b.lng - a.lng) / 2) ** 2;
  return 2 * 6371 * Math.asin(Math.sqrt(h));
}

const fold = (s) => String(s || '').normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
const members = (ctx, id) => S.all(ctx, 'users').filter((u) => !u.deleted_at && !u.deactivated_at && (u.home_neighborhood_id === id || u.active_neighborhood_id === id));
const sorted = (ctx) => S.all(ctx, 'neighborhoods').sort((a, b) => String(a.name).localeCompare(String(b.name)));

function taskIn(ctx, task, id) {
  if (task.neighborhood_id) return task.neighborhood_id === id;
  const poster = S.userById(ctx, S.posterOf(task));
  return !!poster && (poster.home_neighborhood_id === id || poster.active_neighborhood_id === id);
}

module.exports = (ctx) => {
  const places = Places(ctx);
  return [
  { method: 'GET', path: '/api/neighborhoods', auth: false, handler: (req) => ({ neighborhoods: sorted(ctx).slice(0, S.limitOf(req.query, 100, 500)).map(view) }) },
  {
    method: 'GET', path: '/api/neighborhoods/search', auth: false,
    handler: (req) => {
      const q = fold(req.query.q).trim();
      const city = fold(req.query.city).trim();
      return { neighborhoods: sorted(ctx).filter((n) => (!q || fold(n.name).includes(q) || fold(n.city).includes(q)) && (!city || fold(n.city) === city)).slice(0, S.limitOf(req.query, 50, 200)).map(view) };
    },
  },
  {
    method: 'GET', path: '/api/neighborhoods/nearby', auth: false,
    handler: (req) => {
      const lat = Number(req.query.lat);
      const lng = Number(req.query.lng);
      if (!(lat >= -90 && lat <= 90) || !(lng >= -180 && lng <= 180) || req.query.lat === undefined || req.query.lng === undefined) throw S.invalid(ctx, say`lat and lng are required coordinates`);
      const here = { lat, lng };
      return { neighborhoods: S.all(ctx, 'neighborhoods').filter((n) => typeof n.lat === 'number' && typeof n.lng === 'number').sort((a, b) => km(here, a) - km(here, b)).slice(0, S.limitOf(req.query, 20, 100)).map(view) };
    },
  },
  { method: 'GET', path: '/api/neighborhoods/cities', auth: false, handler: () => ({ cities: [...new Set(S.all(ctx, 'neighborhoods').map((n) => n.city).filter(Boolean))].sort() }) },
  {
    method: 'GET', path: '/api/neighborhoods/by-postal-code', auth: false,
    handler: (req) => {
      const code = String(req.query.code || '').toUpperCase().replace(/\s+/g, '');
      if (!/^[A-Z0-9-]{3,10}$/.test(code)) throw S.invalid(ctx, say`Enter a valid postal code`);
      const match = places.neighborhoodForCode(code);
      if (!match) throw ctx.fail(404, 'not_found', say`No neighbourhood for that postal code`);
      return { status: 'found', saved: false, role: match.id, postal_code: code, neighborhood_id: match.id, neighborhood: view(match) };
    },
  },
  { method: 'GET', path: '/api/neighborhoods/:neighborhoodId', auth: false, handler: (req) => ({ neighborhood: view(S.mustGet(ctx, 'neighborhoods', req.params.neighborhoodId, say`Neighbourhood`)) }) },
  {
    method: 'GET', path: '/api/neighborhoods/:neighborhoodId/stats', auth: false,
    handler: (req) => {
      const n = S.mustGet(ctx, 'neighborhoods', req.params.neighborhoodId, say`Neighbourhood`);
      const tasks = S.all(ctx, 'tasks').filter((t) => taskIn(ctx, t, n.id));
      return { members: members(ctx, n.id).length, open_tasks: tasks.filter((t) => t.status === 'open').length, completed_tasks: tasks.filter((t) => t.status === 'completed').length };
    },
  },
  {
    method: 'GET', path: '/api/neighborhoods/:neighborhoodId/leaders', auth: false,
    handler: (req) => {
      const n = S.mustGet(ctx, 'neighborhoods', req.params.neighborhoodId, say`Neighbourhood`);
      const rows = members(ctx, n.id).filter((u) => S.isHelper(u)).map((u) => ({ u, jobs: S.jobCounts(ctx, u.id).completed }))
        .sort((a, b) => b.jobs - a.jobs).slice(0, 10);
      return { leaders: rows.map(({ u, jobs }) => ({ ...S.card(ctx, u.id), jobs_completed: jobs })) };
    },
  },
];
};
