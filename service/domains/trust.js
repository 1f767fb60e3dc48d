'use strict';
// Trust: vouches and vouch requests, reviews of agreements (with responses,
// helpful votes and pictures), a user's trust figures, the leaderboard and
// badges. The user record's trust summary follows every change.

const A = require('./_agreements');
const S = require('./_shared');
const T = require('./_trust');
const { say } = require('../lib/texts');

const IMAGE_TYPES = ['image/jpeg', 'image/png', 'image/webp', 'image/heic'];
// Icons are short texts the app draws as they are (emoji), not image names.
const BADGES = [
  { id: 'first_task', name: say`First task`, description: say`Posted a first task`, icon: '📝', category: 'tasks', threshold: 1, metric: 'tasks_posted' },
  { id: 'first_post', name: say`Neighbourly`, description: say`Published a first community post`, icon: '💬', category: 'community', threshold: 1, metric: 'posts' },
  { id: 'first_job', name: say`First job`, description: say`Completed a first job`, icon: '⭐', category: 'tasks', threshold: 1, metric: 'jobs' },
  { id: 'ten_jobs', name: say`Ten jobs`, description: say`Completed ten jobs`, icon: '🏵️', category: 'tasks', threshold: 10, metric: 'jobs' },
  { id: 'fifty_jobs', name: say`Fifty jobs`, description: say`Completed fifty jobs`, icon: '👑', category: 'tasks', threshold: 50, metric: 'jobs' },
  { id: 'trusted', name: say`Trusted neighbour`, description: say`Vouched for by five neighbours`, icon: '🤝', category: 'vouches', threshold: 5, metric: 'vouches' },
  { id: 'well_reviewed', name: say`Well reviewed`, description: say`Ten reviews received`, icon: '🌟', category: 'reviews', threshold: 10, metric: 'reviews' },
  { id: 'community_voice', name: say`Community voice`, description: say`Published ten community posts`, icon: '📣', category: 'community', threshold: 10, metric: 'posts' },
];

// The counts the sample users come with stand for history before this
// store; they are kept once, so real vouches and reviews add to them.
function seed(ctx) {
  const baselines = S.col(ctx, 'trust_baselines');
  for (const user of S.all(ctx, 'users')) {
    const t = user.trust;
    if (!t || baselines.has(user.id)) continue;
    const real = S.all(ctx, 'reviews').filter((r) => r.reviewee_id === user.id);
    baselines.set(user.id, {
      id: user.id,
      seed_vouch_count: Math.max(0, (t.vouch_count || user.vouch_count || 0) - T.activeVouches(ctx).filter((v) => v.vouchee_id === user.id).length),
      seed_review_count: Math.max(0, (t.review_count || 0) - real.length),
      seed_avg_rating: t.avg_rating || 0,
    });
  }
}

function vouchView(ctx, v, otherId) {
  const out = { id: v.id, voucher_id: v.voucher_id, vouchee_id: v.vouchee_id, status: v.status, other_user_name: S.displayName(S.userById(ctx, otherId)), created_at: v.created_at };
  if (v.note) out.note = v.note;
  return out;
}

function reviewView(ctx, r, viewerId) {
  const otherId = viewerId === r.reviewer_id ? r.reviewee_id : r.reviewer_id;
  const other = S.userById(ctx, otherId);
  const out = {
    id: r.id, reviewer_id: r.reviewer_id, reviewee_id: r.reviewee_id, rating: r.rating, comment: r.comment || '', created_at: r.created_at,
    other_user_name: S.displayName(other), media_urls: r.media_urls || [], helpful_count: Object.values(r.helpful_votes || {}).filter(Boolean).length, verified: !!r.agreement_id,
  };
  if (other && other.photo_url) out.other_user_photo = other.photo_url;
  if (r.attributes) out.attributes = r.attributes;
  if (r.response) out.response = r.response;
  return out;
}

const attributes = { type: 'object', properties: Object.fromEntries(['communication', 'punctuality', 'quality', 'value'].map((k) => [k, { type: 'integer', minimum: 1, maximum: 5 }])) };

function ownReview(ctx, id, user) {
  const r = S.mustGet(ctx, 'reviews', id, say`Review`);
  if (r.reviewer_id !== user.id) throw S.forbidden(ctx, say`Only the reviewer may change the review`);
  return r;
}

function metric(ctx, user, name) {
  if (name === 'jobs') return S.jobCounts(ctx, user.id).completed;
  if (name === 'vouches') return T.trustInfo(ctx, user.id).vouch_yes;
  if (name === 'reviews') return T.trustInfo(ctx, user.id).review_count;
  if (name === 'tasks_posted') return S.all(ctx, 'tasks').filter((t) => t.poster_id === user.id).length;
  if (name === 'posts') return S.all(ctx, 'community_posts').filter((p) => p.author_id === user.id && p.status === 'published').length;
  return 0;
}

