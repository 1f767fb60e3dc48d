#!/usr/bin/env node
'use strict';
// The stand-in server under load, at two data sizes side by side: the sample
// data, and the sample data with many more records. Each run starts the
// server in a data folder of its own, signs in `--clients` people (sessions
// written into the folder beforehand) and lets them all send at once, first
// one message each (the cold start), then for `--seconds` a mix of seven reads
// to three writes (chat messages, which cost the same whatever the data's
// size). It prints requests per second, the latencies (p50, p99, the slowest),
// the server's memory, and what a write appends to the journal: a write's
// cost should be the same at both sizes.
//
//   node bench/ServiceLoadBench.js [--clients 200] [--seconds 10] [--records 60000] [--service DIR]
//
// --service runs another checkout's stand-in (its service/ folder), to set
// an earlier build's figures beside these.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const http = require('node:http');
const crypto = require('node:crypto');
const { spawn } = require('node:child_process');

let SERVICE = path.join(__dirname, '..', 'service');

function options() {
  const out = { clients: 200, seconds: 10, records: 60000, service: SERVICE };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in out)) throw new Error(`unknown option ${argv[i]}`);
    out[key] = key === 'service' ? path.resolve(argv[i + 1]) : Number(argv[i + 1]);
  }
  return out;
}

// The sample data, with a person, a session and a conversation for each
// client, and `extra` records of bulk (tasks, messages, notifications).
function dataFolder(clients, extra) {
  const state = {};
  const sampleDir = path.join(SERVICE, 'sample');
  for (const name of fs.readdirSync(sampleDir).filter((n) => n.endsWith('.json')).sort()) {
    for (const [collection, records] of Object.entries(JSON.parse(fs.readFileSync(path.join(sampleDir, name), 'utf8')))) {
      state[collection] = [...(state[collection] || []), ...(Array.isArray(records) ? records : Object.values(records))];
    }
  }
  const helper = state.users.find((u) => u.id === 'u_helper');
  const now = new Date().toISOString();
  const tokens = [];
  for (let i = 0; i < clients; i += 1) {
    const id = `u_bench_${i}`;
    const token = crypto.randomBytes(24).toString('base64url');
    tokens.push({ token, conversation: `conv_bench_${i}` });
    state.users.push({ ...helper, id, user_id: id, email: `bench${i}@tundo.test`, username: `bench${i}`, display_name: `Bench ${i}`, push_tokens: [] });
    state.sessions = [...(state.sessions || []), { id: `sess_bench_${i}`, user_id: id, token_hash: crypto.createHash('sha256').update(token).digest('hex'), created_at: now, last_active_at: now, user_agent: 'bench', ip_address: '127.0.0.1', device_name: null }];
    state.conversations.push({ id: `conv_bench_${i}`, participants: [id, 'u_poster'], created_at: now, last_message_at: now, last_read: {} });
  }
  const task = state.tasks[0];
  const text = 'Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore. '.repeat(3);
  for (let i = 0; i < extra; i += 1) {
    const kind = i % 3;
    if (kind === 0) state.tasks.push({ ...task, id: `task_bulk_${i}`, title: `Bulk task ${i}`, description: text, created_at: now });
    else if (kind === 1) state.messages.push({ id: `msg_bulk_${i}`, conversation_id: 'conv_bulk', from_user_id: 'u_poster', text, type: 'text', attachments: [], created_at: now, is_removed: false });
    else state.notifications.push({ id: `ntf_bulk_${i}`, user_id: 'u_mod', type: 'general', title: `Note ${i}`, body: text, message: text, action_url: null, data: {}, read: true, archived: false, created_at: now });
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tundo-load-'));
  const json = JSON.stringify(state);
  fs.writeFileSync(path.join(dir, 'state.json'), json);
  const records = Object.values(state).reduce((n, list) => n + list.length, 0);
  return { dir, tokens, stateBytes: json.length, records };
}

function launch(dir) {
  const child = spawn(process.execPath, [path.join(SERVICE, 'server.js'), '--port', '0', '--data', dir], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (c) => {
      out += c;
      const m = /listening on (\S+)/.exec(out);
      if (m) resolve({ child, base: m[1] });
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

function memoryOf(pid) {
  try {
    const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
    return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) * 1024;
  } catch {
    return 0;
  }
}

const journalBytes = (dir) => fs.readdirSync(dir).filter((n) => /^journal-\d+\.log$/.test(n)).reduce((sum, n) => sum + fs.statSync(path.join(dir, n)).size, 0);

function request(agent, base, method, route, cookie, body) {
  const text = body ? JSON.stringify(body) : undefined;
  const started = process.hrtime.bigint();
  return new Promise((resolve) => {
    const req = http.request(new URL(route, base), { method, agent, headers: { cookie, ...(text ? { 'content-type': 'application/json', 'content-length': Buffer.byteLength(text) } : {}) } }, (res) => {
      res.resume();
      res.on('end', () => resolve({ status: res.statusCode, ms: Number(process.hrtime.bigint() - started) / 1e6 }));
    });
    req.on('error', () => resolve({ status: 0, ms: Number(process.hrtime.bigint() - started) / 1e6 }));
    req.end(text);
  });
}

const percentile = (values, p) => {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

async function run(label, { clients, seconds, extra }) {
  const { dir, tokens, stateBytes, records } = dataFolder(clients, extra);
  const { child, base } = await launch(dir);
  let peak = memoryOf(child.pid);
  const sampler = setInterval(() => { peak = Math.max(peak, memoryOf(child.pid)); }, 100);
  const agent = new http.Agent({ keepAlive: true, maxSockets: clients });
  const send = (client, write) => (write
    ? request(agent, base, 'POST', `/api/chat/conversations/${client.conversation}/messages`, `nh_session=${client.token}`, { text: 'Are you free on Saturday morning?' })
    : request(agent, base, 'GET', '/api/auth/me', `nh_session=${client.token}`));
  try {
    // Everyone at once, as after a restart.
    const cold = await Promise.all(tokens.map((client) => send(client, true)));
    const journalBefore = journalBytes(dir);
    const reads = [];
    const writes = [];
    let failed = cold.filter((r) => r.status !== 200).length;
    const end = Date.now() + seconds * 1000;
    const started = process.hrtime.bigint();
    await Promise.all(tokens.map(async (client, i) => {
      for (let n = i; Date.now() < end; n += 1) {
        const write = n % 10 < 3;
        const answer = await send(client, write);
        if (answer.status !== 200) failed += 1;
        (write ? writes : reads).push(answer.ms);
      }
    }));
    const elapsed = Number(process.hrtime.bigint() - started) / 1e9;
    const appended = journalBytes(dir) - journalBefore;
    const all = [...reads, ...writes];
    return {
      label, records,
      stateMB: stateBytes / 1e6, clients, perSecond: all.length / elapsed, failed,
      coldP99: percentile(cold.map((r) => r.ms), 99), coldMax: Math.max(...cold.map((r) => r.ms)),
      p50: percentile(all, 50), p99: percentile(all, 99),
      writeP50: percentile(writes, 50), writeP99: percentile(writes, 99), readP99: percentile(reads, 99),
      // Snapshots taken meanwhile reset the journal: then it says nothing.
      bytesPerWrite: appended > 0 ? appended / writes.length : NaN,
      peakMB: peak / 1e6,
    };
  } finally {
    clearInterval(sampler);
    agent.destroy();
    child.kill('SIGKILL');
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function main() {
  const o = options();
  SERVICE = o.service;
  const results = [];
  results.push(await run('sample data', { clients: o.clients, seconds: o.seconds, extra: 0 }));
  results.push(await run(`+${o.records} records`, { clients: o.clients, seconds: o.seconds, extra: o.records }));
  const rows = [
    ['records', (r) => String(r.records)],
    ['state (MB)', (r) => r.stateMB.toFixed(1)],
    ['clients', (r) => String(r.clients)],
    ['requests/s', (r) => r.perSecond.toFixed(0)],
    ['failed', (r) => String(r.failed)],
    ['cold start p99 / max (ms)', (r) => `${r.coldP99.toFixed(0)} / ${r.coldMax.toFixed(0)}`],
    ['all p50 / p99 (ms)', (r) => `${r.p50.toFixed(1)} / ${r.p99.toFixed(1)}`],
    ['reads p99 (ms)', (r) => r.readP99.toFixed(1)],
    ['writes p50 / p99 (ms)', (r) => `${r.writeP50.toFixed(1)} / ${r.writeP99.toFixed(1)}`],
    ['journal bytes per write', (r) => (Number.isNaN(r.bytesPerWrite) ? '-' : r.bytesPerWrite.toFixed(0))],
    ['server memory peak (MB)', (r) => r.peakMB.toFixed(0)],
  ];
  const width = Math.max(...rows.map(([name]) => name.length));
  process.stdout.write(`${''.padEnd(width)}  ${results.map((r) => r.label.padStart(18)).join('  ')}\n`);
  for (const [name, value] of rows) process.stdout.write(`${name.padEnd(width)}  ${results.map((r) => value(r).padStart(18)).join('  ')}\n`);
  process.stdout.write(`load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} on ${os.cpus().length} cores\n`);
}

main().catch((e) => {
  process.stderr.write(`${e.stack || e}\n`);
  process.exit(1);
});
