// A Socket.IO server for the realtime client's conformance tests, on the real
// socket.io package. Started by the tests with one argument, a JSON object:
//   port          port on 127.0.0.1 (0: any free one)
//   pingInterval, pingTimeout   in ms
//   session       the accepted "nh_session" value (null: any non-empty one)
//   refuseUnknown refuse other sessions with a connect error instead of
//                 leaving them unauthenticated
//   tls           {key, cert}: PEM files, to serve over TLS
// It writes one JSON object per line on stdout (what happened) and reads one
// command per line on stdin; it exits when stdin closes.

"use strict";

const fs = require("fs");
const http = require("http");
const https = require("https");
const readline = require("readline");
const { Server } = require("socket.io");

const options = JSON.parse(process.argv[2] || "{}");
let acceptedSession = options.session ?? null;

function out(record) {
  process.stdout.write(JSON.stringify(record) + "\n");
}

function sessionOf(cookieHeader) {
  for (const part of (cookieHeader || "").split(";")) {
    const [name, ...rest] = part.trim().split("=");
    if (name === "nh_session") return rest.join("=");
  }
  return null;
}

function accepted(session) {
  if (!session) return false;
  return acceptedSession === null || session === acceptedSession;
}

const httpServer = options.tls
  ? https.createServer({ key: fs.readFileSync(options.tls.key), cert: fs.readFileSync(options.tls.cert) })
  : http.createServer();

const io = new Server(httpServer, {
  transports: ["websocket"],
  pingInterval: options.pingInterval ?? 25000,
  pingTimeout: options.pingTimeout ?? 20000,
  perMessageDeflate: true,
});

if (options.refuseUnknown) {
  io.use((socket, next) => {
    if (accepted(sessionOf(socket.handshake.headers.cookie))) next();
    else next(new Error("unauthorized"));
  });
}

io.on("connection", (socket) => {
  const headers = socket.handshake.headers;
  out({
    type: "connection",
    id: socket.id,
    url: socket.request.url,
    cookie: headers.cookie ?? null,
    extensions: headers["sec-websocket-extensions"] ?? null,
    host: headers.host ?? null,
  });
  socket.onAny((event, ...args) => {
    out({ type: "received", id: socket.id, event, args });
    if (event === "join_conversation") {
      socket.join("conversation:" + args[0].conversation_id);
      socket.emit("conversation_joined", { conversation_id: args[0].conversation_id });
    } else if (event === "join_community_post") {
      socket.join("post:" + args[0].post_id);
      socket.emit("community_post_joined", { post_id: args[0].post_id });
    } else if (event === "leave_conversation") {
      socket.leave("conversation:" + args[0].conversation_id);
    } else if (event === "leave_community_post") {
      socket.leave("post:" + args[0].post_id);
    }
  });
  socket.on("disconnect", (reason) => out({ type: "disconnect", id: socket.id, reason }));
  if (accepted(sessionOf(headers.cookie))) socket.emit("authenticated", { user_id: "u-1" });
});

const commands = {
  // Every connected socket gets `event` with `args`.
  emit: (c) => io.emit(c.event, ...(c.args || [])),
  // To the sockets in `room` only.
  emitToRoom: (c) => io.to(c.room).emit(c.event, ...(c.args || [])),
  // An event with a binary attachment.
  emitBinary: (c) => io.emit(c.event, { file: Buffer.from([1, 2, 3]) }, Buffer.from("raw")),
  // An event that asks for an acknowledgement.
  emitWithAck: (c) =>
    io.timeout(c.timeout ?? 300).emit(c.event, ...(c.args || []), (err, responses) =>
      out({ type: "ack", event: c.event, timedOut: !!err, responses })
    ),
  // A Socket.IO disconnect ("41").
  disconnect: () => io.disconnectSockets(false),
  // The connection closed under the sockets, with no disconnect packet.
  drop: () => {
    for (const socket of io.of("/").sockets.values()) socket.conn.close();
  },
  accept: (c) => {
    acceptedSession = c.session ?? null;
  },
  rooms: () => {
    for (const [id, socket] of io.of("/").sockets) out({ type: "rooms", id, rooms: [...socket.rooms].filter((r) => r !== id).sort() });
  },
};

readline.createInterface({ input: process.stdin }).on("line", (line) => {
  if (!line.trim()) return;
  const command = JSON.parse(line);
  commands[command.cmd](command);
  out({ type: "done", seq: command.seq });
});
process.stdin.on("end", () => process.exit(0));

httpServer.listen(options.port ?? 0, "127.0.0.1", () => {
  out({ type: "listening", port: httpServer.address().port });
});
