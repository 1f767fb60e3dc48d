'use strict';
// Builds the server: store, sessions, ctx, domain routes, realtime, push and payments.
const fs = require('node:fs');
const path = require('node:path');
const http = require('node:http');
const crypto = require('node:crypto');
const envelope = require('./envelope');
const { Router } = require('./router');
const { Store } = require('./store');
const { createSessions } = require('./sessions');
const { createHandler, setPublicBase } = require('./http');
const { createUploads } = require('./uploads');
const { createRealtime } = require('./realtime');
const { createPush } = require('./push');
const { createPayments } = require('./payments');
const security = require('./security');
const { createAttempts } = require('./attempts');
const requestShapes = require('./request-shapes');
const { registerSamplePictures } = require('./pictures');
const { defaultWeeklyHours } = require('./weekly-hours');
const texts = require('./texts');
const { say } = texts;

const SERVICE_DIR = path.join(__dirname, '..');
const SECRET_USER_FIELDS = new Set([
  'password_hash', 'totp_secret', 'pending_totp_secret', 'recovery_codes', 'reset_tokens', 'email_verification_hash',
  'failed_logins', 'pending_email', 'pending_email_hash',
]);
const PRIVATE_USER_FIELDS = new Set([
  ...SECRET_USER_FIELDS, 'email', 'phone',
  'date_of_birth', 'address', 'settings', 'privacy', 'notification_preferences', 'deleted_at', 'email_verification_code',
  'phone_verification_code', 'blocked_user_ids', 'push_tokens', 'billing_address', 'privacy_settings',
  'notification_settings', 'payment_prefs', 'payout_settings', 'guarantee', 'current_location', 'contact',
  'two_factor_enabled', 'failed_logins',
]);

// The push setting that governs a notification type (the push domain's flag
// names); a user who turned it off still gets the notification in the app.
// Emergency alerts and anything not listed always go out.
const PUSH_FLAG_OF = [
  [/^(new_)?message|^chat/, 'chat_messages'],
  [/^(community|friend|circle|team|neighbo)/, 'community'],
  [/^(task|agreement|job|booking|schedule|checkin|extension|dispute|review|vouch|new_review|new_vouch|completion)/, 'task_updates'],
  [/^(payment|tip|payout|invoice|receipt|refund|subscription|wallet|earning)/, 'payments'],
  [/offer|bid|request/, 'offers'],
  [/remind/, 'reminders'],
  [/^(marketing|promo|announcement)/, 'marketing'],
];
function pushWanted(user, type) {
  const settings = (user && user.push_settings) || {};
  const entry = PUSH_FLAG_OF.find(([pattern]) => pattern.test(String(type)));
  if (!entry) return true;
  const flag = entry[1];
  if (flag in settings) return settings[flag] !== false;
  return flag !== 'marketing';
}

