'use strict';
// The shared state: named collections of records keyed by id, loaded from the
// sample files or a data folder.
//
// Each request runs as a transaction. What it changes is applied at once (so
// it reads its own writes) and gathered, with the records as they were, into
// the open batch; the requests of one turn of the event loop share a batch,
// which is appended to the folder's journal and flushed to the disk as one
// line (journal.js). A request that writes is answered only once its batch is
// on disk, and what it tells others (realtime events, pushes) goes out only
// then. When the disk refuses a batch (full, read-only), the batch and
// everything changed since are put back as they were, every request that
// changed something meanwhile is answered 503 and none of it is told to
// anyone. A snapshot of the whole state is written once the journal has grown
// as large as the state, in pieces between which the server goes on
// answering, so a write costs what it changed, not the size of the data.
//
// A lock file keeps a second server off the folder.
const fs = require('node:fs');
const path = require('node:path');
const { AsyncLocalStorage } = require('node:async_hooks');
const { ApiFailure } = require('./envelope');
const { say } = require('./texts');
const { Tracker, Collection, copyData } = require('./tracking');
const journal = require('./journal');

const LOCK_NAME = 'server.lock';
const BACKGROUND_MS = 100;
const MIN_SNAPSHOT_JOURNAL_BYTES = 4 * 1024 * 1024;
const ABSENT = Symbol('absent');
// How soon a disk that refused a snapshot is tried again.
const RETRY_MS = 1000;

// The start time of a running process (clock ticks since boot), from
// /proc, or null where there is none: it tells a live holder of the lock
// from another process that was given its id later.
function startTimeOf(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19] || null;
  } catch {
    return null;
  }
}

function holderIsAlive(holder) {
  if (!Number.isInteger(holder.pid) || holder.pid <= 0) return false;
  if (fs.existsSync('/proc/self/stat')) return startTimeOf(holder.pid) !== null && startTimeOf(holder.pid) === holder.started;
  try {
    process.kill(holder.pid, 0);
    return true;
  } catch (e) {
    return e.code === 'EPERM';
  }
}

class DataFolderInUse extends Error {
  constructor(dataDir, pid) {
    super(`Another server (process ${pid}) is using the data folder ${dataDir}; stop it before starting this one.`);
    this.code = 'DATA_FOLDER_IN_USE';
  }
}

// A change the disk would not take: nothing of it was kept.
class StorageUnavailable extends ApiFailure {
  constructor() {
    super(503, 'storage_unavailable', say`The server could not save this change. Nothing was changed; try again in a moment.`);
  }
}

// Takes the folder's lock for this process, or throws DataFolderInUse. A lock
// whose holder is gone (killed) is taken over. A folder that cannot be
// written cannot be changed by anyone: it is used without a lock.
function lockFolder(dataDir) {
  const file = path.join(dataDir, LOCK_NAME);
  const me = { pid: process.pid, started: startTimeOf(process.pid) };
  for (let attempt = 0; attempt < 3; attempt += 1) {
    try {
      const fd = fs.openSync(file, 'wx', 0o600);
      try {
        fs.writeSync(fd, JSON.stringify(me));
      } finally {
        fs.closeSync(fd);
      }
      return file;
    } catch (e) {
      if (e.code === 'EROFS' || e.code === 'EACCES') return null;
      if (e.code !== 'EEXIST') throw e;
    }
    let holder = {};
    try {
      holder = JSON.parse(fs.readFileSync(file, 'utf8'));
    } catch {
      // unreadable: left half-written by a holder that is gone
    }
    if (holderIsAlive(holder)) throw new DataFolderInUse(dataDir, holder.pid);
    fs.rmSync(file, { force: true });
  }
  throw new DataFolderInUse(dataDir, '?');
}

function newBatch() {
  let resolve;
  let reject;
  const done = new Promise((res, rej) => {
    resolve = res;
    reject = rej;
  });
  done.catch(() => {});
  return { dirty: new Map(), before: new Map(), effects: [], undo: [], changes: 0, done, resolve, reject };
}

