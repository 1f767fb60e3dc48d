'use strict';
// Sign-in: registration, login (with two-factor codes), logout, password
// reset, e-mail verification and the two-factor settings.
const crypto = require('node:crypto');
const S = require('./_shared');
const Ref = require('./_referrals');

const { SESSION_SECONDS } = require('../lib/sessions');
const texts = require('../lib/texts');

const { say } = texts;
const CHALLENGE_MS = 5 * 60 * 1000;
// Failed guesses before each further one makes the next wait: per account
// from one address, per address over every account, and two-factor codes
// per account over all its sign-ins (the password is known by then).
const FREE_PER_ACCOUNT_AND_ADDRESS = 5;
const FREE_PER_ADDRESS = 50;
const FREE_CODES_PER_ACCOUNT = 5;
const CODES_PER_CHALLENGE = 5;

module.exports = (ctx) => {
  const { security } = ctx;
  const users = () => ctx.store.collection('users');
  const challenges = new Map(); // hash(challenge) → { userId, expires, attempts }

  const str = (max = 200) => ({ type: 'string', maxLength: max });

  function findLogin(name) {
    const wanted = String(name).trim().toLowerCase();
    if (!wanted) return null;
    for (const u of users().values()) {
      if (u.deleted_at) continue;
      if ((u.email && u.email.toLowerCase() === wanted) || (u.username && u.username.toLowerCase() === wanted)) return u;
    }
    return null;
  }

  function summary(user) {
    return { user_id: user.id, display_name: user.display_name || null, username: user.username || null, two_factor_required: false, expires_in_seconds: SESSION_SECONDS };
  }

  function startSession(req, user) {
    const { token, session } = ctx.sessions.create(user, { userAgent: req.headers['user-agent'] || '', ip: req.ip });
    const history = ctx.store.collection('login_history');
    const entry = { id: ctx.id('login'), user_id: user.id, created_at: ctx.now(), ip_address: req.ip, user_agent: session.user_agent, success: true, method: 'password' };
    history.set(entry.id, entry);
    user.last_login_at = ctx.now();
    ctx.store.changed();
    return ctx.withCookie(summary(user), token);
  }

  // A refused attempt stays in the account's sign-in history, so its owner
  // can see that someone tried (never what was typed).
  function noteRefused(req, user, reason) {
    const entry = { id: ctx.id('login'), user_id: user.id, created_at: ctx.now(), ip_address: req.ip, user_agent: String(req.headers['user-agent'] || '').slice(0, 300), success: false, failure_reason: reason, method: 'password' };
    ctx.store.collection('login_history').set(entry.id, entry);
    ctx.store.changed();
  }

  // The keys a password guess counts under: the name tried from this
  // address, and the address.
  const signInKeys = (req) => ({
    pair: `sign-in:${String(req.body.username).trim().toLowerCase()}|${req.ip}`,
    address: `sign-in-from:${req.ip}`,
  });

  function takePasswordGuess(req) {
    const keys = signInKeys(req);
    ctx.attempts.take([{ key: keys.pair, free: FREE_PER_ACCOUNT_AND_ADDRESS }, { key: keys.address, free: FREE_PER_ADDRESS }], say`failed sign-ins`);
    return keys;
  }

  const takeCodeGuess = (user) => ctx.attempts.take([{ key: `two-factor:${user.id}`, free: FREE_CODES_PER_ACCOUNT }], say`wrong codes`);

  function newRecoveryCodes(user) {
    const codes = Array.from({ length: 8 }, () => {
      const hex = crypto.randomBytes(4).toString('hex');
      return `${hex.slice(0, 4)}-${hex.slice(4)}`;
    });
    user.recovery_codes = codes.map((c) => ({ hash: security.sha256(c), used_at: null }));
    return codes;
  }

  const remaining = (user) => (user.recovery_codes || []).filter((c) => !c.used_at).length;

  // A current code from the authenticator, or an unused recovery code (used up by this).
  function proveSecondFactor(user, code) {
    if (security.verifyTotp(user.totp_secret, code)) return true;
    // Codes are handed out as "xxxx-xxxx"; the app sends what was typed with
    // only its letters and digits, upper-cased, so both forms count.
    const typed = String(code || '').trim().toLowerCase();
    const plain = typed.replace(/[^a-z0-9]/g, '');
    const forms = new Set([typed, plain.length === 8 ? `${plain.slice(0, 4)}-${plain.slice(4)}` : typed]);
    const hashes = [...forms].map((f) => security.sha256(f));
    const entry = (user.recovery_codes || []).find((c) => !c.used_at && hashes.includes(c.hash));
    if (!entry) return false;
    entry.used_at = ctx.now();
    ctx.store.changed();
    return true;
  }

  const requirePassword = (user, password) => ctx.checkPassword(user, password);

  function outbox(user, subject, body) {
    // Mail goes to the recovery address where one is set.
    const to = (user.contact && user.contact.email) || user.email;
    // Written in the recipient's saved language, as a mail is written once.
    const language = texts.languageOfUser(user);
    const mail = { id: ctx.id('mail'), to_user_id: user.id, to, subject: texts.render(subject, language), body: texts.render(body, language), created_at: ctx.now() };
    ctx.store.collection('outbox').set(mail.id, mail);
    ctx.store.changed();
  }

  return [
    {
      method: 'POST', path: '/api/auth/login', auth: false,
      body: { type: 'object', required: ['username', 'password'], properties: { username: str(254), password: str(200) } },
      handler: async (req) => {
        // Counted before it is checked, known account or not.
        const keys = takePasswordGuess(req);
        const user = findLogin(req.body.username);
        if (!user) {
          // Same work whether or not the account exists.
          await security.verifyPassword(req.body.password, 'scrypt$16384$8$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=');
          throw ctx.fail(401, 'invalid_credentials', say`The e-mail or password is not correct`);
        }
        const matches = await security.verifyPassword(req.body.password, user.password_hash);
        // Deleted while the password was checked.
        if (user.deleted_at) throw ctx.fail(401, 'invalid_credentials', say`The e-mail or password is not correct`);
        if (!matches) {
          noteRefused(req, user, say`Wrong password`);
          throw ctx.fail(401, 'invalid_credentials', say`The e-mail or password is not correct`);
        }
        ctx.attempts.succeeded([keys.pair], [keys.address]);
        if (user.failed_logins) user.failed_logins = null;
        // Signing in again undoes a deactivation.
        user.deactivated_at = null;
        if (user.two_factor_enabled && user.totp_secret) {
          const challenge = security.randomToken(24);
          challenges.set(security.sha256(challenge), { userId: user.id, expires: Date.now() + CHALLENGE_MS, attempts: 0 });
          return { user_id: user.id, display_name: user.display_name || null, username: user.username || null, two_factor_required: true, two_factor_challenge: challenge };
        }
        return startSession(req, user);
      },
    },
    {
      method: 'POST', path: '/api/auth/login/2fa', auth: false,
      body: { type: 'object', required: ['challenge', 'code'], properties: { challenge: str(100), code: str(40) } },
      handler: (req) => {
        const key = security.sha256(req.body.challenge);
        const pending = challenges.get(key);
        if (!pending || pending.expires < Date.now()) {
          challenges.delete(key);
          throw ctx.fail(401, 'two_factor_challenge_expired', say`The sign-in took too long. Sign in again.`);
        }
        const user = ctx.user(pending.userId);
        if (!user || user.deleted_at) throw ctx.fail(401, 'user_not_found', say`The account no longer exists`);
        takeCodeGuess(user);
        if (!proveSecondFactor(user, req.body.code)) {
          noteRefused(req, user, say`Wrong two-factor code`);
          pending.attempts += 1;
          if (pending.attempts >= CODES_PER_CHALLENGE) challenges.delete(key);
          throw ctx.fail(401, 'invalid_two_factor_code', say`The code is not correct`);
        }
        ctx.attempts.succeeded([`two-factor:${user.id}`]);
        challenges.delete(key);
        return startSession(req, user);
      },
    },
    {
      method: 'POST', path: '/api/auth/register', auth: false,
      body: {
        type: 'object', required: ['email', 'password', 'username', 'first_name', 'last_name'],
        properties: {
          // The form shows a refusal as it comes: the shape of these three is
          // checked in the handler, in words the person signing up reads.
          email: { type: 'string' }, password: { type: 'string' }, username: { type: 'string' },
          first_name: { type: 'string', minLength: 1, maxLength: 80 },
          last_name: { type: 'string', maxLength: 80 },
          city: str(100), region: str(100), preferred_currency: str(10), country: { type: ['string', 'null'], maxLength: 100 },
          home_neighborhood_id: { type: ['string', 'null'], maxLength: 100 }, referral_code: { type: ['string', 'null'], maxLength: 64 },
          is_helper: { type: 'boolean' }, hourly_rate: { type: ['number', 'null'] },
        },
      },
      handler: async (req) => {
        const b = req.body;
        if (b.email.length > 254 || !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(b.email)) throw ctx.fail(422, 'validation_error', say`Please enter a valid email address`);
        if (b.password.length < 8 || b.password.length > 200) throw ctx.fail(422, 'validation_error', say`The password must be 8 to 200 characters long`);
        if (!/^[A-Za-z0-9_.-]{3,30}$/.test(b.username)) throw ctx.fail(422, 'validation_error', say`The username must be 3 to 30 letters, digits, dots, dashes or underscores`);
        if (b.is_helper === true && b.hourly_rate == null) throw ctx.fail(422, 'validation_error', say`Helpers must set an hourly rate`);
        S.checkHourlyRate(ctx, b.hourly_rate);
        // Hashed first: the checks that the name is free and the insert then
        // run with no pause between them, so two sign-ups cannot both take it.
        const passwordHash = await security.hashPassword(b.password);
        if (findLogin(b.email)) throw ctx.fail(409, 'email_taken', say`An account with this e-mail exists`);
        if (findLogin(b.username)) throw ctx.fail(409, 'username_taken', say`This username is taken`);
        const id = ctx.id('u');
        const neighborhood = b.home_neighborhood_id ? ctx.store.collection('neighborhoods').get(b.home_neighborhood_id) : null;
        const user = {
          id, user_id: id, email: b.email.trim(), username: b.username, first_name: b.first_name, last_name: b.last_name || '',
          display_name: `${b.first_name}${b.last_name ? ` ${b.last_name[0]}.` : ''}`, password_hash: passwordHash,
          city: b.city || null, region: b.region || null, country: b.country || null, preferred_currency: b.preferred_currency || 'USD',
          home_neighborhood_id: neighborhood ? neighborhood.id : null, home_neighborhood_name: neighborhood ? neighborhood.name : null,
          active_neighborhood_id: neighborhood ? neighborhood.id : null, active_neighborhood_name: neighborhood ? neighborhood.name : null,
          is_helper: b.is_helper === true, role: b.is_helper ? 'helper' : 'user',
          rate_hourly: b.hourly_rate ?? null, rates: b.hourly_rate != null ? { hourly: b.hourly_rate } : null,
          referred_by_code: b.referral_code || null,
          contact: { email: b.email.trim(), email_verified: false, phone_verified: false },
          trust: { vouch_count: 0, avg_rating: null, review_count: 0 },
          created_at: ctx.now(),
        };
        const token = security.randomToken(24);
        user.email_verification_hash = security.sha256(token);
        users().set(id, user);
        // A code nobody has is kept on the record but does not stop the sign-up.
        const referrer = b.referral_code ? Ref.userByCode(ctx, b.referral_code) : null;
        if (referrer) Ref.recordSignup(ctx, referrer, user);
        outbox(user, say`Confirm your e-mail`, say`Your confirmation token: ${token}`);
        return startSession(req, user);
      },
    },
    {
      method: 'POST', path: '/api/auth/logout', auth: false,
      handler: (req) => {
        if (req.session) {
          ctx.sessions.revoke(req.session.id);
          ctx.realtime.dropSession(req.session.id);
        }
        return ctx.clearCookie({ logged_out: true });
      },
    },
    {
      method: 'GET', path: '/api/auth/me',
      handler: (req) => ({ user_id: req.user.id, email: req.user.email || null, display_name: req.user.display_name || null, username: req.user.username || null, photo_url: req.user.photo_url || null }),
    },
    {
      method: 'POST', path: '/api/auth/reset-password', auth: false,
      body: { type: 'object', required: ['username'], properties: { username: str(254) } },
      handler: (req) => {
        const user = findLogin(req.body.username);
        // The answer is the same for unknown accounts.
        if (user) {
          const token = security.randomToken(24);
          user.reset_tokens = [{ hash: security.sha256(token), expires_at: new Date(Date.now() + 3600 * 1000).toISOString() }];
          outbox(user, say`Reset your password`, say`Your reset token: ${token}`);
        }
        return { queued: true };
      },
    },
    {
      method: 'POST', path: '/api/auth/reset-password/confirm', auth: false,
      body: { type: 'object', required: ['token', 'password'], properties: { token: str(200), password: { type: 'string', minLength: 8, maxLength: 200 } } },
      handler: async (req) => {
        const hash = security.sha256(req.body.token);
        const user = [...users().values()].find((u) => (u.reset_tokens || []).some((t) => t.hash === hash && Date.parse(t.expires_at) > Date.now()));
        if (!user) throw ctx.fail(400, 'invalid_token', say`The reset link is not valid or has expired`);
        const passwordHash = await security.hashPassword(req.body.password);
        // The token is used once, even by two confirmations at the same time.
        if (!(user.reset_tokens || []).some((t) => t.hash === hash)) throw ctx.fail(400, 'invalid_token', say`The reset link is not valid or has expired`);
        user.password_hash = passwordHash;
        user.reset_tokens = [];
        ctx.sessions.revokeAllFor(user.id);
        ctx.realtime.dropUser(user.id);
        ctx.store.changed();
        return { reset: true };
      },
    },
    {
      method: 'GET', path: '/api/auth/verify-email', auth: false,
      query: { type: 'object', required: ['token'], properties: { token: str(200) } },
      handler: (req) => {
        const hash = security.sha256(req.query.token);
        const all = [...users().values()];
        // A new recovery address (change-email) is confirmed by the same link.
        const changing = all.find((u) => u.pending_email_hash && u.pending_email_hash === hash);
        if (changing) {
          changing.contact = { ...(changing.contact || {}), email: changing.pending_email, email_verified: true };
          changing.pending_email = null;
          changing.pending_email_hash = null;
          ctx.store.changed();
          return { verified: true, user_id: changing.id };
        }
        const user = all.find((u) => u.email_verification_hash === hash);
        if (!user) throw ctx.fail(400, 'invalid_token', say`The confirmation link is not valid`);
        user.email_verification_hash = null;
        user.contact = { ...(user.contact || {}), email: (user.contact && user.contact.email) || user.email, email_verified: true };
        ctx.store.changed();
        return { verified: true, user_id: user.id };
      },
    },
    {
      method: 'POST', path: '/api/auth/resend-verification',
      handler: (req) => {
        if (req.user.contact && req.user.contact.email_verified) return { queued: false, verified: true, user_id: req.user.id };
        const token = security.randomToken(24);
        req.user.email_verification_hash = security.sha256(token);
        outbox(req.user, say`Confirm your e-mail`, say`Your confirmation token: ${token}`);
        return { queued: true, user_id: req.user.id };
      },
    },
    {
      method: 'GET', path: '/api/auth/2fa/status',
      handler: (req) => ({ enabled: Boolean(req.user.two_factor_enabled), recovery_codes_remaining: req.user.two_factor_enabled ? remaining(req.user) : null, globally_disabled: false }),
    },
    {
      method: 'POST', path: '/api/auth/2fa/setup',
      handler: (req) => {
        if (req.user.two_factor_enabled) throw ctx.fail(409, 'two_factor_already_enabled', say`Two-factor sign-in is already on`);
        const secret = security.newTotpSecret();
        req.user.pending_totp_secret = secret;
        ctx.store.changed();
        const account = req.user.email || req.user.username || req.user.id;
        return {
          secret,
          otpauth_url: `otpauth://totp/${encodeURIComponent(`Tundo:${account}`)}?secret=${secret}&issuer=Tundo&algorithm=SHA1&digits=6&period=30`,
          issuer: 'Tundo', account,
        };
      },
    },
    {
      method: 'POST', path: '/api/auth/2fa/verify',
      body: { type: 'object', required: ['code', 'password'], properties: { code: str(20), password: str(200) } },
      handler: async (req) => {
        const user = req.user;
        await requirePassword(user, req.body.password);
        if (!user.pending_totp_secret) throw ctx.fail(409, 'two_factor_not_set_up', say`Start the set-up first`);
        if (!security.verifyTotp(user.pending_totp_secret, req.body.code)) throw ctx.fail(422, 'invalid_two_factor_code', say`The code is not correct`);
        user.totp_secret = user.pending_totp_secret;
        user.pending_totp_secret = null;
        user.two_factor_enabled = true;
        const codes = newRecoveryCodes(user);
        ctx.store.changed();
        return { enabled: true, recovery_codes: codes, recovery_codes_remaining: codes.length };
      },
    },
    {
      method: 'POST', path: '/api/auth/2fa/disable',
      body: { type: 'object', required: ['password', 'code'], properties: { code: str(20), password: str(200) } },
      handler: async (req) => {
        const user = req.user;
        await requirePassword(user, req.body.password);
        if (!user.two_factor_enabled) return { enabled: false, recovery_codes_remaining: 0, globally_disabled: false };
        takeCodeGuess(user);
        if (!proveSecondFactor(user, req.body.code)) throw ctx.fail(422, 'invalid_two_factor_code', say`The code is not correct`);
        ctx.attempts.succeeded([`two-factor:${user.id}`]);
        user.two_factor_enabled = false;
        user.totp_secret = null;
        user.recovery_codes = [];
        ctx.store.changed();
        return { enabled: false, recovery_codes_remaining: 0, globally_disabled: false };
      },
    },
    {
      method: 'POST', path: '/api/auth/2fa/regenerate-recovery-codes',
      body: { type: 'object', required: ['password', 'code'], properties: { code: str(20), password: str(200) } },
      handler: async (req) => {
        const user = req.user;
        await requirePassword(user, req.body.password);
        if (!user.two_factor_enabled) throw ctx.fail(409, 'two_factor_not_enabled', say`Two-factor sign-in is off`);
        takeCodeGuess(user);
        if (!security.verifyTotp(user.totp_secret, req.body.code)) throw ctx.fail(422, 'invalid_two_factor_code', say`The code is not correct`);
        ctx.attempts.succeeded([`two-factor:${user.id}`]);
        const codes = newRecoveryCodes(user);
        ctx.store.changed();
        return { enabled: true, recovery_codes: codes, recovery_codes_remaining: codes.length };
      },
    },
  ];
};
