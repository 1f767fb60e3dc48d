'use strict';
// Push device registration; pushes reach a device through GET /device/push.
const { say } = require('../lib/texts');

module.exports = (ctx) => {
  const { s } = ctx;
  const devices = () => ctx.store.collection('push_devices');
  // The signed-in user's devices, most recently registered first.
  const mine = (user) => [...devices().values()].filter((d) => d.user_id === user.id && !d.revoked_at)
    .sort((a, b) => String(b.last_registered_at || b.created_at).localeCompare(String(a.last_registered_at || a.created_at)));
  const defaults = { chat_messages: true, offers: true, task_updates: true, payments: true, community: true, reminders: true, marketing: false };

  return [
    { method: 'POST', path: '/api/push/register', body: ctx.schema('RegisterPushTokenRequest'),
      handler: (req) => {
        const b = req.body;
        if (!b.token || b.token.length > 4096) throw ctx.fail(422, 'validation_error', say`token must be 1 to 4096 characters`);
        if (!['ios', 'android', 'web', 'desktop', 'linux'].includes(b.device_type)) throw ctx.fail(422, 'validation_error', say`device_type is not known`);
        let device = [...devices().values()].find((d) => d.token === b.token);
        if (device && device.user_id !== req.user.id) ctx.push.close(device.token);
        if (!device) device = { id: ctx.id('dev'), token: b.token, created_at: ctx.now() };
        // A device that signs in as someone else now belongs to them.
        Object.assign(device, { user_id: req.user.id, device_type: b.device_type, device_id: b.device_id || null, device_name: b.device_name || null, app_version: b.app_version || null, revoked_at: null, last_registered_at: ctx.now() });
        devices().set(device.id, device);
        ctx.store.changed();
        return { saved: true };
      } },
    { method: 'POST', path: '/api/push/unregister', body: s.obj({ token: s.str(4096) }, ['token']),
      handler: (req) => {
        const device = [...devices().values()].find((d) => d.token === req.body.token && d.user_id === req.user.id);
        if (device) {
          devices().delete(device.id);
          ctx.push.close(device.token);
          ctx.store.changed();
        }
        return { removed: Boolean(device) };
      } },
    { method: 'POST', path: '/api/push/test', body: s.obj({ title: s.str(200), body: s.str(1000) }),
      handler: (req) => {
        const { sent, delivered } = ctx.push.send(req.user.id, { title: req.body.title || 'Test', body: req.body.body || say`This is a test notification.`, action_url: null, badge: 0, data: { type: 'test' } });
        return { queued: sent > 0, saved: sent > 0, status: !sent ? 'no_devices' : delivered ? 'delivered' : 'queued', sent, delivered };
      } },
    { method: 'GET', path: '/api/push/settings', handler: (req) => ({ ...defaults, ...(req.user.push_settings || {}) }) },
    { method: 'PATCH', path: '/api/push/settings', body: { type: 'object', additionalProperties: { type: 'boolean' }, maxProperties: 100 },
      handler: (req) => {
        req.user.push_settings = { ...(req.user.push_settings || {}), ...req.body };
        ctx.store.changed();
        return { saved: true };
      } },
    { method: 'GET', path: '/api/push/list',
      handler: (req) => {
        const list = mine(req.user).map((d) => ({
          id: d.id, device_type: d.device_type, device_id: d.device_id || null, device_name: d.device_name, app_version: d.app_version,
          connected: ctx.push.isConnected(d.token), created_at: d.created_at, last_registered_at: d.last_registered_at || d.created_at,
          last_connected_at: d.last_connected_at || null, last_push_at: d.last_push_at || null,
          pushes_sent: d.pushes_sent || 0, pushes_delivered: d.pushes_delivered || 0,
        }));
        return { saved: true, status: list.length ? 'ok' : 'no_devices', count: list.length, devices: list };
      } },
    { method: 'GET', path: '/api/push/stats',
      handler: (req) => {
        const list = mine(req.user);
        const settings = { ...defaults, ...(req.user.push_settings || {}) };
        const sum = (field) => list.reduce((n, d) => n + (d[field] || 0), 0);
        const last = list.map((d) => d.last_push_at).filter(Boolean).sort().pop() || null;
        return {
          saved: true,
          status: list.length ? 'ok' : 'no_devices',
          device_count: list.length,
          connected_count: list.filter((d) => ctx.push.isConnected(d.token)).length,
          by_type: list.reduce((acc, d) => ({ ...acc, [d.device_type]: (acc[d.device_type] || 0) + 1 }), {}),
          pushes_sent: sum('pushes_sent'),
          pushes_delivered: sum('pushes_delivered'),
          last_push_at: last,
          enabled: Object.keys(settings).filter((k) => settings[k] === true).sort(),
          muted: Object.keys(settings).filter((k) => settings[k] === false).sort(),
        };
      } },
  ];
};
