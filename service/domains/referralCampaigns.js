'use strict';
// The referral campaign views: the user's funnel by code and campaign, the
// campaign tier and the campaign leaderboard.

const S = require('./_shared');

const Ref = require('./_referrals');
const { say } = require('../lib/texts');

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/referral-campaigns/analytics',
    handler: (req) => {
      const refs = Ref.referralsOf(ctx, req.user.id);
      const invites = S.all(ctx, 'referral_invites').filter((i) => i.user_id === req.user.id);
      const code = Ref.codeOf(req.user);
      const completed = refs.filter((r) => r.status === 'completed').length;
      return {
        stats: { total_invites: invites.length, clicked_links: invites.filter((i) => i.status !== 'sent').length, total_signups: refs.length, completed, flagged: refs.filter((r) => r.status === 'flagged').length },
        by_code: [{ code, invites: invites.length, signups: refs.length, successful: completed }],
        by_campaign: [{ campaign_id: 'cmp_default', campaign_name: say`Invite your neighbours`, signups: refs.length, successful: completed }],
      };
    },
  },
  {
    method: 'GET', path: '/api/referral-campaigns/tier',
    handler: (req) => {
      const count = Ref.successful(ctx, req.user.id);
      const key = Ref.tierFor(count);
      const t = Ref.TIERS[key];
      const next = Ref.ORDER[Ref.ORDER.indexOf(key) + 1];
      const out = { current_tier: { tier: key, min_referrals: t.min_referrals, reward_credits: 0, reward_per_referral: t.reward_per_referral, reward_description: say`${t.reward_per_referral} per successful referral`, bonus_multiplier: 1 + Ref.ORDER.indexOf(key) * 0.25 }, successful_referrals: count };
      if (next) out.next_tier = next;
      return out;
    },
  },
  {
    method: 'GET', path: '/api/referral-campaigns/leaderboard',
    handler: (req) => {
      const timeframe = ['week', 'month', 'all'].includes(req.query.timeframe) ? req.query.timeframe : 'all';
      return { leaderboard: Ref.leaderboard(ctx, timeframe, S.limitOf(req.query, 20, 100)).map((r) => {
        const earned = S.all(ctx, 'referral_rewards').filter((w) => w.user_id === r.user_id).reduce((s, w) => s + w.amount, 0);
        return { user_id: r.user_id, display_name: r.display_name, successful_referrals: r.count, total_earned: earned, rank: r.rank };
      }) };
    },
  },
];
