'use strict';
// The signed-in user's notifications and their preferences.
const { say } = require('../lib/texts');

module.exports = (ctx) => {
  const { s } = ctx;
  const mine = (req) => [...ctx.store.collection('notifications').values()].filter((n) => n.user_id === req.user.id);
  const summary = (n) => ({ id: n.id, type: n.type || null, title: n.title || null, message: n.message ?? n.body ?? null, action_url: n.action_url || null, read: Boolean(n.read), archived: Boolean(n.archived), created_at: n.created_at, data: n.data || {} });
  const unread = (req) => mine(req).filter((n) => !n.read && !n.archived).length;

  function own(req) {
    const n = ctx.find('notifications', req.params.notificationId, say`Notification`);
    ctx.requireOwner(req, n);
    return n;
  }

  return [
    { method: 'GET', path: '/api/notifications', query: s.obj({ unread_only: s.bool(), limit: s.int() }),
      handler: (req) => {
        const list = mine(req).filter((n) => !n.archived && (!req.query.unread_only || !n.read))
          .sort((a, b) => String(b.created_at).localeCompare(String(a.created_at)));
        const limit = Number(req.query.limit) > 0 ? Math.min(200, Number(req.query.limit)) : 20;
        return { notifications: list.slice(0, limit).map(summary), total: list.length };
      } },
    { method: 'GET', path: '/api/notifications/unread-count', handler: (req) => ({ unread_count: unread(req) }) },
    { method: 'POST', path: '/api/notifications/mark-read',
      handler: (req) => {
        let n = 0;
        for (const note of mine(req)) if (!note.read) { note.read = true; note.read_at = ctx.now(); n += 1; }
        ctx.store.changed();
        ctx.emitToUser(req.user.id, 'notification', { type: 'notifications_read', unread_count: 0 });
        return { saved: true, changed: n > 0 };
      } },
    { method: 'DELETE', path: '/api/notifications/cleanup',
      handler: (req) => {
        const cutoff = Date.now() - 30 * 24 * 3600 * 1000;
        let n = 0;
        for (const note of mine(req)) {
          if (note.archived || (note.read && Date.parse(note.created_at) < cutoff)) { ctx.store.collection('notifications').delete(note.id); n += 1; }
        }
        ctx.store.changed();
        return { deleted: n > 0, removed: n > 0 };
      } },
    { method: 'GET', path: '/api/notifications/preferences',
      handler: (req) => ({ saved: true, ...(req.user.notification_preferences || {}) }) },
    { method: 'PATCH', path: '/api/notifications/preferences', body: { type: 'object', additionalProperties: { type: 'boolean' }, maxProperties: 100 },
      handler: (req) => {
        req.user.notification_preferences = { ...(req.user.notification_preferences || {}), ...req.body };
        ctx.store.changed();
        return { saved: true };
      } },
    { method: 'POST', path: '/api/notifications/:notificationId/read',
      handler: (req) => {
        const n = own(req);
        const was = n.read;
        n.read = true;
        n.read_at = n.read_at || ctx.now();
        ctx.store.changed();
        return { saved: true, changed: !was };
      } },
    { method: 'POST', path: '/api/notifications/:notificationId/archive',
      handler: (req) => {
        const n = own(req);
        n.archived = true;
        n.read = true;
        ctx.store.changed();
        return { saved: true, changed: true };
      } },
  ];
};
