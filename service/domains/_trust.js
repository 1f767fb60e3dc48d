'use strict';
// A user's trust figures (active vouches and the reviews on record), which
// person cards, agreements and the trust screens show, and a vouch given.

const S = require('./_shared');
const { say } = require('../lib/texts');

const activeVouches = (ctx) => S.all(ctx, 'vouches').filter((v) => v.status === 'active');

function trustInfo(ctx, userId) {
  const vouches = activeVouches(ctx).filter((v) => v.vouchee_id === userId);
  const reviews = S.all(ctx, 'reviews').filter((r) => r.reviewee_id === userId);
  const seeded = S.col(ctx, 'trust_baselines').get(userId) || {};
  // Counts carried on the sample records stand for history before this store.
  const baseReviews = Math.max(0, (seeded.seed_review_count || 0));
  const total = reviews.reduce((s, r) => s + r.rating, 0);
  const count = reviews.length + baseReviews;
  const avg = count ? Math.round(((total + (seeded.seed_avg_rating || 0) * baseReviews) / count) * 100) / 100 : undefined;
  const out = { vouch_yes: vouches.filter((v) => v.value !== 'no').length + (seeded.seed_vouch_count || 0), vouch_no: vouches.filter((v) => v.value === 'no').length, review_count: count };
  if (avg !== undefined) out.avg_rating = avg;
  return out;
}

// Keeps the user record's trust summary in step.
function refreshUser(ctx, userId) {
  const user = S.userById(ctx, userId);
  if (!user) return;
  const t = trustInfo(ctx, userId);
  user.trust = { ...(user.trust || {}), vouch_count: t.vouch_yes, review_count: t.review_count, avg_rating: t.avg_rating === undefined ? null : t.avg_rating };
  user.vouch_count = t.vouch_yes;
  ctx.store.changed();
}

function recordVouch(ctx, { from, to, value = 'yes', note, agreement_id }) {
  if (from === to) throw S.invalid(ctx, say`You cannot vouch for yourself`);
  S.mustUser(ctx, to);
  const existing = activeVouches(ctx).find((v) => v.voucher_id === from && v.vouchee_id === to);
  if (existing) {
    existing.value = value;
    if (note) existing.note = note;
    existing.updated_at = ctx.now();
  } else {
    const v = { id: ctx.id('vch'), voucher_id: from, vouchee_id: to, value, note: note ? S.text(note, 1000) : undefined, agreement_id, status: 'active', created_at: ctx.now() };
    S.col(ctx, 'vouches').set(v.id, v);
    if (value !== 'no') S.notify(ctx, to, { type: 'new_vouch', title: say`New vouch`, body: say`${S.displayName(S.userById(ctx, from))} vouched for you.`, action_url: 'tundo://vouches', data: { vouch_id: v.id } });
  }
  refreshUser(ctx, to);
}

module.exports = { activeVouches, trustInfo, refreshUser, recordVouch };
