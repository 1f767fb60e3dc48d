'use strict';
// Postal codes and the neighbourhoods they fall in. The codes are a small
// gazetteer (the "postal_codes" collection: code, city, region, country and a
// centre point); the neighbourhood of a code comes from the neighbourhoods
// themselves (their postal prefixes, else the nearest centre close by), so a
// neighbourhood added or changed is found the same way.

const NEAR_CODE_KM = 25;         // a position is in the nearest code's area within this
const NEIGHBOURHOOD_KM = 6;      // a code or position belongs to the nearest neighbourhood within this
const ADJACENT_KM = 8;           // codes whose centres are this close are adjacent
const ADJACENT_MAX = 6;

const normalise = (code) => String(code ?? '').toUpperCase().replace(/\s+/g, '');

function distanceKm(a, b) {
  const rad = (d) => (d * Math.PI) / 180;
  const dLat = rad(b.lat - a.lat);
  const dLng = rad(b.lng - a.lng);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a.lat)) * Math.cos(rad(b.lat)) * Math.sin(dLng / 2) ** 2;
  return 12742 * Math.asin(Math.sqrt(h));
}

const hasPoint = (r) => typeof r.lat === 'number' && typeof r.lng === 'number';

module.exports = (ctx) => {
  const codes = () => [...ctx.store.collection('postal_codes').values()];
  const neighborhoods = () => [...ctx.store.collection('neighborhoods').values()];

  const codeRecord = (code) => ctx.store.collection('postal_codes').get(normalise(code)) || null;

  function nearest(list, point, withinKm) {
    let best = null;
    for (const r of list.filter(hasPoint)) {
      const d = distanceKm(r, point);
      if (d <= withinKm && (!best || d < best.d)) best = { r, d };
    }
    return best ? best.r : null;
  }

  // The neighbourhood a code is in: the longest matching postal prefix, else
  // the nearest neighbourhood centre to the code's centre.
  function neighborhoodForCode(code) {
    const c = normalise(code);
    let best = null;
    for (const n of neighborhoods())
      for (const p of n.postal_prefixes || []) {
        const prefix = normalise(p);
        if (prefix && c.startsWith(prefix) && (!best || prefix.length > best.len)) best = { n, len: prefix.length };
      }
    if (best) return best.n;
    const record = codeRecord(c);
    return record ? nearest(neighborhoods(), record, NEIGHBOURHOOD_KM) : null;
  }

  const codeForPoint = (point) => nearest(codes(), point, NEAR_CODE_KM);
  const neighborhoodForPoint = (point) => nearest(neighborhoods(), point, NEIGHBOURHOOD_KM);

  // The codes next to one, nearest first.
  function adjacentCodes(code) {
    const record = codeRecord(code);
    if (!record || !hasPoint(record)) return [];
    return codes()
      .filter((r) => r.id !== record.id && hasPoint(r))
      .map((r) => ({ r, d: distanceKm(r, record) }))
      .filter(({ d }) => d <= ADJACENT_KM)
      .sort((a, b) => a.d - b.d || a.r.id.localeCompare(b.r.id))
      .slice(0, ADJACENT_MAX)
      .map(({ r }) => r.id);
  }

  const neighborhoodView = (n) => (n ? { id: n.id, name: n.name, city: n.city, region: n.region, country: n.country } : null);

  // The resolved area of a code: the code's place and its neighbourhood.
  function area(record, neighborhood) {
    return {
      postal_code: record ? record.id : null,
      city: record ? record.city : neighborhood ? neighborhood.city : null,
      region: record ? record.region : neighborhood ? neighborhood.region : null,
      country: record ? record.country : neighborhood ? neighborhood.country : null,
      neighborhood_name: neighborhood ? neighborhood.name : null,
      adjacent_codes: record ? adjacentCodes(record.id) : [],
      neighborhood_id: neighborhood ? neighborhood.id : null,
      neighborhood: neighborhoodView(neighborhood),
    };
  }

  return { normalise, distanceKm, codeRecord, codes, neighborhoods, neighborhoodForCode, codeForPoint, neighborhoodForPoint, adjacentCodes, neighborhoodView, area };
};
module.exports.normalise = normalise;
module.exports.distanceKm = distanceKm;
