'use strict';
// The realtime service's status: who is connected.

module.exports = (ctx) => {
  const onlineIds = () => {
    const ids = new Set();
    for (const socket of ctx.realtime.io.of('/').sockets.values()) if (socket.data.userId) ids.add(socket.data.userId);
    return ids;
  };
  return [
    { method: 'GET', path: '/api/ws/online',
      handler: (req) => {
        // Only people who share a neighbourhood with the caller, and who show they are online.
        const mine = req.user.active_neighborhood_id;
        const users = [...onlineIds()].map((id) => ctx.user(id)).filter((u) => u && u.id !== req.user.id && u.active_neighborhood_id === mine && u.privacy_settings?.show_online !== false);
        return { saved: true, count: users.length, users: users.map((u) => ({ id: u.id, display_name: u.display_name })) };
      } },
    { method: 'GET', path: '/api/ws/status',
      handler: (req) => ({ saved: true, status: 'ok', connected: onlineIds().has(req.user.id), connections: ctx.realtime.io.of('/').sockets.size }) },
  ];
};
