'use strict';
// Collections that know which of their records changed. A record handed out
// by a collection is a proxy of the stored object (the same proxy each time,
// and one per nested object within it), so assigning, deleting or pushing
// anywhere inside a record names that record to the store: a write then costs
// the records it changed, and a failed write can put exactly those back.
// Stored objects themselves never hold proxies: what is assigned is unwrapped,
// and a piece of another record is copied rather than shared, so a later
// change of one record never silently changes another.

const MAX_DEPTH = 200;

function isContainer(value) {
  if (value === null || typeof value !== 'object') return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === Array.prototype || proto === null;
}

// A deep copy of stored data (plain objects, arrays and values).
function copyData(value) {
  try {
    return structuredClone(value);
  } catch {
    return JSON.parse(JSON.stringify(value));
  }
}

class Tracker {
  // `touch(name, id)` is called before a record changes.
  constructor(touch) {
    this.touch = touch;
    this.roots = new WeakMap(); // stored record → its proxy
    this.info = new WeakMap(); // proxy → { target, root }
  }

  // The proxy a stored value is handed out as (values that are not records
  // go out as they are).
  record(name, id, value) {
    if (!isContainer(value) || Object.isFrozen(value)) return value;
    let proxy = this.roots.get(value);
    if (!proxy) {
      proxy = this.proxyOf(value, { name, id, key: `${name}\u0000${id}`, nested: new WeakMap() });
      this.roots.set(value, proxy);
    }
    return proxy;
  }

  proxyOf(target, root) {
    const tracker = this;
    const proxy = new Proxy(target, {
      get(t, key) {
        const value = t[key];
        if (!isContainer(value) || Object.isFrozen(value)) return value;
        let child = root.nested.get(value);
        if (!child) {
          child = tracker.proxyOf(value, root);
          root.nested.set(value, child);
        }
        return child;
      },
      set(t, key, value) {
        tracker.touch(root.name, root.id);
        t[key] = tracker.unwrap(value, root.key);
        return true;
      },
      deleteProperty(t, key) {
        if (!Object.prototype.hasOwnProperty.call(t, key)) return true;
        tracker.touch(root.name, root.id);
        return delete t[key];
      },
      defineProperty(t, key, descriptor) {
        tracker.touch(root.name, root.id);
        const plain = 'value' in descriptor ? { ...descriptor, value: tracker.unwrap(descriptor.value, root.key) } : descriptor;
        return Reflect.defineProperty(t, key, plain);
      },
    });
    this.info.set(proxy, { target, root: root.key });
    return proxy;
  }

  // The value as it is to be stored under the record `rootKey`: proxies of
  // the same record become their objects, pieces of other records copies.
  unwrap(value, rootKey, depth = 0) {
    if (value === null || typeof value !== 'object') return value;
    const found = this.info.get(value);
    if (found) return found.root === rootKey ? found.target : copyData(found.target);
    if (!isContainer(value) || depth > MAX_DEPTH) return value;
    if (Array.isArray(value)) {
      for (let i = 0; i < value.length; i += 1) {
        const item = value[i];
        if (item !== null && typeof item === 'object') {
          const plain = this.unwrap(item, rootKey, depth + 1);
          if (plain !== item) value[i] = plain;
        }
      }
    } else {
      for (const key of Object.keys(value)) {
        const item = value[key];
        if (item !== null && typeof item === 'object') {
          const plain = this.unwrap(item, rootKey, depth + 1);
          if (plain !== item) value[key] = plain;
        }
      }
    }
    return value;
  }
}

// A Map of records by id whose changes are told to the store.
class Collection {
  constructor(name, tracker) {
    this.name = name;
    this.tracker = tracker;
    this.raw = new Map();
  }

  get size() {
    return this.raw.size;
  }

  has(id) {
    return this.raw.has(id);
  }

  get(id) {
    return this.tracker.record(this.name, id, this.raw.get(id));
  }

  set(id, value) {
    this.tracker.touch(this.name, id);
    this.raw.set(id, this.tracker.unwrap(value, `${this.name}\u0000${id}`));
    return this;
  }

  delete(id) {
    if (!this.raw.has(id)) return false;
    this.tracker.touch(this.name, id);
    return this.raw.delete(id);
  }

  clear() {
    for (const id of this.raw.keys()) this.tracker.touch(this.name, id);
    this.raw.clear();
  }

  keys() {
    return this.raw.keys();
  }

  * values() {
    for (const [id, value] of this.raw) yield this.tracker.record(this.name, id, value);
  }

  * entries() {
    for (const [id, value] of this.raw) yield [id, this.tracker.record(this.name, id, value)];
  }

  [Symbol.iterator]() {
    return this.entries();
  }

  forEach(fn, thisArg) {
    for (const [id, value] of this.entries()) fn.call(thisArg, value, id, this);
  }
}

module.exports = { Tracker, Collection, copyData };
