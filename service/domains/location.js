'use strict';
// Postal codes and places: which area and neighbourhood a code or a point is
// in, the codes next to one, and a free-text look-up of places.

const Places = require('./_places');
const { say } = require('../lib/texts');

module.exports = (ctx) => {
  const places = Places(ctx);
  const LOOKUP_MAX = 10;

  function resolveCode(code, country) {
    const record = places.codeRecord(code);
    if (record && country && places.normalise(country) !== places.normalise(record.country)) return null;
    const neighborhood = places.neighborhoodForCode(code);
    if (!record && !neighborhood) return null;
    return places.area(record, neighborhood);
  }

  function resolvePoint(point) {
    const record = places.codeForPoint(point);
    const neighborhood = places.neighborhoodForPoint(point) || (record ? places.neighborhoodForCode(record.id) : null);
    if (!record && !neighborhood) return null;
    return places.area(record, neighborhood);
  }

  // Codes by prefix, then places by city, region or neighbourhood name.
  function lookup(text) {
    const q = text.trim().toLowerCase();
    if (!q) return [];
    const code = places.normalise(q);
    const found = new Map();
    for (const r of places.codes().sort((a, b) => a.id.localeCompare(b.id)))
      if (code.length >= 3 && r.id.startsWith(code)) found.set(r.id, r);
    for (const n of places.neighborhoods())
      if (String(n.name || '').toLowerCase().includes(q))
        for (const r of places.codes()) if (places.neighborhoodForCode(r.id)?.id === n.id) found.set(r.id, r);
    for (const r of places.codes())
      if ([r.city, r.region].some((x) => String(x || '').toLowerCase() === q)) found.set(r.id, r);
    return [...found.values()].slice(0, LOOKUP_MAX).map((r) => places.area(r, places.neighborhoodForCode(r.id)));
  }

  return [
    // Asked by the registration form, before there is an account.
    { method: 'POST', path: '/api/location/resolve', auth: false, body: ctx.schema('LocationResolveRequest'),
      handler: (req) => {
        const b = req.body;
        const hasPoint = typeof b.lat === 'number' && typeof b.lng === 'number';
        if (!b.postal_code && !hasPoint) throw ctx.fail(422, 'validation_error', say`Enter a postal code`);
        if (typeof b.lat === 'number' && (b.lat < -90 || b.lat > 90)) throw ctx.fail(422, 'validation_error', say`The latitude must be between -90 and 90`);
        if (typeof b.lng === 'number' && (b.lng < -180 || b.lng > 180)) throw ctx.fail(422, 'validation_error', say`The longitude must be between -180 and 180`);
        if (b.postal_code && places.normalise(b.postal_code).length > 12) throw ctx.fail(422, 'validation_error', say`Enter a valid postal code`);
        const answer = b.postal_code ? resolveCode(b.postal_code, b.country) : resolvePoint({ lat: b.lat, lng: b.lng });
        if (!answer) throw ctx.fail(404, 'location_not_found', say`That place is outside the areas Tundo serves`);
        return answer;
      } },
    { method: 'GET', path: '/api/location/adjacent/:postalCode',
      handler: (req) => {
        const record = places.codeRecord(req.params.postalCode);
        return { postal_code: record ? record.id : places.normalise(req.params.postalCode), adjacent_codes: places.adjacentCodes(req.params.postalCode) };
      } },
    { method: 'GET', path: '/api/location/adjacent/', handler: () => ({ postal_code: null, adjacent_codes: [] }) },
    { method: 'GET', path: '/api/location/lookup/:query',
      handler: (req) => {
        const results = lookup(req.params.query);
        return { saved: results.length > 0, status: results.length ? 'found' : 'not_found', results };
      } },
    { method: 'GET', path: '/api/location/lookup/', handler: () => ({ saved: false, status: 'not_found', results: [] }) },
    { method: 'POST', path: '/api/geo/update', body: ctx.schema('GeoUpdateRequest'),
      handler: (req) => {
        const { lat, lng } = req.body;
        if (lat < -90 || lat > 90 || lng < -180 || lng > 180) throw ctx.fail(422, 'validation_error', say`The position must be a point on Earth`);
        req.user.current_location = { type: 'Point', coordinates: [lng, lat] };
        const place = resolvePoint({ lat, lng });
        ctx.store.changed();
        return { stored: true, neighborhood: place ? place.neighborhood : null, postal_code: place ? place.postal_code : null, city: place ? place.city : null, adjacent_codes: place ? place.adjacent_codes : [] };
      } },
  ];
};