class Store {
  // `snapshotAfterBytes`: the journal's size at which a new snapshot is
  // begun (by default as large as the last snapshot, and at least 4 MB).
  constructor({ dataDir = null, sampleDir = null, log = () => {}, snapshotAfterBytes = null } = {}) {
    this.tracker = new Tracker((name, id) => this.touch(name, id));
    this.collections = new Map();
    this.dataDir = dataDir;
    this.log = log;
    this.lockFile = null;
    this.transactions = new AsyncLocalStorage();
    this.open = newBatch();
    this.inFlight = null; // the batch being written
    this.generation = 0; // moves on at every rollback
    this.seq = 0; // the last batch number given out
    this.timer = null;
    this.immediate = null;
    this.flushing = null;
    this.fromSample = false;
    this.journal = null;
    this.journalBroken = false;
    this.retryAt = 0;
    this.lastFailure = null;
    this.snapshotBytes = 0;
    this.snapshotAfterBytes = snapshotAfterBytes;
    this.snapshotting = null;
    this.injectedFailure = null;
    this.closed = false;
    if (dataDir) {
      fs.mkdirSync(dataDir, { recursive: true, mode: 0o700 });
      this.lockFile = lockFolder(dataDir);
    }
    try {
      if (dataDir) this.loadFolder(sampleDir);
      else if (sampleDir) this.loadSample(sampleDir);
    } catch (e) {
      this.unlock();
      throw e;
    }
    // store.tasks is store.collection('tasks').
    return new Proxy(this, {
      get: (target, prop, receiver) =>
        typeof prop === 'string' && !(prop in target) ? target.collection(prop) : Reflect.get(target, prop, receiver),
    });
  }

  loadSample(sampleDir) {
    for (const name of fs.readdirSync(sampleDir).filter((n) => n.endsWith('.json')).sort()) {
      this.loadObject(JSON.parse(fs.readFileSync(path.join(sampleDir, name), 'utf8')));
    }
    this.fromSample = true;
  }

  loadFolder(sampleDir) {
    journal.removeLeftovers(this.dataDir, this.log);
    const found = journal.load(this.dataDir, this.log);
    if (found.snapshot || found.batches.length) {
      if (found.snapshot) this.loadObject(found.snapshot);
      for (const batch of found.batches) {
        for (const [name, id, record] of batch.changes || []) {
          const raw = this.collection(name).raw;
          if (record === undefined) raw.delete(id);
          else raw.set(id, record);
        }
      }
      this.fromSample = false;
    } else if (sampleDir) {
      this.loadSample(sampleDir);
    }
    this.seq = found.lastSeq;
    // Starts from one snapshot and an empty journal; a folder that cannot be
    // written now is served as it is, and written once it can be.
    try {
      this.writeSnapshotNow();
    } catch (e) {
      this.journalBroken = true;
      this.log(`the data folder cannot be written (${e.code || e.message}); changes are refused until it can`);
    }
  }

  // { collectionName: [record, …] } or { collectionName: { id: record } }
  loadObject(obj) {
    for (const [name, records] of Object.entries(obj)) {
      const raw = this.collection(name).raw;
      const list = Array.isArray(records) ? records : Object.values(records);
      for (const record of list) {
        if (record && record.id !== undefined) raw.set(String(record.id), record);
      }
    }
  }

  collection(name) {
    let c = this.collections.get(name);
    if (!c) {
      c = new Collection(name, this.tracker);
      this.collections.set(name, c);
    }
    return c;
  }

  // A copy of a record (or any value holding records) to change apart from it.
  copy(value) {
    const found = value && typeof value === 'object' ? this.tracker.info.get(value) : null;
    return copyData(found ? found.target : value);
  }

  toObject() {
    const out = {};
    for (const [name, c] of this.collections) out[name] = [...c.raw.values()];
    return out;
  }

  // ---- transactions ----------------------------------------------------------

  // Runs `fn` as one request: `write` for a request that may change the
  // state and is answered once that is on disk, `read` for one whose changes
  // on the way (a session's last use, a status that moved on with the clock)
  // are written in the background.
  run(kind, fn) {
    const tx = { kind, generation: this.generation, keys: new Map(), effects: [], wrote: false, finished: false };
    return this.transactions.run(tx, fn);
  }

  current() {
    const tx = this.transactions.getStore();
    return tx && !tx.finished ? tx : null;
  }

  // Called before a record changes.
  touch(name, id) {
    const tx = this.current();
    if (tx) {
      // A request that was under way when the state was put back must not
      // build on what it read before.
      if (tx.kind === 'write' && tx.generation !== this.generation) throw new StorageUnavailable();
      tx.wrote = true;
      tx.keys.set(`${name}\u0000${id}`, [name, id]);
    }
    this.mark(name, id);
  }

