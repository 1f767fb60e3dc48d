'use strict';
// The helper's enhanced profile: portfolio, skills, service areas, equipment,
// insurance, rate and the hourly billing rules (rounding step and minimum)
// that the hourly check-outs are billed by.

const S = require('./_shared');
const M = require('./_market');
const { say } = require('../lib/texts');

const MIN_BILLABLE = [15, 30, 60, 90, 120];
const ROUNDING = [1, 5, 10, 15, 30, 60];
const SCORE_FIELDS = [
  ['bio', (p, u) => !!(p.bio || u.bio)],
  ['photo', (p, u) => !!u.photo_url],
  ['skills', (p, u) => (u.skills || []).length > 0 || (p.advanced_skills || []).length > 0],
  ['portfolio', (p) => (p.portfolio || []).length > 0],
  ['service_areas', (p) => (p.service_areas || []).length > 0],
  ['languages', (p) => (p.languages || []).length > 0],
  ['hourly_rate', (p, u) => typeof p.hourly_rate === 'number' || typeof u.rate_hourly === 'number'],
  ['insurance', (p) => !!(p.insurance && p.insurance.provider)],
  ['equipment', (p) => (p.equipment || []).length > 0],
  ['identity', (p, u) => !!(u.verification && u.verification.id_verified)],
];

const profileOf = (ctx, userId) => S.col(ctx, 'helper_profiles').get(userId) || { id: userId };

function completeness(ctx, user) {
  const p = profileOf(ctx, user.id);
  const missing = SCORE_FIELDS.filter(([, ok]) => !ok(p, user)).map(([name]) => name);
  const score = SCORE_FIELDS.length - missing.length;
  const percentage = Math.round((score / SCORE_FIELDS.length) * 1000) / 10;
  return { score, max_score: SCORE_FIELDS.length, percentage, level: percentage >= 90 ? 'complete' : percentage >= 60 ? 'strong' : percentage >= 30 ? 'basic' : 'starter', missing_fields: missing };
}

function reviewSummary(ctx, userId) {
  const reviews = S.all(ctx, 'reviews').filter((r) => r.reviewee_id === userId);
  const avg = (f) => {
    const xs = reviews.map(f).filter((x) => typeof x === 'number');
    return xs.length ? Math.round((xs.reduce((a, b) => a + b, 0) / xs.length) * 10) / 10 : 0;
  };
  return {
    average_rating: avg((r) => r.rating), total_reviews: reviews.length,
    communication: avg((r) => r.attributes && r.attributes.communication), punctuality: avg((r) => r.attributes && r.attributes.punctuality),
    quality: avg((r) => r.attributes && r.attributes.quality), value: avg((r) => r.attributes && r.attributes.value),
  };
}

function enhanced(ctx, user, { own = false } = {}) {
  const p = profileOf(ctx, user.id);
  const jobs = S.all(ctx, 'agreements').filter((a) => a.helper_id === user.id && a.status === 'completed');
  const earned = S.all(ctx, 'transactions').filter((t) => t.user_id === user.id && S.isEarned(t)).reduce((s, t) => s + t.amount, 0);
  const verification = user.verification || {};
  const contact = user.contact || {};
  const trustScore = Math.min(100, (contact.email_verified ? 20 : 0) + (contact.phone_verified ? 15 : 0) + (verification.id_verified ? 35 : 0) + Math.min(30, (user.vouch_count || 0) * 5));
  const helper = {
    available_now: !(user.availability && ['unavailable', 'away'].includes(user.availability.status)),
    skills: user.skills || [], advanced_skills: p.advanced_skills || [], portfolio: p.portfolio || [], service_areas: p.service_areas || [],
    equipment: p.equipment || [], languages: p.languages || [],
    billing: { min_billable_minutes: p.billing_min_billable_minutes || 60, rounding_minutes: p.billing_rounding_minutes || 15 },
  };
  // The user's own rate is the one every other screen reads, and the skills
  // screen changes only that one; the profile's copy is the fallback.
  const rate = [user.rates && user.rates.hourly, user.rate_hourly, p.hourly_rate].find((r) => typeof r === 'number');
  if (rate !== undefined) helper.hourly_rate = rate;
  if (typeof p.response_time_minutes === 'number') helper.response_time_minutes = p.response_time_minutes;
  if (p.availability_note) helper.availability_note = p.availability_note;
  const out = {
    user_id: user.id, display_name: S.displayName(user), bio: p.bio || user.bio || '', member_since: user.created_at, last_active: user.last_active_at || user.created_at,
    helper,
    trust: { email_verified: !!contact.email_verified, phone_verified: !!contact.phone_verified, identity_verified: !!verification.id_verified, background_check_status: verification.background_check_completed ? 'passed' : verification.background_check_requested ? 'pending' : 'none', trust_score: trustScore },
    badges: { verified: !!verification.id_verified, pro: S.tierOf(ctx, user.id) === 'pro' },
    stats: { total_jobs: jobs.length, total_earned: own ? Math.round(earned * 100) / 100 : 0 },
    reviews: reviewSummary(ctx, user.id),
  };
  if (user.username) out.username = user.username;
  if (user.photo_url) out.photo_url = user.photo_url;
  if (p.insurance) {
    out.insurance = { ...p.insurance };
    if (!own) delete out.insurance.policy_number;
  }
  if (own) out.completeness = completeness(ctx, user);
  if (!out.member_since) delete out.member_since;
  if (!out.last_active) delete out.last_active;
  return out;
}

