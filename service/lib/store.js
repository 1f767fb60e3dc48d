'use strict';
// The shared state: named collections of records keyed by id. Loaded from the
// sample files or a data folder; written back to the data folder atomically.
const fs = require('node:fs');
const path = require('node:path');

class Store {
  constructor({ dataDir = null, sampleDir = null, log = () => {} } = {}) {
    this.collections = new Map();
    this.dataDir = dataDir;
    this.log = log;
    this.timer = null;
    this.writing = false;
    const stateFile = dataDir ? path.join(dataDir, 'state.json') : null;
    if (stateFile && fs.existsSync(stateFile)) {
      this.loadObject(JSON.parse(fs.readFileSync(stateFile, 'utf8')));
      this.fromSample = false;
    } else if (sampleDir) {
      for (const name of fs.readdirSync(sampleDir).filter((n) => n.endsWith('.json')).sort()) {
        this.loadObject(JSON.parse(fs.readFileSync(path.join(sampleDir, name), 'utf8')));
      }
      this.fromSample = true;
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

  changed() {
    if (!this.dataDir || this.timer) return;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.flush();
    }, 100);
    this.timer.unref?.();
  }

  // Writes a new file beside the old one and renames it over, so a crash never leaves half a state.
  flush() {
    if (!this.dataDir) return;
    if (this.timer) {
      clearTimeout(this.timer);
      this.timer = null;
    }
    fs.mkdirSync(this.dataDir, { recursive: true });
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
  }
}

module.exports = { Store };
