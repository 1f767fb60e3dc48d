'use strict';
// Postal codes and places: which neighbourhood a code or a point is in.

const PLACES = [
  { postal_code: '97214', city: 'Portland', region: 'OR', country: 'US', neighborhood_id: 'nb_maple', neighborhood_name: 'Maple Grove', lat: 45.5122, lng: -122.6587, adjacent: ['97215', '97232', '97202'] },
  { postal_code: '97215', city: 'Portland', region: 'OR', country: 'US', neighborhood_id: 'nb_maple', neighborhood_name: 'Maple Grove', lat: 45.5149, lng: -122.6001, adjacent: ['97214', '97216', '97213'] },
  { postal_code: '97232', city: 'Portland', region: 'OR', country: 'US', neighborhood_id: 'nb_cedar', neighborhood_name: 'Cedar Hills', lat: 45.5289, lng: -122.6440, adjacent: ['97214', '97212', '97213'] },
  { postal_code: '97202', city: 'Portland', region: 'OR', country: 'US', neighborhood_id: 'nb_cedar', neighborhood_name: 'Cedar Hills', lat: 45.4826, lng: -122.6452, adjacent: ['97214', '97206'] },
];

const normalise = (code) => String(code || '').toUpperCase().replace(/\s+/g, '');

function distanceKm(a, b) {
  const rad = (d) => (d * Math.PI) / 180;
  const dLat = rad(b.lat - a.lat);
  const dLng = rad(b.lng - a.lng);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a.lat)) * Math.cos(rad(b.lat)) * Math.sin(dLng / 2) ** 2;
  return 12742 * Math.asin(Math.sqrt(h));
}

module.exports = (ctx) => {
  const { s } = ctx;
  const neighborhoods = ctx.store.collection('neighborhoods');

  function neighborhoodOf(place) {
    const n = neighborhoods.get(place.neighborhood_id);
    return { id: place.neighborhood_id, name: n ? n.name : place.neighborhood_name, city: n ? n.city : place.city, region: n ? n.region : place.region, country: n ? n.country : place.country };
  }

  function placeFor({ postal_code, lat, lng }) {
    if (postal_code) return PLACES.find((p) => normalise(p.postal_code) === normalise(postal_code)) || null;
    if (typeof lat === 'number' && typeof lng === 'number') {
      let best = null;
      for (const p of PLACES) {
        const d = distanceKm(p, { lat, lng });
        if (d < 25 && (!best || d < best.d)) best = { p, d };
      }
      return best ? best.p : null;
    }
    return null;
  }

  function answer(place, postal) {
    if (!place) return { postal_code: postal || null, city: null, region: null, country: null, neighborhood_name: null, adjacent_codes: [], neighborhood_id: null, neighborhood: null };
    return { postal_code: place.postal_code, city: place.city, region: place.region, country: place.country, neighborhood_name: place.neighborhood_name, adjacent_codes: place.adjacent, neighborhood_id: place.neighborhood_id, neighborhood: neighborhoodOf(place) };
  }

  return [
    { method: 'POST', path: '/api/location/resolve', body: ctx.schema('LocationResolveRequest'),
      handler: (req) => {
        const b = req.body;
        if (!b.postal_code && (typeof b.lat !== 'number' || typeof b.lng !== 'number')) throw ctx.fail(422, 'validation_error', 'Send postal_code, or lat and lng');
        if (typeof b.lat === 'number' && (b.lat < -90 || b.lat > 90)) throw ctx.fail(422, 'validation_error', 'lat must be between -90 and 90');
        if (typeof b.lng === 'number' && (b.lng < -180 || b.lng > 180)) throw ctx.fail(422, 'validation_error', 'lng must be between -180 and 180');
        const place = placeFor(b);
        if (!place) throw ctx.fail(404, 'location_not_found', 'That place is outside the areas Tundo serves');
        return answer(place);
      } },
    { method: 'GET', path: '/api/location/adjacent/:postalCode',
      handler: (req) => {
        const place = placeFor({ postal_code: req.params.postalCode });
        return { postal_code: normalise(req.params.postalCode), adjacent_codes: place ? place.adjacent : [] };
      } },
    { method: 'GET', path: '/api/location/adjacent/', handler: () => ({ postal_code: null, adjacent_codes: [] }) },
    { method: 'GET', path: '/api/location/lookup/:query',
      handler: (req) => {
        const q = req.params.query.trim().toLowerCase();
        const matches = PLACES.filter((p) => normalise(p.postal_code) === normalise(q) || p.neighborhood_name.toLowerCase().includes(q) || p.city.toLowerCase() === q);
        return { saved: matches.length > 0, results: matches.map((p) => answer(p)) };
      } },
    { method: 'GET', path: '/api/location/lookup/', handler: () => ({ saved: false, results: [] }) },
    { method: 'POST', path: '/api/geo/update', body: ctx.schema('GeoUpdateRequest'),
      handler: (req) => {
        const { lat, lng } = req.body;
        if (lat < -90 || lat > 90 || lng < -180 || lng > 180) throw ctx.fail(422, 'validation_error', 'lat and lng must be a point on Earth');
        req.user.current_location = { type: 'Point', coordinates: [lng, lat] };
        ctx.store.changed();
        const place = placeFor({ lat, lng });
        return { stored: true, neighborhood: place ? neighborhoodOf(place) : null, postal_code: place ? place.postal_code : null, city: place ? place.city : null, adjacent_codes: place ? place.adjacent : [] };
      } },
  ];
};

module.exports.PLACES = PLACES;
module.exports.distanceKm = distanceKm;
