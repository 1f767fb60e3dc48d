'use strict';
// Sign-in sessions. Only a hash of each session value is kept. A session
// ends when the lifetime that sign-in announces has passed since it began.
const { randomToken, sha256 } = require('./security');

const SESSION_SECONDS = 30 * 24 * 3600;
// A session's last use is noted at most this often: every request would
// otherwise be a write.
const ACTIVITY_MS = 60 * 1000;

function expired(session) {
  const started = Date.parse(session.created_at);
  return !(started + SESSION_SECONDS * 1000 > Date.now());
}

function createSessions(store, now) {
  const sessions = () => store.collection('sessions');
  const users = () => store.collection('users');
  // token hash → session id, so a request does not look through every session.
  const byHash = new Map();

  function sessionOf(hash) {
    let id = byHash.get(hash);
    if (id === undefined && byHash.size !== sessions().size) {
      byHash.clear();
      for (const [sid, s] of sessions().raw) byHash.set(s.token_hash, sid);
      id = byHash.get(hash);
    }
    const session = id === undefined ? undefined : sessions().get(id);
    return session && session.token_hash === hash ? session : null;
  }

  function ended(session) {
    if (!expired(session)) return false;
    sessions().delete(session.id);
    store.changed();
    return true;
  }

  return {
    lifetimeSeconds: SESSION_SECONDS,

    // Returns the new session's value (the cookie) and its record.
    create(user, { userAgent = '', ip = '', deviceName = null } = {}) {
      const token = randomToken(32);
      const id = `sess_${randomToken(9)}`;
      const record = {
        id,
        user_id: user.id,
        token_hash: sha256(token),
        created_at: now(),
        last_active_at: now(),
        user_agent: String(userAgent).slice(0, 300),
        ip_address: ip,
        device_name: deviceName,
      };
      sessions().set(id, record);
      byHash.set(record.token_hash, id);
      store.changed();
      return { token, session: sessions().get(id) };
    },

    // { user, session } for a cookie value, or null.
    resolve(token) {
      if (!token || typeof token !== 'string') return null;
      const session = sessionOf(sha256(token));
      if (!session || ended(session)) return null;
      const user = users().get(session.user_id);
      if (!user || user.deleted_at) return null;
      if (!(Date.parse(session.last_active_at) > Date.now() - ACTIVITY_MS)) session.last_active_at = now();
      return { user, session };
    },

    byId(id) {
      const session = sessions().get(id);
      if (!session || ended(session)) return null;
      const user = users().get(session.user_id);
      if (!user || user.deleted_at) return null;
      return { user, session };
    },

    forUser(userId) {
      return [...sessions().values()].filter((s) => s.user_id === userId && !ended(s));
    },

    revoke(id) {
      const ok = sessions().delete(id);
      if (ok) store.changed();
      return ok;
    },

    revokeAllFor(userId, { except = null } = {}) {
      let n = 0;
      for (const s of [...sessions().values()]) {
        if (s.user_id === userId && s.id !== except) {
          sessions().delete(s.id);
          n += 1;
        }
      }
      if (n) store.changed();
      return n;
    },
  };
}

module.exports = { createSessions, SESSION_SECONDS };
