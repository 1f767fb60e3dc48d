'use strict';
// The desktop's push channel: GET /device/push?token=… streams a registered
// device's pushes as server-sent events.
const texts = require('./texts');
const { say } = texts;

// A push goes out through `defer`, once what it tells of is on disk.
function createPush({ store, log, defer = (fn) => fn() }) {
  const listeners = new Map(); // token → Set(res)
  const devices = () => store.collection('push_devices');

  function deviceFor(token) {
    if (!token) return null;
    for (const d of devices().values()) if (d.token === token && d.user_id && !d.revoked_at) return d;
    return null;
  }

  return {
    serve(req, res, url) {
      if (url.pathname !== '/device/push') return false;
      if (req.method !== 'GET') return false;
      const token = url.searchParams.get('token');
      if (!deviceFor(token)) {
        res.writeHead(404, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify({ ok: false, data: null, error: { code: 'not_found', message: say`No such device` } }, texts.replacer(texts.languageOf(req))));
        return true;
      }
      res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-store', Connection: 'keep-alive' });
      res.write(': connected\n\n');
      const device = deviceFor(token);
      device.last_connected_at = new Date().toISOString();
      store.changed();
      let set = listeners.get(token);
      if (!set) listeners.set(token, (set = new Set()));
      set.add(res);
      const keepAlive = setInterval(() => res.write(': ping\n\n'), 25000);
      keepAlive.unref?.();
      req.on('close', () => {
        clearInterval(keepAlive);
        set.delete(res);
        if (!set.size) listeners.delete(token);
      });
      return true;
    },

    // Sends to every channel of the user's registered devices; each device
    // counts what was sent to it and what reached an open channel.
    // Its texts are written in the user's saved language.
    send(userId, message) {
      const language = texts.languageOfUser(store.collection('users').get(userId));
      const line = `event: push\ndata: ${JSON.stringify(texts.localize(message, language))}\n\n`;
      let sent = 0;
      let delivered = 0;
      const at = new Date().toISOString();
      for (const d of devices().values()) {
        if (d.user_id !== userId || d.revoked_at) continue;
        const open = listeners.get(d.token) || new Set();
        if (open.size) defer(() => { for (const res of listeners.get(d.token) || []) res.write(line); });
        d.pushes_sent = (d.pushes_sent || 0) + 1;
        d.last_push_at = at;
        sent += 1;
        if (open.size) {
          d.pushes_delivered = (d.pushes_delivered || 0) + 1;
          delivered += 1;
        }
      }
      if (sent) store.changed();
      return { sent, delivered };
    },

    // True while the token's device channel is open.
    isConnected(token) {
      return (listeners.get(token) || new Set()).size > 0;
    },

    // Closes the streams of a token that was unregistered.
    close(token) {
      defer(() => {
        for (const res of listeners.get(token) || []) res.end();
        listeners.delete(token);
      });
    },

    closeAll() {
      for (const set of listeners.values()) for (const res of set) res.end();
      listeners.clear();
    },
  };
}

module.exports = { createPush };
