'use strict';
// Push device registration; pushes reach a device through GET /device/push.

module.exports = (ctx) => {
  const { s } = ctx;
  const devices = () => ctx.store.collection('push_devices');
  const defaults = { chat_messages: true, offers: true, task_updates: true, payments: true, community: true, reminders: true, marketing: false };

  return [
    { method: 'POST', path: '/api/push/register', body: ctx.schema('RegisterPushTokenRequest'),
      handler: (req) => {
        const b = req.body;
        if (!b.token || b.token.length > 4096) throw ctx.fail(422, 'validation_error', 'token must be 1 to 4096 characters');
        if (!['ios', 'android', 'web', 'desktop', 'linux'].includes(b.device_type)) throw ctx.fail(422, 'validation_error', 'device_type is not known');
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
        const count = [...devices().values()].filter((d) => d.user_id === req.user.id && !d.revoked_at).length;
        ctx.push.send(req.user.id, { title: req.body.title || 'Test', body: req.body.body || 'This is a test notification.', action_url: null, badge: 0, data: { type: 'test' } });
        return { queued: count > 0, saved: count > 0 };
      } },
    { method: 'GET', path: '/api/push/settings', handler: (req) => ({ ...defaults, ...(req.user.push_settings || {}) }) },
    { method: 'PATCH', path: '/api/push/settings', body: { type: 'object', additionalProperties: { type: 'boolean' }, maxProperties: 100 },
      handler: (req) => {
        req.user.push_settings = { ...(req.user.push_settings || {}), ...req.body };
        ctx.store.changed();
        return { saved: true };
      } },
    { method: 'GET', path: '/api/push/list',
      handler: (req) => ({
        saved: true,
        devices: [...devices().values()].filter((d) => d.user_id === req.user.id && !d.revoked_at)
          .map((d) => ({ id: d.id, device_type: d.device_type, device_name: d.device_name, app_version: d.app_version, created_at: d.created_at })),
      }) },
    { method: 'GET', path: '/api/push/stats',
      handler: (req) => {
        const mine = [...devices().values()].filter((d) => d.user_id === req.user.id && !d.revoked_at);
        return { saved: true, device_count: mine.length, by_type: mine.reduce((acc, d) => ({ ...acc, [d.device_type]: (acc[d.device_type] || 0) + 1 }), {}) };
      } },
  ];
};