const item = (required, props) => ({ type: 'object', required, properties: props });
const updateBody = {
  type: 'object',
  properties: {
    bio: { type: 'string', maxLength: 2000 },
    portfolio: { type: 'array', maxItems: 30, items: item(['title'], { title: { type: 'string', minLength: 1, maxLength: 200 }, description: { type: 'string', maxLength: 2000 }, media_urls: { type: 'array', maxItems: 10, items: { type: 'string', maxLength: 2000 } }, completed_at: { type: 'string' }, task_id: { type: 'string' }, category: { type: 'string' } }) },
    advanced_skills: { type: 'array', maxItems: 50, items: item(['category', 'skill', 'proficiency'], { category: { type: 'string' }, skill: { type: 'string', maxLength: 100 }, proficiency: { type: 'string', enum: ['beginner', 'intermediate', 'advanced', 'expert'] }, years_experience: { type: 'integer', minimum: 0, maximum: 80 }, certifications: { type: 'array', items: { type: 'string' } } }) },
    service_areas: { type: 'array', maxItems: 20, items: item(['neighborhood_id'], { neighborhood_id: { type: 'string' }, radius_km: { type: 'number', minimum: 0, maximum: 200 }, travel_fee: { type: 'number', minimum: 0 } }) },
    equipment: { type: 'array', maxItems: 50, items: item(['name'], { name: { type: 'string', maxLength: 100 }, category: { type: 'string' }, owned: { type: 'boolean' } }) },
    languages: { type: 'array', maxItems: 20, items: { type: 'string', maxLength: 20 } },
    insurance: item([], { provider: { type: 'string', maxLength: 200 }, policy_number: { type: 'string', maxLength: 100 }, coverage_amount: { type: 'number', minimum: 0 }, expires_at: { type: 'string' }, verified: { type: 'boolean' } }),
    hourly_rate: { type: 'number' },  // its range is checked below, in words the helper reads
    response_time_minutes: { type: 'integer', minimum: 0, maximum: 10080 },
    availability_note: { type: 'string', maxLength: 500 },
    billing_min_billable_minutes: { type: 'integer', enum: MIN_BILLABLE },
    billing_rounding_minutes: { type: 'integer', enum: ROUNDING },
  },
};

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/helper-profiles/profile/:userId',
    handler: (req) => {
      const user = S.userById(ctx, req.params.userId);
      if (!user || user.deleted_at || !S.isHelper(user)) throw ctx.fail(404, 'not_found', say`Helper not found`);
      return enhanced(ctx, user, { own: user.id === req.user.id });
    },
  },
  {
    method: 'GET', path: '/api/helper-profiles/my-profile',
    handler: (req) => enhanced(ctx, req.user, { own: true }),
  },
  {
    method: 'PATCH', path: '/api/helper-profiles/my-profile', body: updateBody,
    handler: (req) => {
      if (!S.isHelper(req.user)) throw S.forbidden(ctx, say`Turn on helper mode first`);
      const p = { ...profileOf(ctx, req.user.id), id: req.user.id };
      for (const key of Object.keys(updateBody.properties)) if (req.body[key] !== undefined) p[key] = req.body[key];
      if (req.body.insurance) p.insurance = { ...req.body.insurance, verified: false };
      if (req.body.service_areas) {
        const unknown = req.body.service_areas.find((a) => !S.col(ctx, 'neighborhoods').get(a.neighborhood_id));
        if (unknown) throw S.invalid(ctx, say`Choose your service areas among the neighbourhoods listed`);
      }
      S.checkHourlyRate(ctx, req.body.hourly_rate);
      // The nested rate wins where both are read, so both carry the new one.
      if (typeof req.body.hourly_rate === 'number') {
        req.user.rate_hourly = req.body.hourly_rate;
        req.user.rates = { ...(req.user.rates || {}), hourly: req.body.hourly_rate };
      }
      p.updated_at = ctx.now();
      S.col(ctx, 'helper_profiles').set(p.id, p);
      ctx.store.changed();
      return { completeness: completeness(ctx, req.user) };
    },
  },
  {
    method: 'GET', path: '/api/helper-profiles/top-helpers', auth: false,
    handler: (req) => {
      const limit = S.intOf(req.query.limit, 10, 1, 50);
      const category = req.query.category;
      return M.helpers(ctx, req.user)
        .filter((u) => !category || M.skillMatch(u, category))
        .map((u) => ({ u, s: reviewSummary(ctx, u.id), j: S.jobCounts(ctx, u.id).completed }))
        .sort((a, b) => (b.s.average_rating || (b.u.trust && b.u.trust.avg_rating) || 0) - (a.s.average_rating || (a.u.trust && a.u.trust.avg_rating) || 0) || b.j - a.j)
        .slice(0, limit)
        .map(({ u }) => enhanced(ctx, u));
    },
  },
  {
    method: 'POST', path: '/api/helper-profiles/verify-field',
    body: { type: 'object', required: ['field'], properties: { field: { type: 'string', enum: ['insurance', 'identity', 'certification', 'background_check', 'phone', 'email'] }, value: { type: 'string', maxLength: 200 } } },
    handler: (req) => {
      const id = `ver_${req.user.id}_${req.body.field}`;
      const existing = S.col(ctx, 'verification_requests').get(id);
      if (existing && existing.status === 'pending') return { status: 'pending', queued: true };
      S.col(ctx, 'verification_requests').set(id, { id, user_id: req.user.id, field: req.body.field, value: req.body.value, status: 'pending', created_at: ctx.now() });
      ctx.store.changed();
      return { status: 'pending', queued: true };
    },
  },
];
