'use strict';
// The shared state: named collections of records keyed by id. Loaded from the
// sample files or a data folder. In a data folder every change is written
// whole and atomically (a new state.json renamed over the old); a request is
// answered only once what it changed is on disk (commit), so an answered
// change survives the server being killed. A lock file keeps a second server
// off the folder.
const fs = require('node:fs');
const path = require('node:path');

const LOCK_NAME = 'server.lock';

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

// Takes the folder's lock for this process, or throws DataFolderInUse. A lock
// whose holder is gone (killed) is taken over.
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

class Store {
  constructor({ dataDir = null, sampleDir = null, log = () => {} } = {}) {
    this.collections = new Map();
    this.dataDir = dataDir;
    this.log = log;
    this.timer = null;
    this.lockFile = null;
    this.version = 0; // counts the changes
    this.written = 0; // the changes on disk
    this.pending = null; // the commit that will write next
    const stateFile = dataDir ? path.join(dataDir, 'state.json') : null;
    if (dataDir) {
      fs.mkdirSync(dataDir, { recursive: true, mode: 0o700 });
      this.lockFile = lockFolder(dataDir);
    }
    try {
      if (stateFile && fs.existsSync(stateFile)) {
        this.loadObject(JSON.parse(fs.readFileSync(stateFile, 'utf8')));
        this.fromSample = false;
      } else if (sampleDir) {
        for (const name of fs.readdirSync(sampleDir).filter((n) => n.endsWith('.json')).sort()) {
          this.loadObject(JSON.parse(fs.readFileSync(path.join(sampleDir, name), 'utf8')));
        }
        this.fromSample = true;
      }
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

  // { collectionName: [record, …] } or { collectionName: { id: record } }
  loadObject(obj) {
    for (const [name, records] of Object.entries(obj)) {
      const collection = this.collection(name);
      const list = Array.isArray(records) ? records : Object.values(records);
      for (const record of list) {
        if (record && record.id !== undefined) collection.set(String(record.id), record);
      }
    }
  }

  collection(name) {
    let c = this.collections.get(name);
    if (!c) {
      c = new Map();
      this.collections.set(name, c);
    }
    return c;
  }

  toObject() {
    const out = {};
    for (const [name, c] of this.collections) out[name] = [...c.values()];
    return out;
  }

  // A change that no answer waits for is written within 100 ms.
  changed() {
    this.version += 1;
    if (!this.dataDir || this.timer) return;
    this.timer = setTimeout(() => {
      this.timer = null;
      try {
        this.flush();
      } catch (e) {
        this.log(`the state could not be written: ${e && e.stack ? e.stack : e}`);
      }
    }, 100);
    this.timer.unref?.();
  }

  // Resolves once every change made so far is on disk. The requests answered
  // in one turn of the event loop share one write.
  commit() {
    if (!this.dataDir || this.written >= this.version) return Promise.resolve();
    if (!this.pending) {
      this.pending = new Promise((resolve, reject) => {
        setImmediate(() => {
          this.pending = null;
          try {
            if (this.written < this.version) this.flush();
            resolve();
          } catch (e) {
            reject(e);
          }
        });
      });
    }
    return this.pending;
  }

  // Writes a new file beside the old one, flushed to the disk, and renames it
  // over, so a crash never leaves half a state.
  flush() {
    if (!this.dataDir) return;
    if (this.timer) {
      clearTimeout(this.timer);
      this.timer = null;
    }
    const version = this.version;
    const target = path.join(this.dataDir, 'state.json');
    const temp = `${target}.${process.pid}.tmp`;
    const fd = fs.openSync(temp, 'w', 0o600);
    try {
      fs.writeSync(fd, JSON.stringify(this.toObject()));
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
    fs.renameSync(temp, target);
    // The rename itself reaches the disk with the folder's entry.
    const dirFd = fs.openSync(this.dataDir, 'r');
    try {
      fs.fsyncSync(dirFd);
    } finally {
      fs.closeSync(dirFd);
    }
    this.written = version;
  }

  unlock() {
    if (!this.lockFile) return;
    fs.rmSync(this.lockFile, { force: true });
    this.lockFile = null;
  }

  // Writes what is left and gives the folder up.
  close() {
    try {
      this.flush();
    } finally {
      this.unlock();
    }
  }
}

module.exports = { Store, DataFolderInUse };