  mark(name, id) {
    const batch = this.open;
    let ids = batch.dirty.get(name);
    if (!ids) {
      ids = new Set();
      batch.dirty.set(name, ids);
    }
    if (!ids.has(id)) {
      ids.add(id);
      const raw = this.collection(name).raw;
      let before = batch.before.get(name);
      if (!before) {
        before = new Map();
        batch.before.set(name, before);
      }
      before.set(id, raw.has(id) ? copyData(raw.get(id)) : ABSENT);
      batch.changes += 1;
    }
    this.schedule(BACKGROUND_MS);
  }

  // What a domain says it changed is known already; kept for the callers.
  changed() {}

  // Runs `fn` once what was changed so far is on disk: at the end of the
  // current request, else with the open batch; never when that is put back.
  effect(fn) {
    const tx = this.current();
    if (tx) {
      tx.effects.push(fn);
      return;
    }
    if (this.open.changes) this.open.effects.push(fn);
    else if (this.inFlight) this.inFlight.effects.push(fn);
    else fn();
  }

  // Undoes something done outside the state (a file stored) when the
  // change it belongs to is put back.
  onUndo(fn) {
    this.open.undo.push(fn);
  }

  // Resolves once the current request's changes are on disk, then sends what
  // it told others; throws StorageUnavailable when they could not be kept.
  // Outside a request: once everything changed so far is on disk.
  async commit() {
    const tx = this.current();
    if (!tx) {
      await this.settle();
      return;
    }
    tx.finished = true;
    const effects = tx.effects;
    tx.effects = [];
    const run = () => this.transactions.exit(() => effects.forEach((fn) => this.runEffect(fn)));
    if (tx.kind !== 'write') {
      if (tx.wrote && (this.open.changes || this.inFlight)) (this.open.changes ? this.open : this.inFlight).effects.push(...effects);
      else run();
      return;
    }
    if (tx.generation !== this.generation) throw new StorageUnavailable();
    if (tx.wrote) {
      // Written as they are now, whatever was done to them since they were
      // first changed (a record kept by reference and changed later).
      for (const [name, id] of tx.keys.values()) this.mark(name, id);
      const batch = this.open;
      this.schedule(0);
      try {
        await batch.done;
      } catch {
        throw new StorageUnavailable();
      }
      if (tx.generation !== this.generation) throw new StorageUnavailable();
    }
    run();
  }

  runEffect(fn) {
    try {
      fn();
    } catch (e) {
      this.log(`telling of a change failed: ${e && e.stack ? e.stack : e}`);
    }
  }

  // ---- writing ---------------------------------------------------------------

  schedule(ms) {
    if (this.closed) return;
    if (ms === 0) {
      if (this.immediate) return;
      if (this.timer) {
        clearTimeout(this.timer);
        this.timer = null;
      }
      this.immediate = this.transactions.exit(() => setImmediate(() => {
        this.immediate = null;
        this.drain();
      }));
      return;
    }
    if (this.timer || this.immediate) return;
    this.timer = this.transactions.exit(() => setTimeout(() => {
      this.timer = null;
      this.drain();
    }, ms));
    this.timer.unref?.();
  }

  // Writes batch after batch until nothing is left; one write at a time.
  drain() {
    if (this.flushing) return this.flushing;
    this.flushing = (async () => {
      while (this.open.changes) {
        const batch = this.open;
        this.open = newBatch();
        this.inFlight = batch;
        this.seq += 1;
        batch.seq = this.seq;
        try {
          await this.persist(batch);
        } catch (e) {
          this.log(`a change could not be written (${e.code || e.message}); it was put back`);
          this.rollback(batch);
          continue;
        } finally {
          this.inFlight = null;
        }
        batch.resolve();
        this.transactions.exit(() => batch.effects.forEach((fn) => this.runEffect(fn)));
        this.maybeSnapshot();
      }
    })().finally(() => {
      this.flushing = null;
      // Changes made after the loop's last look.
      if (this.open.changes) this.drain();
    });
    return this.flushing;
  }

  async persist(batch) {
    if (this.injectedFailure) {
      const e = new Error(`injected ${this.injectedFailure}`);
      e.code = this.injectedFailure;
      throw e;
    }
    if (!this.dataDir) return;
    if (this.journalBroken || !this.journal) {
      // After a failed append the journal's end is unknown: everything goes
      // into a new snapshot, written before anything else can change. While
      // the disk keeps refusing, it is tried again at most once a second.
      if (Date.now() < this.retryAt) throw this.lastFailure;
      try {
        this.writeSnapshotNow(batch.seq);
      } catch (e) {
        this.retryAt = Date.now() + RETRY_MS;
        this.lastFailure = e;
        throw e;
      }
      return;
    }
    const changes = [];
    for (const [name, ids] of batch.dirty) {
      const raw = this.collection(name).raw;
      for (const id of ids) changes.push(raw.has(id) ? [name, id, raw.get(id)] : [name, id]);
    }
    try {
      await this.journal.append(`${JSON.stringify({ seq: batch.seq, changes })}\n`);
    } catch (e) {
      this.journalBroken = true;
      this.journal.closeSync();
      this.journal = null;
      throw e;
    }
  }

