'use strict';
// Uploaded files: streamed to a folder while the request is read (the data
// folder's uploads/, else a folder of this server's own, removed when it
// stops), kept there and served back under /uploads/. A file's type is what
// its bytes are, never what the uploader claimed, so nothing is served as a
// picture that is not one; a picture declaring more pixels than the app
// decodes is not taken.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { randomToken } = require('./security');
const { fail } = require('./envelope');
const { say } = require('./texts');
const { pictureSize, MAX_PIXELS } = require('./picture-size');
const { syncFolder } = require('./journal');

const EXTENSIONS = {
  'image/png': 'png', 'image/jpeg': 'jpg', 'image/gif': 'gif', 'image/webp': 'webp', 'image/heic': 'heic',
  'application/pdf': 'pdf', 'text/plain': 'txt',
};
const PICTURES = ['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/heic'];
// The ISO media brands of HEIF pictures (an "ftyp" box at the start).
const HEIC_BRANDS = new Set(['heic', 'heix', 'heim', 'heis', 'hevc', 'hevx', 'mif1', 'msf1']);
// What is read of a file to tell its type.
const HEAD_BYTES = 64 * 1024;
const NAME = /^[A-Za-z0-9_-]+\.[a-z0-9]+$/;
const OWN_FOLDER_PREFIX = 'tundo-standin-uploads-';
const strictUtf8 = new TextDecoder('utf-8', { fatal: true });

function isPlainText(bytes) {
  // Tab, line feed, form feed and carriage return are the only controls of plain text.
  for (const b of bytes) if ((b < 0x20 && b !== 0x09 && b !== 0x0a && b !== 0x0c && b !== 0x0d) || b === 0x7f) return false;
  try {
    // A head cut inside a character is still text.
    strictUtf8.decode(bytes.length >= HEAD_BYTES ? trimPartialCharacter(bytes) : bytes);
    return true;
  } catch {
    return false;
  }
}

function trimPartialCharacter(bytes) {
  let end = bytes.length;
  let back = 0;
  while (end > 0 && back < 4 && (bytes[end - 1] & 0xc0) === 0x80) {
    end -= 1;
    back += 1;
  }
  if (end > 0 && bytes[end - 1] >= 0xc0) end -= 1;
  return bytes.subarray(0, end);
}

// The type of a file by its (first) bytes: the pictures by their headers,
// PDF, plain UTF-8 text, else application/octet-stream.
function sniff(bytes) {
  const at = (offset, text) => bytes.length >= offset + text.length && bytes.toString('latin1', offset, offset + text.length) === text;
  if (at(0, '\x89PNG\r\n\x1a\n')) return 'image/png';
  if (bytes.length >= 3 && bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff) return 'image/jpeg';
  if (at(0, 'GIF87a') || at(0, 'GIF89a')) return 'image/gif';
  if (at(0, 'RIFF') && at(8, 'WEBP')) return 'image/webp';
  if (at(4, 'ftyp') && HEIC_BRANDS.has(bytes.toString('latin1', 8, 12))) return 'image/heic';
  if (at(0, '%PDF-')) return 'application/pdf';
  if (bytes.length && isPlainText(bytes)) return 'text/plain';
  return 'application/octet-stream';
}

function readHead(file) {
  const fd = fs.openSync(file, 'r');
  try {
    const buffer = Buffer.alloc(HEAD_BYTES);
    return buffer.subarray(0, fs.readSync(fd, buffer, 0, HEAD_BYTES, 0));
  } finally {
    fs.closeSync(fd);
  }
}

// Folders of this kind left by servers that were killed.
function removeAbandonedFolders() {
  let names = [];
  try {
    names = fs.readdirSync(os.tmpdir());
  } catch {
    return;
  }
  for (const name of names) {
    const m = new RegExp(`^${OWN_FOLDER_PREFIX}(\\d+)-`).exec(name);
    if (!m || Number(m[1]) === process.pid) continue;
    try {
      process.kill(Number(m[1]), 0);
    } catch (e) {
      if (e.code === 'ESRCH') fs.rmSync(path.join(os.tmpdir(), name), { recursive: true, force: true });
    }
  }
}

