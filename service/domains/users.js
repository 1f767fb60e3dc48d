'use strict';
// The signed-in user's profile, settings and account security, other users'
// profiles, saved helpers, blocks, payment and payout methods.

const AdmZip = require('adm-zip');
const L = require('../lib/ledger');
const Leaving = require('./_leaving');
const S = require('./_shared');
const texts = require('../lib/texts');

const { say } = texts;

const AUTO_PAYOUT_CADENCES = ['off', 'weekly', 'biweekly', 'monthly'];
// The billing address form's fields, named as the form names them.
const BILLING_FIELDS = [['line1', say`Line 1 of the address`], ['city', say`The city`], ['state', say`The state or province`], ['postal_code', say`The postal code`], ['country', say`The country`]];

module.exports = (ctx) => {
  const { s } = ctx;
  const col = (name) => ctx.store.collection(name);
  const all = (name) => [...col(name).values()];
  const ok = (extra = {}) => ({ saved: true, ...extra });
  const changed = () => ctx.store.changed();

  const notificationDefaults = {
    new_bid: true, bid_accepted: true, task_assigned: true, task_completed: true, task_cancelled: true, matching_tasks: true,
    new_message: true, message_request: true, email_received: true, new_review: true, new_vouch: true, vouch_request: true,
    payment_received: true, payout_processed: true, credits_earned: true, neighbor_joined: false, circle_activity: true,
    community_mention: true, community_comment: true, community_reaction_milestone: false, community_rsvp: true,
    community_event_reminder24h: true, community_event_starting: true, community_poll_closing: false, community_post_pinned: true,
    email_messages: true, email_quotes: true, email_quote_accepted: true, email_reminders: true, email_payments: true,
    email_digest: false, push_enabled: true, push_new_tasks: true, email_frequency: 'instant', sms_enabled: false,
    quiet_hours_enabled: false, quiet_start: '22:00', quiet_end: '07:00',
  };

  function visibleUser(req, user) {
    if (!user || user.deleted_at) throw ctx.fail(404, 'not_found', say`User not found`);
    if (req.user && user.id === req.user.id) return ctx.selfUser(user);
    if ((user.blocked_user_ids || []).includes(req.user && req.user.id)) throw ctx.fail(404, 'not_found', say`User not found`);
    return ctx.publicUser(user);
  }

  async function requirePassword(req, password, { required = true } = {}) {
    if (password === undefined || password === null || password === '') {
      if (required) throw ctx.fail(422, 'validation_error', say`Please enter your current password`);
      return;
    }
    await ctx.checkPassword(req.user, password);
  }

  function endSessions(userId, { except = null } = {}) {
    for (const session of ctx.sessions.forUser(userId)) {
      if (session.id === except) continue;
      ctx.sessions.revoke(session.id);
      ctx.realtime.dropSession(session.id);
    }
  }

  function deviceName(ua) {
    const text = String(ua || '');
    if (!text) return null;  // the app has its own words for a device it cannot name
    if (/tundo/i.test(text)) return say`Tundo app (${text.slice(0, 60)})`;
    return text.slice(0, 80);
  }

  function savedKey(userId, helperId) {
    return `${userId}:${helperId}`;
  }

  function helperOr404(id) {
    const helper = ctx.user(id);
    if (!helper || helper.deleted_at) throw ctx.fail(404, 'not_found', say`Helper not found`);
    return helper;
  }

  function ownRecord(collection, id, req, label) {
    const record = ctx.find(collection, id, label);
    ctx.requireOwner(req, record);
    return record;
  }

  function exportOf(user) {
    const mine = (name, field = 'user_id') => all(name).filter((r) => r[field] === user.id);
    return {
      exported_at: ctx.now(),
      user: ctx.selfUser(user),
      tasks: mine('tasks', 'poster_id'),
      offers: mine('offers', 'helper_id'),
      notifications: mine('notifications'),
      saved_searches: mine('saved_searches'),
      transactions: mine('transactions'),
      receipts: mine('receipts'),
      messages: all('messages').filter((m) => m.from_user_id === user.id),
    };
  }

  ctx.payments.onSucceeded('credits', (intent) => L.addPurchasedCredits(ctx, intent));

  const profileFields = ['first_name', 'last_name', 'bio', 'phone', 'neighborhood_name', 'city', 'region', 'address', 'website', 'linkedin', 'preferred_currency', 'preferred_language', 'preferred_theme'];

  return [
    {
      method: 'GET', path: '/api/settings/payments',
      // The poster's fee is the platform fee of the caller's plan, as checkout
      // charges it; helpers keep the whole price.
      handler: (req) => ({
        poster_fee_percent: S.ratesFor(S.tierOf(ctx, req.user.id)).platform_percent, helper_fee_percent: 0,
        min_task_amount: 10, max_task_amount: 5000,
        auto_release_display: say`72 hours after completion`, dispute_window_display: say`7 days`, payout_display: say`2–3 business days`,
        credit_expiry_display: say`12 months`, cancellation_fee_enabled: S.CANCELLATION_FEE.enabled,
        cancellation_fee_percent: S.CANCELLATION_FEE.percent, cancellation_fee_details: S.CANCELLATION_FEE.details,
      }),
    },
    { method: 'GET', path: '/api/users/me', handler: (req) => ({ user: ctx.selfUser(req.user) }) },
    { method: 'GET', path: '/api/users/check-username', query: s.obj({ username: s.str(100) }, ['username']),
      handler: (req) => {
        const wanted = req.query.username.trim().toLowerCase();
        const valid = /^[a-z0-9_.-]{3,30}$/.test(wanted);
        const taken = all('users').some((u) => u.username && u.username.toLowerCase() === wanted && u.id !== req.user.id);
        return { saved: valid && !taken, status: !valid ? 'invalid' : taken ? 'taken' : 'available' };
      } },
    { method: 'GET', path: '/api/users/search', query: s.obj({ q: s.str(200), limit: s.int() }),
      handler: (req) => {
        const q = String(req.query.q || '').trim().toLowerCase();
        const limit = Math.max(1, Math.min(50, Number(req.query.limit) || 20));
        const users = all('users').filter((u) => !u.deleted_at && !u.deactivated_at && u.id !== req.user.id &&
          !(u.blocked_user_ids || []).includes(req.user.id) &&
          (!q || [u.display_name, u.username, u.first_name, u.last_name].some((v) => v && v.toLowerCase().includes(q))));
        return { users: users.slice(0, limit).map((u) => ctx.publicUser(u)) };
      } },
    { method: 'GET', path: '/api/users/by-username/:username',
      handler: (req) => {
        const wanted = req.params.username.toLowerCase();
        const user = all('users').find((u) => u.username && u.username.toLowerCase() === wanted);
        return { user: visibleUser(req, user) };
      } },
    { method: 'GET', path: '/api/users/:userId', handler: (req) => ({ user: visibleUser(req, ctx.user(req.params.userId)) }) },
    { method: 'POST', path: '/api/users/me/profile', body: ctx.schema('ProfileUpdateRequest'),
      handler: (req) => {
        const u = req.user;
        for (const f of profileFields) if (req.body[f] !== undefined && req.body[f] !== null) u[f] = String(req.body[f]).slice(0, 2000);
        if (req.body.first_name !== undefined || req.body.last_name !== undefined)
          u.display_name = `${u.first_name || ''}${u.last_name ? ` ${u.last_name[0]}.` : ''}`.trim();
        if (req.body.home_neighborhood_id) {
          const n = col('neighborhoods').get(req.body.home_neighborhood_id);
          if (!n) throw ctx.fail(404, 'not_found', say`Neighbourhood not found`);
          u.home_neighborhood_id = n.id;
          u.home_neighborhood_name = n.name || null;
          u.home_neighborhood_city = n.city || null;
        }
        changed();
        return { user: ctx.selfUser(u) };
      } },
    { method: 'POST', path: '/api/users/me/availability', body: ctx.schema('AvailabilityUpdateRequest'),
      handler: (req) => {
        const allowed = ['available', 'busy', 'away', 'offline', 'unavailable', 'vacation'];
        if (!allowed.includes(req.body.status)) throw ctx.fail(422, 'validation_error', say`Choose whether you are available, busy or away`);
        req.user.availability = { ...(req.user.availability || {}), ...req.body };
        changed();
        return ok({ user: ctx.selfUser(req.user) });
      } },
    { method: 'POST', path: '/api/users/me/skills', body: ctx.schema('SkillsUpdateRequest'),
      handler: (req) => {
        const u = req.user;
        const b = req.body;
        for (const f of ['skills', 'custom_skills', 'certifications', 'bio', 'instant_offers_enabled', 'experience_years'])
          if (b[f] !== undefined && b[f] !== null) u[f] = b[f];
        const RATE_NAMES = { rate_hourly: say`The hourly rate`, rate_fixed: say`The fixed rate`, rate_minimum: say`The minimum charge` };
        for (const [flat, nested] of [['rate_hourly', 'hourly'], ['rate_fixed', 'fixed'], ['rate_minimum', 'minimum'], ['rate_negotiable', 'negotiable']]) {
          if (b[flat] === undefined || b[flat] === null) continue;
          if (flat === 'rate_hourly') S.checkHourlyRate(ctx, b[flat]);
          if (typeof b[flat] === 'number' && b[flat] < 0) throw ctx.fail(422, 'validation_error', say`${RATE_NAMES[flat]} cannot be negative`);
          u[flat] = b[flat];
          u.rates = { ...(u.rates || {}), [nested]: b[flat] };
        }
        if ((u.skills || []).length) u.is_helper = true;
        changed();
        return ok({ user: ctx.selfUser(u) });
      } },
    { method: 'POST', path: '/api/users/me/payment-prefs', body: ctx.schema('PaymentPrefsRequest'),
      handler: (req) => {
        req.user.payment_prefs = { ...(req.user.payment_prefs || {}), ...req.body };
        changed();
        return ok();
      } },
    { method: 'POST', path: '/api/users/me/privacy', body: ctx.schema('UserPrivacySettings'),
      handler: (req) => {
        req.user.privacy_settings = { ...(req.user.privacy_settings || {}), ...req.body };
        changed();
        return ok();
      } },
    { method: 'POST', path: '/api/users/me/notifications', body: ctx.schema('UserNotificationSettings'),
      handler: (req) => {
        req.user.notification_settings = { ...notificationDefaults, ...(req.user.notification_settings || {}), ...req.body };
        changed();
        return ok();
      } },
    { method: 'DELETE', path: '/api/users/me/notifications',
      handler: (req) => {
        req.user.notification_settings = { ...notificationDefaults };
        changed();
        return ok({ changed: true });
      } },
    { method: 'POST', path: '/api/users/me/change-password', body: ctx.schema('ChangePasswordRequest'),
      handler: async (req) => {
        await requirePassword(req, req.body.current_password);
        if (req.body.new_password.length < 8) throw ctx.fail(422, 'weak_password', say`The new password needs at least 8 characters`);
        if (req.body.new_password.length > 200) throw ctx.fail(422, 'validation_error', say`The new password must be at most 200 characters`);
        req.user.password_hash = await ctx.security.hashPassword(req.body.new_password);
        // Other devices sign in again with the new password.
        endSessions(req.user.id, { except: req.session.id });
        changed();
        return ok({ changed: true });
      } },
    { method: 'POST', path: '/api/users/me/change-email', body: ctx.schema('ChangeEmailRequest'),
      handler: async (req) => {
        await requirePassword(req, req.body.current_password);
        const email = req.body.new_email.trim();
        if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email) || email.length > 254) throw ctx.fail(422, 'validation_error', say`Please enter a valid email address`);
        if (all('users').some((u) => u.id !== req.user.id && u.email && u.email.toLowerCase() === email.toLowerCase()))
          throw ctx.fail(409, 'email_taken', say`An account with this e-mail exists`);
        const token = ctx.security.randomToken(24);
        req.user.pending_email = email;
        req.user.pending_email_hash = ctx.security.sha256(token);
        // Written in the recipient's saved language, as a mail is written once.
        const language = texts.languageOfUser(req.user);
        const mail = { id: ctx.id('mail'), to_user_id: req.user.id, to: email, subject: texts.render(say`Confirm your new e-mail`, language), body: texts.render(say`Your confirmation token: ${token}`, language), created_at: ctx.now() };
        col('outbox').set(mail.id, mail);
        changed();
        return { queued: true };
      } },
    { method: 'GET', path: '/api/users/me/saved-helpers',
      handler: (req) => ({
        helpers: all('saved_helpers').filter((x) => x.user_id === req.user.id)
          .map((x) => { const h = ctx.user(x.helper_id); return h && !h.deleted_at && !h.deactivated_at ? { ...ctx.publicUser(h), note: x.note || null } : null; })
          .filter(Boolean),
      }) },
    { method: 'PUT', path: '/api/users/me/saved-helpers/:helperId',
      handler: (req) => {
        const helper = helperOr404(req.params.helperId);
        if (helper.id === req.user.id) throw ctx.fail(422, 'validation_error', say`You cannot save yourself`);
        const key = savedKey(req.user.id, helper.id);
        if (!col('saved_helpers').has(key)) col('saved_helpers').set(key, { id: key, user_id: req.user.id, helper_id: helper.id, note: null, created_at: ctx.now() });
        changed();
        return ok();
      } },
    { method: 'DELETE', path: '/api/users/me/saved-helpers/:helperId',
      handler: (req) => {
        const removed = col('saved_helpers').delete(savedKey(req.user.id, req.params.helperId));
        changed();
        return { removed };
      } },
    { method: 'PUT', path: '/api/users/me/saved-helpers/:helperId/note', body: s.obj({ note: s.str(2000) }, ['note']),
      handler: (req) => {
        const entry = col('saved_helpers').get(savedKey(req.user.id, req.params.helperId));
        if (!entry) throw ctx.fail(404, 'not_found', say`This helper is not saved`);
        entry.note = req.body.note;
        changed();
        return ok();
      } },
    { method: 'POST', path: '/api/users/me/active-neighborhood', body: ctx.schema('ActiveNeighborhoodRequest'),
      handler: (req) => {
        const n = col('neighborhoods').get(req.body.neighborhood_id);
        if (!n) throw ctx.fail(404, 'not_found', say`Neighbourhood not found`);
        Object.assign(req.user, { active_neighborhood_id: n.id, active_neighborhood_name: n.name || null, active_neighborhood_city: n.city || null, neighborhood_name: n.name || null });
        ctx.realtime.refreshNeighborhood(req.user.id);
        changed();
        return ok({ changed: true, user: ctx.selfUser(req.user) });
      } },
    { method: 'DELETE', path: '/api/users/me/neighborhoods/:neighborhoodId',
      handler: (req) => {
        const id = req.params.neighborhoodId;
        const u = req.user;
        const memberships = col('neighborhood_members');
        let removed = false;
        for (const [k, m] of memberships) if (m.user_id === u.id && m.neighborhood_id === id) { memberships.delete(k); removed = true; }
        if (u.active_neighborhood_id === id) {
          const home = u.home_neighborhood_id && u.home_neighborhood_id !== id ? col('neighborhoods').get(u.home_neighborhood_id) : null;
          Object.assign(u, { active_neighborhood_id: home ? home.id : null, active_neighborhood_name: home ? home.name : null, active_neighborhood_city: home ? home.city : null });
          removed = true;
        }
        if (u.home_neighborhood_id === id) { Object.assign(u, { home_neighborhood_id: null, home_neighborhood_name: null, home_neighborhood_city: null }); removed = true; }
        ctx.realtime.refreshNeighborhood(u.id);
        changed();
        return { removed };
      } },
    { method: 'GET', path: '/api/users/me/blocked',
      handler: (req) => ({
        blocked: (req.user.blocked_user_ids || []).map((id) => ctx.user(id)).filter(Boolean)
          .map((u) => ({ id: u.id, display_name: u.display_name || null, username: u.username || null, photo_url: u.photo_url || null })),
      }) },
    { method: 'PUT', path: '/api/users/me/blocked/:userId',
      handler: (req) => {
        const other = ctx.user(req.params.userId);
        if (!other || other.deleted_at) throw ctx.fail(404, 'not_found', say`User not found`);
        if (other.id === req.user.id) throw ctx.fail(422, 'validation_error', say`You cannot block yourself`);
        const list = new Set(req.user.blocked_user_ids || []);
        list.add(other.id);
        req.user.blocked_user_ids = [...list];
        changed();
        return ok();
      } },
    { method: 'DELETE', path: '/api/users/me/blocked/:userId',
      handler: (req) => {
        const before = (req.user.blocked_user_ids || []).length;
        req.user.blocked_user_ids = (req.user.blocked_user_ids || []).filter((id) => id !== req.params.userId);
        changed();
        return { removed: req.user.blocked_user_ids.length !== before };
      } },
    { method: 'GET', path: '/api/users/me/sessions',
      handler: (req) => ({
        sessions: ctx.sessions.forUser(req.user.id)
          .sort((a, b) => String(b.last_active_at).localeCompare(String(a.last_active_at)))
          .map((x) => ({ id: x.id, device: x.device_name || deviceName(x.user_agent), ip_address: x.ip_address || null, last_seen_at: x.last_active_at, is_current: x.id === req.session.id })),
      }) },
    { method: 'DELETE', path: '/api/users/me/sessions/:sessionId',
      handler: (req) => {
        const session = col('sessions').get(req.params.sessionId);
        if (!session) throw ctx.fail(404, 'not_found', say`Session not found`);
        if (session.user_id !== req.user.id) throw ctx.fail(403, 'forbidden', say`You do not have access to this`);
        ctx.sessions.revoke(session.id);
        ctx.realtime.dropSession(session.id);
        const result = { removed: true };
        return session.id === req.session.id ? ctx.clearCookie(result) : result;
      } },
    { method: 'DELETE', path: '/api/users/me/sessions',
      handler: (req) => {
        endSessions(req.user.id, { except: req.session.id });
        return { removed: true };
      } },
    { method: 'GET', path: '/api/users/me/login-history',
      handler: (req) => ({
        login_history: all('login_history').filter((x) => x.user_id === req.user.id)
          .sort((a, b) => String(b.created_at).localeCompare(String(a.created_at))).slice(0, 50)
          .map((x) => ({ timestamp: x.created_at, ip_address: x.ip_address || null, device: deviceName(x.user_agent), success: x.success !== false, failure_reason: x.failure_reason || null })),
      }) },
    { method: 'GET', path: '/api/users/me/connected-apps',
      handler: (req) => ({ connected_apps: all('connected_apps').filter((x) => x.user_id === req.user.id).map(({ user_id, ...rest }) => rest) }) },
    { method: 'DELETE', path: '/api/users/me/connected-apps/:appId',
      handler: (req) => {
        ownRecord('connected_apps', req.params.appId, req, say`Connected app`);
        col('connected_apps').delete(req.params.appId);
        changed();
        return { removed: true };
      } },
    { method: 'POST', path: '/api/users/me/deactivate', body: ctx.schema('ReauthRequest'),
      handler: async (req) => {
        await requirePassword(req, req.body.current_password);
        // Nothing released comes back when the account signs in again.
        Leaving.releaseBookings(ctx, req.user, 'account_deactivated');
        Leaving.releaseAccount(ctx, req.user, 'account_deactivated');
        req.user.deactivated_at = ctx.now();
        endSessions(req.user.id);
        changed();
        return ctx.clearCookie({ deactivated: true });
      } },
    { method: 'DELETE', path: '/api/users/me', body: ctx.schema('ReauthRequest'),
      handler: async (req) => {
        await requirePassword(req, req.body.current_password);
        const u = req.user;
        // Released while the posters still know the name they are told about.
        Leaving.releaseBookings(ctx, u, 'account_deleted');
        Leaving.releaseAccount(ctx, u, 'account_deleted');
        endSessions(u.id);
        // The record stays as a tombstone so shared history keeps a name; what identifies the person goes.
        ctx.uploads.remove(u.photo_url);
        Object.assign(u, {
          deleted_at: ctx.now(), email: null, phone: null, password_hash: null, totp_secret: null, recovery_codes: [], two_factor_enabled: false,
          first_name: say`Deleted`, last_name: 'user', display_name: say`Deleted user`, username: null, bio: '', photo_url: null, address: null,
          billing_address: null, contact: null, current_location: null,
        });
        changed();
        return ctx.clearCookie({ deleted: true });
      } },
    { method: 'POST', path: '/api/users/me/billing-address', body: ctx.schema('BillingAddressRequest'),
      handler: (req) => {
        const b = req.body;
        for (const [f, name] of BILLING_FIELDS)
          if (!String(b[f]).trim()) throw ctx.fail(422, 'validation_error', say`${name} is required`);
        req.user.billing_address = { line1: b.line1, line2: b.line2 || null, city: b.city, state: b.state, postal_code: b.postal_code, country: b.country };
        changed();
        return ok();
      } },
    { method: 'POST', path: '/api/users/me/photo', multipart: { maxBytes: 8 * 1024 * 1024 },
      handler: (req) => {
        const file = req.files.find((f) => f.field === 'photo') || req.files[0];
        if (!file || !file.size) throw ctx.fail(422, 'validation_error', say`Choose a photo to upload`);
        ctx.uploads.accept(file, ctx.uploads.PICTURES, say`The photo must be a PNG, JPEG, GIF, WebP or HEIC picture`);
        const previous = req.user.photo_url;
        req.user.photo_url = ctx.uploads.save(file);
        ctx.uploads.remove(previous);
        changed();
        return ok({ user: ctx.selfUser(req.user) });
      } },
    { method: 'DELETE', path: '/api/users/me/photo',
      handler: (req) => {
        const previous = req.user.photo_url;
        req.user.photo_url = null;
        ctx.uploads.remove(previous);
        changed();
        return { removed: true };
      } },
    { method: 'GET', path: '/api/users/me/payment-methods',
      handler: (req) => ({ payment_methods: all('payment_methods').filter((m) => m.user_id === req.user.id).map(({ user_id, ...m }) => m) }) },
    { method: 'POST', path: '/api/users/me/payment-methods', body: ctx.schema('AddPaymentMethodRequest'),
      handler: (req) => {
        const b = req.body;
        if (!['card', 'bank', 'bank_account', 'paypal', 'interac', 'apple_pay', 'google_pay'].includes(b.type)) throw ctx.fail(422, 'validation_error', say`Choose a card, a bank account or another kind of payment method`);
        if (b.last4 != null && !/^\d{4}$/.test(b.last4)) throw ctx.fail(422, 'validation_error', say`Enter the last four digits of the card`);
        const mine = all('payment_methods').filter((m) => m.user_id === req.user.id);
        const method = { id: ctx.id('pm'), user_id: req.user.id, type: b.type, brand: b.brand || null, last4: b.last4 || null, exp_month: b.exp_month ?? null, exp_year: b.exp_year ?? null, bank_name: b.bank_name || null, email: b.email || null, is_default: mine.length === 0, chargeable: b.type === 'card', unverified: b.type !== 'card' };
        col('payment_methods').set(method.id, method);
        changed();
        return { payment_method_id: method.id, saved: true };
      } },
    { method: 'POST', path: '/api/users/me/payment-methods/:id/default',
      handler: (req) => {
        ownRecord('payment_methods', req.params.id, req, say`Payment method`);
        for (const m of col('payment_methods').values()) if (m.user_id === req.user.id) m.is_default = m.id === req.params.id;
        changed();
        return ok();
      } },
    { method: 'DELETE', path: '/api/users/me/payment-methods/:id',
      handler: (req) => {
        const m = ownRecord('payment_methods', req.params.id, req, say`Payment method`);
        col('payment_methods').delete(m.id);
        if (m.is_default) { const next = all('payment_methods').find((x) => x.user_id === req.user.id); if (next) next.is_default = true; }
        changed();
        return { removed: true };
      } },
    { method: 'GET', path: '/api/users/me/payout-methods',
      handler: (req) => ({ payout_methods: all('payout_methods').filter((m) => m.user_id === req.user.id).map((m) => ({ id: m.id, type: m.type, name: m.name, details_masked: m.details_masked, is_default: m.is_default })) }) },
    { method: 'POST', path: '/api/users/me/payout-methods', body: ctx.schema('AddPayoutMethodRequest'),
      handler: (req) => {
        const b = req.body;
        if (!['bank', 'bank_account', 'paypal', 'interac', 'e_transfer'].includes(b.type)) throw ctx.fail(422, 'validation_error', say`Choose a bank account, PayPal or Interac e-Transfer for your payouts`);
        const account = String(b.account_number || '').replace(/\s/g, '');
        if (b.type.startsWith('bank') && !/^\d{4,20}$/.test(account)) throw ctx.fail(422, 'validation_error', say`The account number must be 4 to 20 digits`);
        const email = b.paypal_email || b.email || '';
        const mine = all('payout_methods').filter((m) => m.user_id === req.user.id);
        // Only the last digits are kept.
        const method = { id: ctx.id('po'), user_id: req.user.id, type: b.type, name: b.bank_name || (b.type === 'paypal' ? 'PayPal' : b.type === 'interac' ? say`Interac e-Transfer` : say`Bank account`),
          details_masked: account ? `•••• ${account.slice(-4)}` : email.replace(/^(.).*(@.*)$/, '$1•••$2'), account_holder_name: b.account_holder_name || null, is_default: mine.length === 0, created_at: ctx.now() };
        col('payout_methods').set(method.id, method);
        changed();
        return { payout_method_id: method.id, saved: true };
      } },
    { method: 'POST', path: '/api/users/me/payout-methods/:id/default',
      handler: (req) => {
        ownRecord('payout_methods', req.params.id, req, say`Payout method`);
        for (const m of col('payout_methods').values()) if (m.user_id === req.user.id) m.is_default = m.id === req.params.id;
        changed();
        return ok();
      } },
    { method: 'DELETE', path: '/api/users/me/payout-methods/:id',
      handler: (req) => {
        const m = ownRecord('payout_methods', req.params.id, req, say`Payout method`);
        col('payout_methods').delete(m.id);
        changed();
        return { removed: true };
      } },
    { method: 'POST', path: '/api/users/me/credits/purchase', body: s.strMap(),
      handler: (req) => {
        const amount = Number(req.body.amount || req.body.credits);
        if (!Number.isFinite(amount) || amount <= 0 || amount > 10000) throw ctx.fail(422, 'validation_error', say`The amount must be more than 0 and at most 10,000`);
        const intent = ctx.payments.createIntent({ kind: 'credits', ref_id: req.user.id, user_id: req.user.id, amount_cents: Math.round(amount * 100), currency: (req.user.preferred_currency || 'usd').toLowerCase(), metadata: { credits: amount } });
        return { queued: true, status: 'requires_payment', payment_action: { client_secret: intent.client_secret, payment_intent_id: intent.id, publishable_key: ctx.payments.publishableKey } };
      } },
    { method: 'POST', path: '/api/users/me/payout-settings', body: s.strMap(),
      handler: (req) => {
        const settings = { ...(req.user.payout_settings || {}) };
        // The cadence is kept as the app sends it and reads it back: a cadence id.
        if (req.body.auto_payout !== undefined) {
          if (!AUTO_PAYOUT_CADENCES.includes(req.body.auto_payout)) throw ctx.fail(422, 'validation_error', say`Automatic payouts are off, weekly, every two weeks or monthly`);
          settings.auto_payout = req.body.auto_payout;
        }
        if (req.body.auto_payout_min !== undefined) {
          const min = Number(req.body.auto_payout_min);
          if (!Number.isFinite(min) || min < 0) throw ctx.fail(422, 'validation_error', say`The minimum for automatic payouts must be at least 0`);
          settings.auto_payout_min = min;
        }
        req.user.payout_settings = settings;
        changed();
        return ok();
      } },
    // The app keeps the export as a .zip: one archive holding the JSON.
    { method: 'GET', path: '/api/users/me/export', handler: (req) => {
      const zip = new AdmZip();
      // Its texts in the language of the request, as every answer's.
      zip.addFile('tundo-export.json', Buffer.from(JSON.stringify(exportOf(req.user), texts.replacer(texts.languageOf(req)), 2)));
      return ctx.bytes(zip.toBuffer(), 'application/zip', 'tundo-export.zip');
    } },
    { method: 'GET', path: '/api/me/helper/categories',
      handler: (req) => ({ categories: (req.user.helper_category_slugs || []).map((slug) => all('categories').find((c) => c.slug === slug)).filter(Boolean) }) },
    { method: 'POST', path: '/api/me/helper/categories', body: s.strMap(),
      handler: (req) => {
        const slug = req.body.slug || req.body.category_slug || req.body.category;
        const category = all('categories').find((c) => c.slug === slug || c.id === slug);
        if (!category) throw ctx.fail(404, 'not_found', say`Category not found`);
        req.user.helper_category_slugs = [...new Set([...(req.user.helper_category_slugs || []), category.slug])];
        changed();
        return ok();
      } },
    { method: 'DELETE', path: '/api/me/helper/categories/:slug',
      handler: (req) => {
        const before = (req.user.helper_category_slugs || []).length;
        req.user.helper_category_slugs = (req.user.helper_category_slugs || []).filter((x) => x !== req.params.slug);
        changed();
        return { removed: before !== req.user.helper_category_slugs.length };
      } },
  ];
};
