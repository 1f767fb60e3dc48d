'use strict';
// Socket.IO at the same address: the handshake is signed in by the session
// cookie; each socket sits in its user's room and the rooms it joins.
const { Server } = require('socket.io');
const { parseCookies, COOKIE_NAME } = require('./http');
const texts = require('./texts');

// What is told of a change goes out through `defer`, once the change is on
// disk.
function createRealtime(httpServer, { sessions, log, defer = (fn) => fn() }) {
  const io = new Server(httpServer, { serveClient: false, cors: { origin: false } });
  const guards = new Map(); // room kind → (user, id) => boolean
  const handlers = new Map(); // client event → (socket, user, payload)

  io.use((socket, next) => {
    const cookies = parseCookies(socket.handshake.headers.cookie);
    const auth = sessions.resolve(cookies[COOKIE_NAME]);
    if (!auth) {
      next(new Error('unauthorized'));
      return;
    }
    socket.data.userId = auth.user.id;
    socket.data.sessionId = auth.session.id;
    next();
  });

  function currentUser(socket) {
    const auth = sessions.byId(socket.data.sessionId);
    return auth ? auth.user : null;
  }

  function roomKinds(kind, event, key) {
    return async (socket, payload) => {
      const user = currentUser(socket);
      if (!user) return socket.disconnect(true);
      const id = payload && typeof payload === 'object' ? payload[key] : null;
      if (typeof id !== 'string' || !id || id.length > 200) return;
      const room = `${kind}:${id}`;
      if (event === 'leave') {
        socket.leave(room);
        return;
      }
      const guard = guards.get(kind);
      if (guard && !(await guard(user, id))) return;
      socket.join(room);
      if (kind === 'conversation') socket.emit('conversation_joined', { conversation_id: id });
    };
  }

  function neighborhoodRoom(socket, user) {
    for (const room of socket.rooms) if (room.startsWith('neighborhood:')) socket.leave(room);
    const id = user && (user.active_neighborhood_id || user.home_neighborhood_id);
    if (id) socket.join(`neighborhood:${id}`);
  }

  io.on('connection', (socket) => {
    const user = currentUser(socket);
    if (!user) {
      socket.disconnect(true);
      return;
    }
    socket.join(`user:${user.id}`);
    neighborhoodRoom(socket, user);
    const safe = (fn) => async (payload) => {
      try {
        await fn(socket, payload);
      } catch (e) {
        log(`realtime handler failed: ${e && e.stack ? e.stack : e}`);
      }
    };
    socket.on('join_conversation', safe(roomKinds('conversation', 'join', 'conversation_id')));
    socket.on('leave_conversation', safe(roomKinds('conversation', 'leave', 'conversation_id')));
    socket.on('join_community_post', safe(roomKinds('community_post', 'join', 'post_id')));
    socket.on('leave_community_post', safe(roomKinds('community_post', 'leave', 'post_id')));
    socket.on('switch_neighborhood', safe(async (s) => neighborhoodRoom(s, currentUser(s))));
    socket.on('typing', safe(async (s, payload) => {
      const u = currentUser(s);
      const id = payload && typeof payload === 'object' ? payload.conversation_id : null;
      if (!u || typeof id !== 'string' || !s.rooms.has(`conversation:${id}`)) return;
      s.to(`conversation:${id}`).emit('typing', { conversation_id: id, user_id: u.id, typing: payload.typing === true });
    }));
    for (const [event, fn] of handlers) socket.on(event, safe(async (s, payload) => fn(s, currentUser(s), payload)));
    socket.emit('authenticated', { user_id: user.id });
  });

  return {
    io,
    // Who may join "<kind>:<id>": a domain registers the check for its rooms.
    guard(kind, fn) {
      guards.set(kind, fn);
    },
    on(event, fn) {
      handlers.set(event, fn);
    },
    // The caller writes the texts in the user's saved language.
    emitToUser(userId, event, payload) {
      defer(() => io.to(`user:${userId}`).emit(event, payload));
    },
    // Texts in a room's event are written in each member's saved language.
    emitToRoom(room, event, payload) {
      defer(() => {
        const members = io.of('/').adapter.rooms.get(room);
        if (!members) return;
        const shown = new Map();
        for (const id of members) {
          const socket = io.of('/').sockets.get(id);
          if (!socket) continue;
          const language = texts.languageOfUser(currentUser(socket));
          if (!shown.has(language)) shown.set(language, texts.localize(payload, language));
          socket.emit(event, shown.get(language));
        }
      });
    },
    // Ends the realtime connections of a session that was ended.
    dropSession(sessionId) {
      defer(() => {
        for (const socket of io.of('/').sockets.values()) if (socket.data.sessionId === sessionId) socket.disconnect(true);
      });
    },
    dropUser(userId) {
      defer(() => {
        for (const socket of io.of('/').sockets.values()) if (socket.data.userId === userId) socket.disconnect(true);
      });
    },
    refreshNeighborhood(userId) {
      defer(() => {
        for (const socket of io.of('/').sockets.values()) if (socket.data.userId === userId) neighborhoodRoom(socket, currentUser(socket));
      });
    },
  };
}

module.exports = { createRealtime };
