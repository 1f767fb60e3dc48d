'use strict';
// Referrals: each user's code, invitations, sign-ups through a code and the
// reward once the referred neighbour completes a first job.

const S = require('./_shared');
const Ref = require('./_referrals');
const { say } = require('../lib/texts');

function stats(ctx, user) {
  const refs = Ref.referralsOf(ctx, user.id);
  const invites = S.all(ctx, 'referral_invites').filter((i) => i.user_id === user.id);
  const completed = refs.filter((r) => r.status === 'completed').length;
  const earned = S.all(ctx, 'referral_rewards').filter((r) => r.user_id === user.id).reduce((s, r) => s + r.amount, 0);
  return {
    total_invites: invites.length, completed_referrals: completed, total_earned: Math.round(earned * 100) / 100, successful: completed,
    current_tier: Ref.tierFor(completed), total_signups: refs.length, pending: refs.filter((r) => r.status === 'pending').length, completed,
    flagged: refs.filter((r) => r.status === 'flagged').length, conversion_rate: refs.length ? Math.round((completed / refs.length) * 1000) / 10 : 0,
  };
}

function tiers(ctx, user) {
  const count = Ref.successful(ctx, user.id);
  const current = Ref.tierFor(count);
  const next = Ref.ORDER[Ref.ORDER.indexOf(current) + 1];
  const out = { tiers: Ref.TIERS, current_tier: current };
  if (next) { out.next_tier = next; out.referrals_to_next = Ref.TIERS[next].min_referrals - count; }
  return out;
}

function inviteView(ctx, i) {
  const out = { id: i.id, channel: i.channel, invitee_contact: i.invitee_contact, status: i.status, created_at: i.created_at };
  if (i.channel === 'email') out.email = i.invitee_contact;
  if (i.invitee_id) out.invitee = { display_name: S.displayName(S.userById(ctx, i.invitee_id)) };
  if (i.accepted_at) out.accepted_at = i.accepted_at;
  return out;
}

module.exports = (ctx) => [
  { method: 'GET', path: '/api/referrals/code', handler: (req) => ({ referral_code: Ref.codeOf(req.user) }) },
  {
    method: 'POST', path: '/api/referrals/invite',
    body: { type: 'object', required: ['channel', 'invitee_contact'], properties: { channel: { type: 'string', enum: ['email', 'sms', 'link', 'whatsapp', 'other'] }, invitee_contact: { type: 'string', minLength: 1, maxLength: 320 } } },
    handler: (req) => {
      const contact = req.body.invitee_contact.trim();
      if (req.body.channel === 'email' && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(contact)) throw S.invalid(ctx, say`Please enter a valid email address`);
      const mine = S.all(ctx, 'referral_invites').filter((i) => i.user_id === req.user.id);
      if (mine.some((i) => i.invitee_contact.toLowerCase() === contact.toLowerCase())) throw S.conflict(ctx, say`You already invited this person`);
      const today = new Date().toISOString().slice(0, 10);
      if (mine.filter((i) => String(i.created_at).startsWith(today)).length >= 20) throw ctx.fail(429, 'rate_limited', say`At most 20 invitations a day`);
      const invite = { id: ctx.id('rinv'), user_id: req.user.id, channel: req.body.channel, invitee_contact: contact, status: 'sent', created_at: ctx.now() };
      S.col(ctx, 'referral_invites').set(invite.id, invite);
      ctx.store.changed();
      return { queued: true, status: 'sent' };
    },
  },
  { method: 'GET', path: '/api/referrals/stats', handler: (req) => stats(ctx, req.user) },
  { method: 'GET', path: '/api/referrals/invites', handler: (req) => ({ invites: S.all(ctx, 'referral_invites').filter((i) => i.user_id === req.user.id).sort(S.newestFirst).map((i) => inviteView(ctx, i)) }) },
  {
    method: 'GET', path: '/api/referrals/rewards',
    handler: (req) => {
      const rewards = S.all(ctx, 'referral_rewards').filter((r) => r.user_id === req.user.id).sort(S.newestFirst)
        .map((r) => ({ id: r.id, description: r.description, amount: r.amount, amount_cash: r.amount_cash, created_at: r.created_at }));
      return { rewards, total: Math.round(rewards.reduce((s, r) => s + r.amount, 0) * 100) / 100 };
    },
  },
  {
    method: 'GET', path: '/api/referrals/analytics',
    handler: (req) => ({
      stats: stats(ctx, req.user), tier: tiers(ctx, req.user),
      recent_referrals: S.all(ctx, 'referral_invites').filter((i) => i.user_id === req.user.id).sort(S.newestFirst).slice(0, 10).map((i) => inviteView(ctx, i)),
    }),
  },
  {
    method: 'GET', path: '/api/referrals/leaderboard',
    handler: (req) => {
      const timeframe = ['week', 'month', 'all'].includes(req.query.timeframe) ? req.query.timeframe : 'all';
      const rows = Ref.leaderboard(ctx, timeframe, S.limitOf(req.query, 10, 100));
      const mine = rows.find((r) => r.user_id === req.user.id);
      const out = { leaderboard: rows.map((r) => ({ user_id: r.user_id, display_name: r.display_name, successful_referrals: r.count, tier: Ref.tierFor(Ref.successful(ctx, r.user_id)), rank: r.rank })), timeframe };
      if (mine) out.my_rank = mine.rank;
      return out;
    },
  },
  { method: 'GET', path: '/api/referrals/tiers', handler: (req) => tiers(ctx, req.user) },
  {
    method: 'GET', path: '/api/referrals/me',
    handler: (req) => {
      const code = Ref.codeOf(req.user);
      const base = typeof ctx.baseUrl === 'function' ? ctx.baseUrl() : '';
      const invites = S.all(ctx, 'referral_invites').filter((i) => i.user_id === req.user.id);
      return {
        referral_code: code, referral_link: `${base}/join?ref=${encodeURIComponent(code)}`, profile_referral_link: `${base}/u/${encodeURIComponent(req.user.username || req.user.id)}?ref=${encodeURIComponent(code)}`,
        invites_sent: invites.length, invites_accepted: Ref.referralsOf(ctx, req.user.id).length,
      };
    },
  },
  {
    method: 'POST', path: '/api/referrals/process-completion',
    body: { type: 'object', properties: { referral_code: { type: 'string' }, user_id: { type: 'string' } } },
    handler: (req) => {
      const userId = req.body.user_id || req.user.id;
      // Only the referred user (or a moderator) can say the first job is done.
      if (userId !== req.user.id && !S.isModerator(req.user)) throw S.forbidden(ctx, say`You may only report your own completion`);
      const done = S.all(ctx, 'agreements').some((a) => a.helper_id === userId && a.status === 'completed');
      if (!done) return { status: 'not_eligible' };
      return { status: Ref.rewardFirstCompletion(ctx, userId) ? 'completed' : 'already_processed' };
    },
  },
  {
    method: 'POST', path: '/api/referrals/process-signup',
    body: { type: 'object', required: ['referralCode'], properties: { referralCode: { type: 'string', maxLength: 40 } } },
    handler: (req) => {
      const referrer = Ref.userByCode(ctx, req.body.referralCode);
      if (!referrer) throw ctx.fail(404, 'not_found', say`No such referral code`);
      if (referrer.id === req.user.id) throw S.invalid(ctx, say`You cannot use your own code`);
      if (S.all(ctx, 'referrals').some((r) => r.referred_id === req.user.id)) return { status: 'already_referred' };
      Ref.recordSignup(ctx, referrer, req.user);
      return { status: 'pending', saved: true };
    },
  },
];