function leaders(ctx, users) {
  return users.map((u) => {
    const earned = S.all(ctx, 'transactions').filter((t) => t.user_id === u.id && t.type === 'earning' && S.isEarned(t)).reduce((s, t) => s + t.amount, 0);
    return { u, jobs: S.jobCounts(ctx, u.id).completed, earned: Math.round(earned * 100) / 100, t: T.trustInfo(ctx, u.id) };
  });
}

function entry(ctx, row, rank) {
  const out = { rank, jobs_completed: row.jobs, completed_count: row.jobs, total_earned: row.earned, display_name: S.displayName(row.u), review_count: row.t.review_count, badges: BADGES.filter((b) => metric(ctx, row.u, b.metric) >= b.threshold).map((b) => b.id) };
  if (row.u.username) out.username = row.u.username;
  if (row.u.photo_url) out.photo_url = row.u.photo_url;
  if (row.u.home_neighborhood_name || row.u.neighborhood_name) out.neighborhood = row.u.home_neighborhood_name || row.u.neighborhood_name;
  if (row.t.avg_rating !== undefined) out.average_rating = row.t.avg_rating;
  out.user = { id: row.u.id, display_name: out.display_name };
  return out;
}

const helpersOf = (ctx) => S.all(ctx, 'users').filter((u) => S.isHelper(u) && !u.deleted_at && !u.deactivated_at);
const byJobs = (a, b) => b.jobs - a.jobs || b.earned - a.earned;