  // The batch and everything changed since, put back as it was; the
  // requests that changed any of it are refused.
  rollback(batch) {
    const later = this.open;
    this.open = newBatch();
    this.generation += 1;
    for (const b of [later, batch]) {
      for (const [name, before] of b.before) {
        const raw = this.collection(name).raw;
        for (const [id, image] of before) {
          if (image === ABSENT) {
            raw.delete(id);
            continue;
          }
          const current = raw.get(id);
          // The same object, so that whoever holds it sees it put back.
          const plain = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
          if (plain(current) && plain(image)) {
            for (const key of Object.keys(current)) delete current[key];
            Object.assign(current, image);
          } else {
            raw.set(id, image);
          }
        }
      }
      for (const fn of b.undo.reverse()) this.runEffect(fn);
      b.reject(new StorageUnavailable());
    }
  }

  // The whole state as one new snapshot, with nothing else in between;
  // journals before it are removed and a new one begun.
  writeSnapshotNow(seq = this.seq, { begin = true } = {}) {
    this.snapshotBytes = journal.writeSnapshotSync(this.dataDir, seq, this.rawCollections());
    if (this.journal) this.journal.closeSync();
    this.journal = null;
    journal.removeJournals(this.dataDir);
    if (begin) this.journal = new journal.JournalFile(this.dataDir, seq + 1);
    this.journalBroken = false;
  }

  rawCollections() {
    return new Map([...this.collections].map(([name, c]) => [name, c.raw]));
  }

  // Once the journal holds as much as the state, a new snapshot is written
  // in pieces while requests go on; the journal lines after its start stay.
  maybeSnapshot() {
    if (!this.dataDir || this.snapshotting || this.closed || !this.journal || this.journalBroken) return;
    if (this.journal.bytes < (this.snapshotAfterBytes || Math.max(MIN_SNAPSHOT_JOURNAL_BYTES, this.snapshotBytes))) return;
    const seq = this.seq;
    const generation = this.generation;
    const closing = this.journal;
    // Every batch from here on goes to a new journal (no write is under way:
    // this runs between two).
    this.journal = new journal.JournalFile(this.dataDir, seq + 1);
    this.snapshotting = (async () => {
      try {
        // Kept only if everything it holds is on disk, none of it put back.
        const keepGoing = async () => {
          await this.settle();
          return this.generation === generation && !this.closed;
        };
        const bytes = await journal.writeSnapshotInPieces(this.dataDir, seq, this.rawCollections(), keepGoing);
        if (bytes !== null) {
          this.snapshotBytes = bytes;
          closing.closeSync();
          fs.rmSync(closing.file, { force: true });
        }
      } catch (e) {
        this.log(`a snapshot could not be written (${e.code || e.message}); the journal is kept`);
      } finally {
        this.snapshotting = null;
      }
    })();
  }

  // Resolves once nothing changed so far is waiting to be written.
  async settle() {
    while (this.open.changes || this.flushing) {
      if (this.open.changes) this.schedule(0);
      await (this.flushing || new Promise((resolve) => setImmediate(resolve)));
    }
  }

  // Test hook: every write from now on fails with this error code (null: they work again).
  failWrites(code) {
    this.injectedFailure = code || null;
  }

  unlock() {
    if (!this.lockFile) return;
    fs.rmSync(this.lockFile, { force: true });
    this.lockFile = null;
  }

  // Writes what is left as one snapshot and gives the folder up.
  async close() {
    try {
      await this.settle();
      if (this.snapshotting) await this.snapshotting;
      this.closed = true;
      if (this.timer) clearTimeout(this.timer);
      if (this.dataDir && !this.injectedFailure) {
        try {
          this.writeSnapshotNow(this.seq, { begin: false });
        } catch (e) {
          this.log(`the state could not be written at the end (${e.code || e.message}); the journal keeps it`);
        }
      }
      if (this.journal) this.journal.closeSync();
      this.journal = null;
    } finally {
      this.unlock();
    }
  }
}

module.exports = { Store, DataFolderInUse, StorageUnavailable };
