'use strict';
// Referrals: each user's code, a sign-up through a code, the reward tiers, and
// the referrer's reward once the referred neighbour completes a first job.

const S = require('./_shared');
const L = require('../lib/ledger');
const { say } = require('../lib/texts');

const TIERS = {
  bronze: { name: say`Bronze`, min_referrals: 0, max_referrals: 4, reward_per_referral: 10, bonus_reward: 0, perks: [say`Referral reward`] },
  silver: { name: say`Silver`, min_referrals: 5, max_referrals: 14, reward_per_referral: 15, bonus_reward: 25, perks: [say`Higher reward`, say`Silver badge`] },
  gold: { name: say`Gold`, min_referrals: 15, max_referrals: 29, reward_per_referral: 20, bonus_reward: 75, perks: [say`Higher reward`, say`Gold badge`, say`Priority support`] },
  platinum: { name: say`Platinum`, min_referrals: 30, reward_per_referral: 25, bonus_reward: 150, perks: [say`Top reward`, say`Platinum badge`, say`Priority support`] },
};

const ORDER = ['bronze', 'silver', 'gold', 'platinum'];

function codeOf(user) {
  const base = String(user.username || user.id).toUpperCase().replace(/[^A-Z0-9]/g, '').slice(0, 8) || 'TUNDO';
  let h = 0;
  for (const ch of user.id) h = (h * 31 + ch.charCodeAt(0)) % 97;
  return `${base}-${String(h + 1).padStart(2, '0')}`;
}

function userByCode(ctx, code) {
  const wanted = String(code || '').trim().toUpperCase();
  return wanted ? S.all(ctx, 'users').find((u) => codeOf(u) === wanted) : undefined;
}

// A new member who came with a referrer's code: a pending referral, their
// invite accepted, the referrer told.
function recordSignup(ctx, referrer, user) {
  const ref = { id: ctx.id('ref'), referrer_id: referrer.id, referred_id: user.id, code: codeOf(referrer), status: 'pending', created_at: ctx.now() };
  S.col(ctx, 'referrals').set(ref.id, ref);
  const email = (user.email || '').toLowerCase();
  const invite = S.all(ctx, 'referral_invites').find((i) => i.user_id === referrer.id && i.invitee_contact.toLowerCase() === email);
  if (invite) { invite.status = 'accepted'; invite.invitee_id = user.id; invite.accepted_at = ctx.now(); }
  S.notify(ctx, referrer.id, { type: 'neighbor_joined', title: say`A neighbour joined`, body: say`${S.displayName(user)} joined with your code.`, action_url: 'tundo://wallet', data: { referral_id: ref.id } });
  ctx.store.changed();
  return ref;
}

const referralsOf = (ctx, userId) => S.all(ctx, 'referrals').filter((r) => r.referrer_id === userId);

const successful = (ctx, userId) => referralsOf(ctx, userId).filter((r) => r.status === 'completed').length;

function tierFor(count) {
  let tier = 'bronze';
  for (const t of ORDER) if (count >= TIERS[t].min_referrals) tier = t;
  return tier;
}

function leaderboard(ctx, timeframe, limit) {
  const since = timeframe === 'week' ? Date.now() - 7 * 86400000 : timeframe === 'month' ? Date.now() - 30 * 86400000 : 0;
  const counts = new Map();
  for (const r of S.all(ctx, 'referrals')) {
    if (r.status !== 'completed' || Date.parse(r.completed_at || r.created_at) < since) continue;
    counts.set(r.referrer_id, (counts.get(r.referrer_id) || 0) + 1);
  }
  return [...counts.entries()].sort((a, b) => b[1] - a[1]).slice(0, limit).map(([id, n], i) => ({ user_id: id, display_name: S.displayName(S.userById(ctx, id)), count: n, rank: i + 1 }));
}

// Called when a helper's agreement completes: the first completed job pays
// the referrer's reward.
function rewardFirstCompletion(ctx, userId) {
  const ref = S.all(ctx, 'referrals').find((r) => r.referred_id === userId && r.status === 'pending');
  if (!ref) return false;
  ref.status = 'completed';
  ref.completed_at = ctx.now();
  const tier = TIERS[tierFor(successful(ctx, ref.referrer_id))];
  const reward = { id: ctx.id('rwd'), user_id: ref.referrer_id, referral_id: ref.id, description: say`${S.displayName(S.userById(ctx, userId))} completed a first job`, amount: tier.reward_per_referral, amount_cash: tier.reward_per_referral, created_at: ctx.now() };
  S.col(ctx, 'referral_rewards').set(reward.id, reward);
  const referrer = S.userById(ctx, ref.referrer_id);
  L.creditReferralReward(ctx, ref.referrer_id, { description: reward.description, amount: reward.amount, currency: (referrer && referrer.preferred_currency) || 'CAD' });
  S.notify(ctx, ref.referrer_id, { type: 'credits_earned', title: say`Referral reward`, body: reward.description, action_url: 'tundo://wallet', data: { referral_id: ref.id } });
  ctx.store.changed();
  return true;
}

module.exports = { TIERS, ORDER, codeOf, userByCode, recordSignup, referralsOf, successful, tierFor, leaderboard, rewardFirstCompletion };
