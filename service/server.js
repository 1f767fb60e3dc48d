#!/usr/bin/env node
'use strict';
// The stand-in server for running and testing the app without the real one.
// node service/server.js [--port N] [--host 127.0.0.1] [--data DIR]
const { createApp } = require('./lib/app');

function parseArgs(argv) {
  const out = { port: 0, host: '127.0.0.1', data: null };
  for (let i = 0; i < argv.length; i += 1) {
    const arg = argv[i];
    const next = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value`);
      i += 1;
      return argv[i];
    };
    if (arg === '--port') out.port = Number(next());
    else if (arg === '--host') out.host = next();
    else if (arg === '--data') out.data = next();
    else throw new Error(`unknown argument ${arg}`);
  }
  if (!Number.isInteger(out.port) || out.port < 0 || out.port > 65535) throw new Error('--port must be 0…65535');
  return out;
}

async function main() {
  let args;
  try {
    args = parseArgs(process.argv.slice(2));
  } catch (e) {
    process.stderr.write(`${e.message}\nusage: node service/server.js [--port N] [--host 127.0.0.1] [--data DIR]\n`);
    process.exit(2);
  }
  let app;
  try {
    // TUNDO_SNAPSHOT_AFTER_BYTES: how large the journal grows before a new
    // snapshot (tests make it small).
    const snapshotAfterBytes = Number(process.env.TUNDO_SNAPSHOT_AFTER_BYTES) || undefined;
    app = createApp({ dataDir: args.data, snapshotAfterBytes });
  } catch (e) {
    if (e && e.code !== 'DATA_FOLDER_IN_USE') throw e;
    process.stderr.write(`${e.message}\n`);
    process.exit(1);
  }
  const url = await app.listen(args.port, args.host);
  process.stdout.write(`listening on ${url}\n`);
  let closing = false;
  const stop = async () => {
    if (closing) return;
    closing = true;
    try {
      await app.close();
    } finally {
      process.exit(0);
    }
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main().catch((e) => {
  process.stderr.write(`${e && e.stack ? e.stack : e}\n`);
  process.exit(1);
});
