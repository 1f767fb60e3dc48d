'use strict';
// The data folder's files: state.json, a snapshot of every collection as of
// a numbered change batch, and journal-<n>.log files of the batches after it,
// one line each, appended and flushed to the disk before a batch counts as
// written. Starting reads the snapshot and replays the journals' later lines;
// a last line cut short by a crash was never acknowledged and is dropped.
const fs = require('node:fs');
const path = require('node:path');
const { promisify } = require('node:util');

const FORMAT = 2;
const STATE = 'state.json';
const JOURNAL = /^journal-(\d+)\.log$/;
const write = promisify(fs.write);
const fdatasync = promisify(fs.fdatasync);
const fsync = promisify(fs.fsync);
const close = promisify(fs.close);

function syncFolder(dir) {
  const fd = fs.openSync(dir, 'r');
  try {
    fs.fsyncSync(fd);
  } finally {
    fs.closeSync(fd);
  }
}

function journalFiles(dir) {
  let names;
  try {
    names = fs.readdirSync(dir);
  } catch {
    return [];
  }
  return names
    .map((name) => ({ name, match: JOURNAL.exec(name) }))
    .filter((f) => f.match)
    .map((f) => ({ file: path.join(dir, f.name), first: Number(f.match[1]) }))
    .sort((a, b) => a.first - b.first);
}

// Temporary files of writes a crash cut short.
function removeLeftovers(dir, log) {
  let names = [];
  try {
    names = fs.readdirSync(dir);
  } catch {
    return;
  }
  for (const name of names) {
    if (!/\.tmp$/.test(name)) continue;
    try {
      fs.rmSync(path.join(dir, name), { force: true });
    } catch (e) {
      log(`a leftover file could not be removed: ${name} (${e.code || e.message})`);
    }
  }
}

// { seq, collections: { name: [record, …] } | null }: the newest state on
// disk, journals replayed. `apply(name, id, record|undefined)`.
function load(dir, log) {
  const stateFile = path.join(dir, STATE);
  let seq = 0;
  let snapshot = null;
  if (fs.existsSync(stateFile)) {
    const parsed = JSON.parse(fs.readFileSync(stateFile, 'utf8'));
    if (parsed && parsed.tundo_state === FORMAT) {
      seq = Number(parsed.seq) || 0;
      snapshot = parsed.collections || {};
    } else {
      // A folder written before journals: the collections themselves.
      snapshot = parsed;
    }
  }
  const batches = [];
  for (const { file } of journalFiles(dir)) {
    const lines = fs.readFileSync(file, 'utf8').split('\n');
    for (let i = 0; i < lines.length; i += 1) {
      const line = lines[i];
      if (!line) continue;
      let batch;
      try {
        batch = JSON.parse(line);
      } catch {
        // Only a line the crash cut short can be unreadable; nothing after
        // it was written to this file.
        if (lines.slice(i + 1).some(Boolean)) log(`${path.basename(file)}: line ${i + 1} cannot be read; the rest of the file is skipped`);
        break;
      }
      if (batch && Number(batch.seq) > seq) batches.push(batch);
    }
  }
  batches.sort((a, b) => a.seq - b.seq);
  return { seq, snapshot, batches, lastSeq: batches.length ? batches[batches.length - 1].seq : seq };
}

// Writes the snapshot through a temporary file renamed over state.json; the
// file is opened first, so a folder that takes nothing fails before the text
// of the whole state is made. Returns the text's length.
function writeSnapshotSync(dir, seq, collections) {
  const target = path.join(dir, STATE);
  const temp = `${target}.${process.pid}.tmp`;
  let fd;
  try {
    fd = fs.openSync(temp, 'w', 0o600);
    const buffer = Buffer.from(snapshotText(seq, collections));
    let offset = 0;
    while (offset < buffer.length) offset += fs.writeSync(fd, buffer, offset, buffer.length - offset);
    fs.fsyncSync(fd);
    fs.closeSync(fd);
    fd = undefined;
    fs.renameSync(temp, target);
    syncFolder(dir);
    return buffer.length;
  } catch (e) {
    if (fd !== undefined) fs.closeSync(fd);
    fs.rmSync(temp, { force: true });
    throw e;
  }
}

// The snapshot's text, piece by piece: each record is written as it is when
// its piece is taken.
function* snapshotPieces(seq, collections) {
  yield `{"tundo_state":${FORMAT},"seq":${seq},"collections":{`;
  let firstCollection = true;
  for (const [name, records] of collections) {
    yield `${firstCollection ? '' : ','}${JSON.stringify(name)}:[`;
    firstCollection = false;
    let first = true;
    for (const record of records.values()) {
      const text = JSON.stringify(record);
      yield first ? text : `,${text}`;
      first = false;
    }
    yield ']';
  }
  yield '}}';
}

const snapshotText = (seq, collections) => [...snapshotPieces(seq, collections)].join('');

// The same, written in pieces between which the server goes on answering.
// `keepGoing()` is asked before the rename: false leaves state.json as it was.
async function writeSnapshotInPieces(dir, seq, collections, keepGoing) {
  const target = path.join(dir, STATE);
  const temp = `${target}.${process.pid}.pieces.tmp`;
  const fd = fs.openSync(temp, 'w', 0o600);
  let open = true;
  let bytes = 0;
  try {
    let chunk = [];
    let size = 0;
    const flush = async () => {
      const buffer = Buffer.from(chunk.join(''));
      chunk = [];
      size = 0;
      let offset = 0;
      while (offset < buffer.length) offset += (await write(fd, buffer, offset, buffer.length - offset)).bytesWritten;
      bytes += buffer.length;
    };
    for (const piece of snapshotPieces(seq, collections)) {
      chunk.push(piece);
      size += piece.length;
      if (size > 256 * 1024) await flush();
    }
    await flush();
    await fsync(fd);
    await close(fd);
    open = false;
    if (!(await keepGoing())) {
      fs.rmSync(temp, { force: true });
      return null;
    }
    fs.renameSync(temp, target);
    syncFolder(dir);
    return bytes;
  } catch (e) {
    if (open) await close(fd).catch(() => {});
    fs.rmSync(temp, { force: true });
    throw e;
  }
}

// An append-only journal file: each line reaches the disk before append()
// resolves.
class JournalFile {
  constructor(dir, first) {
    this.file = path.join(dir, `journal-${first}.log`);
    this.fd = fs.openSync(this.file, 'a', 0o600);
    this.bytes = 0;
    syncFolder(dir);
  }

  async append(text) {
    const buffer = Buffer.from(text);
    let offset = 0;
    while (offset < buffer.length) offset += (await write(this.fd, buffer, offset, buffer.length - offset)).bytesWritten;
    await fdatasync(this.fd);
    this.bytes += buffer.length;
  }

  closeSync() {
    try {
      fs.closeSync(this.fd);
    } catch {
      // already gone with its disk
    }
  }
}

function removeJournals(dir, except = null) {
  for (const { file } of journalFiles(dir)) if (file !== except) fs.rmSync(file, { force: true });
}

module.exports = { syncFolder, load, removeLeftovers, writeSnapshotSync, writeSnapshotInPieces, JournalFile, journalFiles, removeJournals, STATE };
