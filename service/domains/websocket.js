'use strict';
// The realtime service's status: who is connected now. Others see a user as
// online only when that user shows it (privacy) and shares a neighbourhood or
// a friendship with them; blocking hides both ways.

module.exports = (ctx) => {
  const sockets = () => [...ctx.realtime.io.of('/').sockets.values()];
  const startedAt = new Date();

  // user id → the sockets open for that user
  function connected() {
    const byUser = new Map();
    for (const socket of sockets()) {
      const id = socket.data.userId;
      if (!id) continue;
      if (!byUser.has(id)) byUser.set(id, []);
      byUser.get(id).push(socket);
    }
    return byUser;
  }

  const showsOnline = (u) => {
    const p = u.privacy_settings || {};
    return p.show_online !== false && p.show_online_status !== false;
  };
  const neighbourhoods = (u) => new Set([u.active_neighborhood_id, u.home_neighborhood_id].filter(Boolean));
  const friends = (a, b) => [...ctx.store.collection('friendships').values()].some((f) => (f.user_ids || []).includes(a.id) && (f.user_ids || []).includes(b.id));
  const blocked = (a, b) => (a.blocked_user_ids || []).includes(b.id) || (b.blocked_user_ids || []).includes(a.id);

  function visibleTo(viewer, u) {
    if (!u || u.id === viewer.id || u.deleted_at || !showsOnline(u) || blocked(viewer, u)) return false;
    const mine = neighbourhoods(viewer);
    return [...neighbourhoods(u)].some((id) => mine.has(id)) || friends(viewer, u);
  }

  const since = (list) => list.map((s) => s.data.connectedAt || s.handshake.issued).sort((a, b) => a - b)[0];

  return [
    { method: 'GET', path: '/api/ws/online',
      handler: (req) => {
        const byUser = connected();
        const users = [...byUser.entries()]
          .map(([id, list]) => ({ user: ctx.user(id), list }))
          .filter(({ user }) => visibleTo(req.user, user))
          .map(({ user, list }) => ({ ...ctx.publicUser(user), online: true, online_since: new Date(since(list)).toISOString() }))
          .sort((a, b) => String(a.display_name || '').localeCompare(String(b.display_name || '')));
        return { saved: true, status: 'ok', count: users.length, users };
      } },
    { method: 'GET', path: '/api/ws/status',
      handler: (req) => {
        const byUser = connected();
        const mine = byUser.get(req.user.id) || [];
        const rooms = new Set();
        for (const socket of mine) for (const room of socket.rooms) if (room !== socket.id && !room.startsWith('user:')) rooms.add(room);
        return {
          saved: true,
          status: 'ok',
          connected: mine.length > 0,
          connections: mine.length,
          rooms: [...rooms].sort(),
          transports: [...new Set(mine.map((s) => s.conn.transport.name))].sort(),
          online_users: [...byUser.keys()].filter((id) => id === req.user.id || visibleTo(req.user, ctx.user(id))).length,
          started_at: startedAt.toISOString(),
          uptime_seconds: Math.round((Date.now() - startedAt.getTime()) / 1000),
        };
      } },
  ];
};