module.exports = (ctx) => {
  seed(ctx);
  return [
    {
      method: 'POST', path: '/api/vouches',
      body: { type: 'object', required: ['user_id'], properties: { user_id: { type: 'string', minLength: 1 }, note: { type: 'string', maxLength: 1000 } } },
      handler: (req) => { T.recordVouch(ctx, { from: req.user.id, to: req.body.user_id, note: req.body.note }); return { saved: true }; },
    },
    {
      method: 'DELETE', path: '/api/vouches/:vouchId',
      handler: (req) => {
        const v = S.mustGet(ctx, 'vouches', req.params.vouchId, say`Vouch`);
        if (v.voucher_id !== req.user.id) throw S.forbidden(ctx, say`Only who gave the vouch may withdraw it`);
        if (v.status !== 'active') return { removed: false };
        v.status = 'withdrawn';
        v.withdrawn_at = ctx.now();
        T.refreshUser(ctx, v.vouchee_id);
        return { removed: true };
      },
    },
    {
      method: 'GET', path: '/api/vouches/requests/incoming',
      handler: (req) => ({
        requests: S.all(ctx, 'vouch_requests').filter((r) => r.target_user_id === req.user.id && r.status === 'pending').sort(S.newestFirst).map((r) => {
          const from = S.userById(ctx, r.requester_id);
          const out = { id: r.id, requester_id: r.requester_id, target_user_id: r.target_user_id, status: r.status, created_at: r.created_at, from_user: { id: r.requester_id, display_name: S.displayName(from) } };
          if (from && from.photo_url) out.from_user.photo_url = from.photo_url;
          if (r.message) out.message = r.message;
          return out;
        }),
      }),
    },
    ...['approve', 'decline'].map((verb) => ({
      method: 'POST', path: `/api/vouches/requests/:requestId/${verb}`,
      handler: (req) => {
        const r = S.mustGet(ctx, 'vouch_requests', req.params.requestId, say`Vouch request`);
        if (r.target_user_id !== req.user.id) throw S.forbidden(ctx, say`This request is not for you`);
        if (r.status !== 'pending') throw S.conflict(ctx, say`The request is already ${r.status}`);
        r.status = verb === 'approve' ? 'approved' : 'declined';
        r.answered_at = ctx.now();
        if (verb === 'approve') T.recordVouch(ctx, { from: req.user.id, to: r.requester_id });
        ctx.store.changed();
        return { status: r.status };
      },
    })),
    {
      method: 'POST', path: '/api/vouches/requests',
      body: { type: 'object', required: ['target_user_id'], properties: { target_user_id: { type: 'string', minLength: 1 }, message: { type: 'string', maxLength: 500 } } },
      handler: (req) => {
        const target = S.mustUser(ctx, req.body.target_user_id);
        if (target.id === req.user.id) throw S.invalid(ctx, say`You cannot ask yourself`);
        if (S.all(ctx, 'vouch_requests').some((r) => r.requester_id === req.user.id && r.target_user_id === target.id && r.status === 'pending')) throw S.conflict(ctx, say`You already asked this neighbour`);
        const r = { id: ctx.id('vrq'), requester_id: req.user.id, target_user_id: target.id, message: req.body.message ? S.text(req.body.message, 500) : undefined, status: 'pending', created_at: ctx.now() };
        S.col(ctx, 'vouch_requests').set(r.id, r);
        S.notify(ctx, target.id, { type: 'vouch_request', title: say`Vouch request`, body: say`${S.displayName(req.user)} asked you to vouch for them.`, action_url: 'tundo://vouches', data: { request_id: r.id } });
        ctx.store.changed();
        return { saved: true, status: 'pending' };
      },
    },
    { method: 'GET', path: '/api/trust/user/:userId', handler: (req) => { S.mustUser(ctx, req.params.userId); return T.trustInfo(ctx, req.params.userId); } },
    {
      method: 'POST', path: '/api/agreements/:agreementId/reviews',
      body: { type: 'object', required: ['rating'], properties: { rating: { type: 'integer', minimum: 1, maximum: 5 }, comment: { type: 'string', maxLength: 2000 }, attributes } },
      handler: (req) => {
        const a = A.partyAgreement(ctx, req.params.agreementId, req.user);
        if (a.status !== 'completed') throw S.conflict(ctx, say`Reviews are for completed agreements`);
        if (S.all(ctx, 'reviews').some((r) => r.agreement_id === a.id && r.reviewer_id === req.user.id)) throw S.conflict(ctx, say`You already reviewed this agreement`);
        const reviewee = req.user.id === a.requester_id ? a.helper_id : a.requester_id;
        const r = { id: ctx.id('rev'), agreement_id: a.id, reviewer_id: req.user.id, reviewee_id: reviewee, rating: req.body.rating, comment: S.text(req.body.comment, 2000), attributes: req.body.attributes, media_urls: [], helpful_votes: {}, created_at: ctx.now() };
        S.col(ctx, 'reviews').set(r.id, r);
        T.refreshUser(ctx, reviewee);
        S.notify(ctx, reviewee, { type: 'new_review', title: say`New review`, body: A.named(ctx, a, say`${S.displayName(req.user)} left you ${r.rating} stars.`), action_url: 'tundo://reviews', data: { review_id: r.id } });
        return { saved: true };
      },
    },
    {
      method: 'GET', path: '/api/vouches/mine',
      // Withdrawn vouches stay listed with their status, so the screen's
      // Withdrawn filter has them; the trust figures count active ones only.
      handler: (req) => ({
        received: S.all(ctx, 'vouches').filter((v) => v.vouchee_id === req.user.id).sort(S.newestFirst).map((v) => vouchView(ctx, v, v.voucher_id)),
        given: S.all(ctx, 'vouches').filter((v) => v.voucher_id === req.user.id).sort(S.newestFirst).map((v) => vouchView(ctx, v, v.vouchee_id)),
      }),
    },
    {
      method: 'GET', path: '/api/reviews/mine',
      handler: (req) => ({
        given: S.all(ctx, 'reviews').filter((r) => r.reviewer_id === req.user.id).sort(S.newestFirst).map((r) => reviewView(ctx, r, req.user.id)),
        received: S.all(ctx, 'reviews').filter((r) => r.reviewee_id === req.user.id).sort(S.newestFirst).map((r) => reviewView(ctx, r, req.user.id)),
      }),
    },
    {
      method: 'GET', path: '/api/users/:userId/reviews',
      handler: (req) => { S.mustUser(ctx, req.params.userId); return { reviews: S.all(ctx, 'reviews').filter((r) => r.reviewee_id === req.params.userId).sort(S.newestFirst).map((r) => reviewView(ctx, r, req.params.userId)) }; },
    },
    {
      method: 'POST', path: '/api/reviews/:reviewId/response',
      body: { type: 'object', required: ['response'], properties: { response: { type: 'string', minLength: 1, maxLength: 1000 } } },
      handler: (req) => {
        const r = S.mustGet(ctx, 'reviews', req.params.reviewId, say`Review`);
        if (r.reviewee_id !== req.user.id) throw S.forbidden(ctx, say`Only who was reviewed may respond`);
        if (r.response) throw S.conflict(ctx, say`You already responded`);
        const text = req.body.response.trim();
        if (!text) throw S.invalid(ctx, say`The response must not be empty`);
        r.response = text;
        r.responded_at = ctx.now();
        ctx.store.changed();
        return { saved: true };
      },
    },
    {
      method: 'POST', path: '/api/reviews/:reviewId/helpful',
      body: { type: 'object', required: ['helpful'], properties: { helpful: { type: 'boolean' } } },
      handler: (req) => {
        const r = S.mustGet(ctx, 'reviews', req.params.reviewId, say`Review`);
        if (r.reviewer_id === req.user.id || r.reviewee_id === req.user.id) throw S.forbidden(ctx, say`You cannot vote on a review you are part of`);
        r.helpful_votes = { ...(r.helpful_votes || {}), [req.user.id]: req.body.helpful };
        ctx.store.changed();
        return { saved: true };
      },
    },
    {
      method: 'POST', path: '/api/reviews/:reviewId/media', multipart: { maxBytes: 10 * 1024 * 1024 },
      handler: (req) => {
        const r = ownReview(ctx, req.params.reviewId, req.user);
        const file = (req.files || []).find((f) => f.field === 'file' || f.field === 'photo');
        if (!file || !file.size) throw S.invalid(ctx, say`Send the picture in the field "file"`);
        ctx.uploads.accept(file, IMAGE_TYPES, say`Only JPEG, PNG, WebP or HEIC pictures`);
        if ((r.media_urls || []).length >= 5) throw S.conflict(ctx, say`At most 5 pictures per review`);
        r.media_urls = [...(r.media_urls || []), ctx.uploads.save(file)];
        ctx.store.changed();
        return { saved: true };
      },
    },
    {
      method: 'PATCH', path: '/api/reviews/:reviewId',
      body: { type: 'object', properties: { rating: { type: 'integer', minimum: 1, maximum: 5 }, comment: { type: 'string', maxLength: 2000 }, attributes } },
      handler: (req) => {
        const r = ownReview(ctx, req.params.reviewId, req.user);
        if (req.body.rating !== undefined) r.rating = req.body.rating;
        if (req.body.comment !== undefined) r.comment = S.text(req.body.comment, 2000);
        if (req.body.attributes !== undefined) r.attributes = req.body.attributes;
        r.edited_at = ctx.now();
        T.refreshUser(ctx, r.reviewee_id);
        return { saved: true };
      },
    },
    {
      method: 'GET', path: '/api/leaderboard',
      handler: (req) => {
        const all = leaders(ctx, helpersOf(ctx)).sort(byJobs);
        const nb = req.user.active_neighborhood_id || req.user.home_neighborhood_id;
        const local = all.filter((r) => (r.u.helper_neighborhood_id || r.u.home_neighborhood_id) === nb);
        const out = { leaders: all.slice(0, 20).map((r, i) => entry(ctx, r, i + 1)), neighborhood_leaders: local.slice(0, 20).map((r, i) => entry(ctx, r, i + 1)), period: 'all_time' };
        const name = req.user.active_neighborhood_name || req.user.home_neighborhood_name;
        if (name) out.neighborhood_name = name;
        return out;
      },
    },
    {
      method: 'GET', path: '/api/leaderboard/my-rank',
      handler: (req) => {
        const all = leaders(ctx, helpersOf(ctx)).sort(byJobs);
        const me = leaders(ctx, [req.user])[0];
        const nb = req.user.helper_neighborhood_id || req.user.home_neighborhood_id;
        const local = all.filter((r) => (r.u.helper_neighborhood_id || r.u.home_neighborhood_id) === nb);
        const rank = all.findIndex((r) => r.u.id === req.user.id) + 1;
        const out = { jobs_completed: me.jobs, completed_count: me.jobs, total_earned: me.earned };
        if (rank > 0) { out.rank = rank; out.global_rank = rank; out.neighborhood_rank = local.findIndex((r) => r.u.id === req.user.id) + 1; }
        return out;
      },
    },
    {
      method: 'GET', path: '/api/leaderboard/top-rated',
      handler: () => ({
        leaders: leaders(ctx, helpersOf(ctx)).filter((r) => r.t.avg_rating !== undefined).sort((a, b) => b.t.avg_rating - a.t.avg_rating || b.t.review_count - a.t.review_count).slice(0, 20).map((r, i) => entry(ctx, r, i + 1)),
        period: 'all_time',
      }),
    },
    { method: 'GET', path: '/api/badges', handler: () => ({ badges: BADGES.map(({ metric: m, ...b }) => b) }) },
    {
      method: 'GET', path: '/api/badges/mine',
      handler: (req) => {
        const earned = [];
        const progress = [];
        for (const { metric: m, ...b } of BADGES) {
          const current = metric(ctx, req.user, m);
          if (current >= b.threshold) earned.push({ ...b, earned: true });
          else progress.push({ id: b.id, name: b.name, description: b.description, icon: b.icon, category: b.category, current, threshold: b.threshold, percent: Math.floor((current / b.threshold) * 100) });
        }
        return { badges: earned, progress };
      },
    },
  ];
};