function createApp({ dataDir = null, sampleDir = path.join(SERVICE_DIR, 'sample'), domainsDir = path.join(SERVICE_DIR, 'domains'), extraDomainsDirs = [], log = (m) => process.stderr.write(`${m}\n`), quiet = false, snapshotAfterBytes, clock = () => Date.now() } = {}) {
  const store = new Store({ dataDir, sampleDir, log, snapshotAfterBytes });
  const now = () => new Date().toISOString();
  const sessions = createSessions(store, now);
  let baseUrl = 'http://127.0.0.1';
  const uploads = createUploads({ dataDir, store, log });
  registerSamplePictures(uploads);
  const router = new Router();
  const server = http.createServer();
  const realtime = createRealtime(server, { sessions, log, defer: (fn) => store.effect(fn) });
  const push = createPush({ store, log, defer: (fn) => store.effect(fn) });
  const payments = createPayments({ store, now, log });

  const users = () => store.collection('users');

  function isModerator(user) {
    return Boolean(user && (user.role === 'moderator' || user.role === 'admin' || user.is_moderator === true || user.can_moderate_community === true));
  }

  // The counters on a user's record, counted from the agreements and tasks on
  // record so that no screen shows a figure the lists behind it disagree with.
  function withCounters(user, out) {
    const agreements = [...store.collection('agreements').values()];
    out.jobs_completed = agreements.filter((a) => a.helper_id === user.id && a.status === 'completed').length;
    out.tasks_completed_as_buyer = agreements.filter((a) => a.requester_id === user.id && a.status === 'completed').length;
    out.tasks_posted = [...store.collection('tasks').values()].filter((t) => t.poster_id === user.id && !t.deleted_at).length;
    return out;
  }

  function toId(userOrId) {
    return userOrId && typeof userOrId === 'object' ? userOrId.id : userOrId;
  }

  const ctx = {
    store,
    sessions,
    uploads,
    payments,
    push,
    realtime,
    security,
    // Guesses at passwords and codes, limited (attempts.js) by `clock`
    // (tests hold it still or move it on).
    attempts: createAttempts({ now: clock }),
    fail: envelope.fail,
    raw: envelope.raw,
    bytes: envelope.bytes,
    withCookie: envelope.withCookie,
    clearCookie: envelope.clearCookie,
    now,
    baseUrl: () => baseUrl,
    log,

    id(prefix = 'id') {
      return `${prefix}_${crypto.randomBytes(8).toString('hex')}`;
    },

    user(id) {
      return id ? users().get(String(id)) || null : null;
    },

    // The user as others may see them.
    publicUser(userOrId) {
      const user = typeof userOrId === 'object' ? userOrId : users().get(String(userOrId));
      if (!user) return null;
      const out = {};
      for (const [k, v] of Object.entries(user)) if (!PRIVATE_USER_FIELDS.has(k)) out[k] = v;
      return withCounters(user, out);
    },

    isModerator,

    // The signed-in user's own record: everything but the secrets.
    selfUser(user) {
      if (!user) return null;
      const out = {};
      for (const [k, v] of Object.entries(user)) if (!SECRET_USER_FIELDS.has(k)) out[k] = v;
      if (!(user.availability && user.availability.weekly_hours))
        out.availability = { ...(user.availability || {}), weekly_hours: defaultWeeklyHours() };
      return withCounters(user, out);
    },

    // The record, or 404 "not_found".
    find(collection, id, label = 'Record') {
      const record = store.collection(collection).get(String(id));
      if (!record || record.deleted_at) throw envelope.fail(404, 'not_found', say`${label} not found`);
      return record;
    },

    // The password of a signed-in user, asked again before a change that
    // needs it (403 "invalid_password"); wrong ones are limited per account.
    async checkPassword(user, password) {
      const key = `password:${user.id}`;
      ctx.attempts.take([{ key, free: 5 }], say`wrong passwords`);
      if (!(await security.verifyPassword(password, user.password_hash))) throw envelope.fail(403, 'invalid_password', say`The password is not correct`);
      ctx.attempts.succeeded([key]);
    },

    // 403 "forbidden" unless the signed-in user is one of the given users (ids or records; nullish ignored).
    requireParty(req, ...people) {
      const ids = people.flat().filter((p) => p !== null && p !== undefined).map(toId);
      if (!req.user || !ids.includes(req.user.id)) throw envelope.fail(403, 'forbidden', say`You do not have access to this`);
    },

    // Same, but moderators pass too.
    requirePartyOrModerator(req, ...people) {
      if (isModerator(req.user)) return;
      ctx.requireParty(req, ...people);
    },

    requireModerator(req) {
      if (!isModerator(req.user)) throw envelope.fail(403, 'forbidden', say`Only moderators can do this`);
    },

    // 403 unless the record's owner field is the signed-in user.
    requireOwner(req, record, field = 'user_id') {
      if (!req.user || !record || record[field] !== req.user.id) throw envelope.fail(403, 'forbidden', say`You do not have access to this`);
    },

    // Stores a notification, sends it live and to the user's devices.
    notify(userId, { type = 'general', title = '', body = '', action_url = null, data = {} } = {}) {
      const id = toId(userId);
      // A deleted account is a name kept for shared history: nobody is told there.
      if (!users().get(id) || users().get(id).deleted_at) return null;
      const note = {
        id: ctx.id('ntf'),
        user_id: id,
        type,
        title,
        body,
        message: body,
        action_url,
        data,
        read: false,
        archived: false,
        created_at: now(),
      };
      store.collection('notifications').set(note.id, note);
      store.changed();
      ctx.emitToUser(id, 'notification', note);
      const badge = [...store.collection('notifications').values()].filter((n) => n.user_id === id && !n.read && !n.archived).length;
      if (pushWanted(users().get(id), type)) push.send(id, { title, body, action_url, badge, data: { ...data, type, notification_id: note.id } });
      return note;
    },

    // Texts are written in the user's saved language.
    emitToUser(userId, event, payload) {
      const id = toId(userId);
      realtime.emitToUser(id, event, texts.localize(payload, texts.languageOfUser(users().get(id))));
    },

    emitToRoom(room, event, payload) {
      realtime.emitToRoom(room, event, payload);
    },

    // { items, page, per_page, total, has_more } of a list by page/per_page or limit/offset.
    page(list, query = {}, { defaultSize = 20, maxSize = 100 } = {}) {
      const size = Math.max(1, Math.min(maxSize, Number(query.per_page || query.limit) || defaultSize));
      const page = Math.max(1, Number(query.page) || 1);
      const offset = query.offset !== undefined ? Math.max(0, Number(query.offset) || 0) : (page - 1) * size;
      const items = list.slice(offset, offset + size);
      return { items, page, per_page: size, total: list.length, has_more: offset + size < list.length, offset };
    },

    // The body schema of the app's request record `name` (see request-shapes.js).
    schema(name) {
      const shape = requestShapes[name];
      if (!shape) throw new Error(`no request shape ${name}`);
      return shape;
    },

    // Small schema builders for bodies and queries.
    s: {
      str: (maxLength = 10000, extra = {}) => ({ type: 'string', maxLength, ...extra }),
      int: (extra = {}) => ({ type: 'integer', ...extra }),
      num: (extra = {}) => ({ type: 'number', ...extra }),
      bool: () => ({ type: 'boolean' }),
      nullable: (schema) => ({ anyOf: [schema, { type: 'null' }] }),
      arr: (items, extra = {}) => ({ type: 'array', items, ...extra }),
      obj: (properties, required = []) => ({ type: 'object', properties, ...(required.length ? { required } : {}) }),
      strMap: () => ({ type: 'object', additionalProperties: { type: 'string' } }),
    },

    route(route) {
      router.add(route);
    },
  };

  // Domain modules: each exports (ctx) => [route, …].
  for (const dir of [domainsDir, ...extraDomainsDirs]) {
    const domainFiles = fs.existsSync(dir) ? fs.readdirSync(dir).filter((n) => n.endsWith('.js') && !n.startsWith('_')).sort() : [];
    for (const name of domainFiles) {
      const routes = require(path.join(dir, name))(ctx) || [];
      for (const route of routes) {
        if (!route || !route.method || !route.path || typeof route.handler !== 'function') throw new Error(`domains/${name}: a route lacks method, path or handler`);
        router.add({ ...route, method: route.method.toUpperCase(), domain: name.replace(/\.js$/, '') });
      }
    }
  }

  for (const d of router.duplicates) log(`route ${d.key} is declared by ${d.first} and again by ${d.second}; ${d.first}'s is used`);

  const app = {
    router,
    ctx,
    log,
    specialRoutes: [
      async (req, res, url) => uploads.serve(req, res, url),
      async (req, res, url) => push.serve(req, res, url),
      async (req, res, url) => payments.serve(req, res, url),
    ],
  };
  // Socket.IO answers its own requests (the long-polling transport); it only
  // hands on the listeners there were before it, so this one must step aside.
  const handle = createHandler(app);
  server.on('request', (req, res) => {
    if (!String(req.url).startsWith('/socket.io/')) handle(req, res);
  });
  // Ahead of every listener, the realtime one too: no answer is read as
  // another type than the one it is sent as.
  server.prependListener('request', (req, res) => res.setHeader('X-Content-Type-Options', 'nosniff'));

  return {
    server,
    ctx,
    router,
    store,
    listen(port = 0, host = '127.0.0.1') {
      return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => {
          const address = server.address();
          const shownHost = host.includes(':') ? `[${host}]` : host;
          baseUrl = `http://${shownHost}:${address.port}`;
          setPublicBase(baseUrl);
          resolve(baseUrl);
        });
      });
    },
    async close() {
      push.closeAll();
      await new Promise((resolve) => realtime.io.close(() => resolve()));
      server.closeAllConnections?.();
      await new Promise((resolve) => (server.listening ? server.close(() => resolve()) : resolve()));
      await store.close();
      uploads.close();
    },
  };
}

module.exports = { createApp };