// `store` (optional) undoes a file stored for a change the disk refused.
function createUploads({ dataDir, store = null, log = () => {} }) {
  const files = new Map(); // name → { contentType, size, bytes (kept in memory only) }
  let dir = dataDir ? path.join(dataDir, 'uploads') : null;
  let own = false;

  if (dir) {
    try {
      fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
      // Files of uploads a crash cut short.
      for (const name of fs.readdirSync(dir)) if (/^\..*\.tmp$/.test(name)) fs.rmSync(path.join(dir, name), { force: true });
    } catch (e) {
      log(`the uploads folder cannot be tidied (${e.code || e.message})`);
    }
  }

  // Where uploads go; made on first use when the server has no data folder.
  function folder() {
    if (!dir) {
      removeAbandonedFolders();
      dir = fs.mkdtempSync(path.join(os.tmpdir(), `${OWN_FOLDER_PREFIX}${process.pid}-`));
      own = true;
    }
    return dir;
  }

  function load(name) {
    if (files.has(name)) return files.get(name);
    if (!dir || !NAME.test(name)) return null;
    const file = path.join(dir, name);
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      return null;
    }
    if (!stat.isFile()) return null;
    const entry = { contentType: sniff(readHead(file)), size: stat.size };
    files.set(name, entry);
    return entry;
  }

  function headOf(file) {
    if (Buffer.isBuffer(file.bytes)) return file.bytes.subarray(0, HEAD_BYTES);
    return file.head || Buffer.alloc(0);
  }

  // Reads an upload's bytes at an offset, for its header's size.
  function readerOf(file) {
    if (Buffer.isBuffer(file.bytes)) return { read: (offset, length) => file.bytes.subarray(offset, offset + length), size: file.bytes.length, done() {} };
    const fd = fs.openSync(file.path, 'r');
    return {
      read(offset, length) {
        if (offset < 0 || offset >= file.size) return Buffer.alloc(0);
        const buffer = Buffer.alloc(Math.min(length, file.size - offset));
        return buffer.subarray(0, fs.readSync(fd, buffer, 0, buffer.length, offset));
      },
      size: file.size,
      done: () => fs.closeSync(fd),
    };
  }

  function writeDurably(file, bytes) {
    const temp = path.join(path.dirname(file), `.${path.basename(file)}.tmp`);
    const fd = fs.openSync(temp, 'w', 0o600);
    try {
      fs.writeSync(fd, bytes);
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
    fs.renameSync(temp, file);
  }

  return {
    PICTURES,
    sniff,
    folder,
    // The type of an uploaded file (streamed, or { bytes }) when it is one of
    // `types`, else 415 "unsupported_media_type" with the message; a picture
    // must say how large it is, and be no larger than the app shows.
    accept(file, types, message) {
      const type = sniff(headOf(file));
      if (!types.includes(type)) throw fail(415, 'unsupported_media_type', message);
      if (PICTURES.includes(type)) {
        const reader = readerOf(file);
        let size;
        try {
          size = pictureSize(type, reader.read, reader.size);
        } finally {
          reader.done();
        }
        if (!size) throw fail(415, 'unsupported_media_type', message);
        if (size.width * size.height > MAX_PIXELS) {
          const n = (v) => say.number(v, 0);
          throw fail(422, 'validation_error', say`The picture is too large (${n(size.width)} × ${n(size.height)} pixels); it can have at most ${n(MAX_PIXELS / 1e6)} million pixels`);
        }
      }
      return type;
    },
    // Keeps an upload (as streamed, or bytes) under the type it is; returns
    // the "/uploads/…" path it is served at (answers carry it as an absolute
    // address).
    save(file, { name: wanted, memoryOnly = false } = {}) {
      const streamed = file && typeof file.path === 'string' && !Buffer.isBuffer(file);
      const bytes = streamed ? null : Buffer.from(Buffer.isBuffer(file) ? file : file.bytes);
      const type = sniff(streamed ? file.head : bytes);
      const ext = EXTENSIONS[type] || 'bin';
      const name = wanted ? `${wanted}.${ext}` : `${randomToken(12)}.${ext}`;
      if (memoryOnly) {
        files.set(name, { bytes, contentType: type, size: bytes.length, memoryOnly });
        return this.url(name);
      }
      const target = path.join(folder(), name);
      if (streamed) {
        const fd = fs.openSync(file.path, 'r');
        try {
          fs.fsyncSync(fd);
        } finally {
          fs.closeSync(fd);
        }
        fs.renameSync(file.path, target);
      } else {
        writeDurably(target, bytes);
      }
      syncFolder(path.dirname(target));
      files.set(name, { contentType: type, size: streamed ? file.size : bytes.length });
      if (store) {
        store.onUndo(() => {
          files.delete(name);
          fs.rmSync(target, { force: true });
        });
      }
      return this.url(name);
    },
    // Takes down a file saved here, given its "/uploads/…" path. The sample
    // pictures (kept in memory only) stay: sample accounts share them.
    remove(address) {
      const match = /^\/uploads\/([A-Za-z0-9_-]+\.[a-z0-9]+)$/.exec(String(address || ''));
      if (!match) return;
      const name = match[1];
      const entry = load(name);
      if (!entry || entry.memoryOnly) return;
      files.delete(name);
      if (dir) fs.rmSync(path.join(dir, name), { force: true });
    },
    url(name) {
      return `/uploads/${name}`;
    },
    has(name) {
      return Boolean(load(name));
    },
    // Answers GET /uploads/<name>: pictures to be shown, anything else only
    // to be saved.
    serve(req, res, url) {
      if (!url.pathname.startsWith('/uploads/') || (req.method !== 'GET' && req.method !== 'HEAD')) return false;
      let name;
      try {
        name = decodeURIComponent(url.pathname.slice('/uploads/'.length));
      } catch {
        return false;
      }
      const entry = load(name);
      if (!entry) return false;
      const headers = {
        'Content-Type': entry.contentType === 'text/plain' ? 'text/plain; charset=utf-8' : entry.contentType,
        'Content-Length': entry.size,
        'Cache-Control': 'max-age=3600',
      };
      if (!PICTURES.includes(entry.contentType)) headers['Content-Disposition'] = `attachment; filename="${name}"`;
      req.resume();
      if (entry.bytes) {
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : entry.bytes);
        return true;
      }
      const stream = fs.createReadStream(path.join(dir, name));
      stream.once('open', () => {
        res.writeHead(200, headers);
        if (req.method === 'HEAD') {
          stream.destroy();
          res.end();
        } else {
          stream.pipe(res);
        }
      });
      stream.once('error', () => {
        files.delete(name);
        if (!res.headersSent) {
          res.writeHead(404, { 'Content-Type': 'application/json; charset=utf-8' });
          res.end(JSON.stringify({ ok: false, error: { code: 'not_found', message: 'File not found' } }));
        } else {
          res.destroy();
        }
      });
      return true;
    },
    // Removes this server's own folder (a data folder's uploads stay).
    close() {
      if (own && dir) fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

module.exports = { createUploads, sniff, PICTURES, HEAD_BYTES };
