'use strict';
// Uploaded files: kept in memory (and in the data folder when there is one)
// and served back under /uploads/. A file's type is what its bytes are, never
// what the uploader claimed, so nothing is served as a picture that is not one.
const fs = require('node:fs');
const path = require('node:path');
const { randomToken } = require('./security');
const { fail } = require('./envelope');

const EXTENSIONS = {
  'image/png': 'png', 'image/jpeg': 'jpg', 'image/gif': 'gif', 'image/webp': 'webp', 'image/heic': 'heic',
  'application/pdf': 'pdf', 'text/plain': 'txt',
};
const PICTURES = ['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/heic'];
// The ISO media brands of HEIF pictures (an "ftyp" box at the start).
const HEIC_BRANDS = new Set(['heic', 'heix', 'heim', 'heis', 'hevc', 'hevx', 'mif1', 'msf1']);
const strictUtf8 = new TextDecoder('utf-8', { fatal: true });

function isPlainText(bytes) {
  // Tab, line feed, form feed and carriage return are the only controls of plain text.
  for (const b of bytes) if ((b < 0x20 && b !== 0x09 && b !== 0x0a && b !== 0x0c && b !== 0x0d) || b === 0x7f) return false;
  try {
    strictUtf8.decode(bytes);
    return true;
  } catch {
    return false;
  }
}

// The type of a file by its bytes: the pictures by their headers, PDF, plain
// UTF-8 text, else application/octet-stream.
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

function createUploads({ dataDir, baseUrl }) {
  const files = new Map(); // name → { bytes, contentType }
  const dir = dataDir ? path.join(dataDir, 'uploads') : null;

  function load(name) {
    if (files.has(name)) return files.get(name);
    if (!dir || !/^[A-Za-z0-9_-]+\.[a-z0-9]+$/.test(name)) return null;
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) return null;
    const bytes = fs.readFileSync(file);
    const entry = { bytes, contentType: sniff(bytes) };
    files.set(name, entry);
    return entry;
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
    // The type of an uploaded file ({ bytes }) when it is one of `types`,
    // else 415 "unsupported_media_type" with the message.
    accept(file, types, message) {
      const type = sniff(file.bytes);
      if (!types.includes(type)) throw fail(415, 'unsupported_media_type', message);
      return type;
    },
    // Keeps the bytes under the type they are; returns the "/uploads/…" path
    // they are served at (answers carry it as an absolute address).
    save(bytes, { name: wanted, memoryOnly = false } = {}) {
      const buffer = Buffer.from(bytes);
      const type = sniff(buffer);
      const ext = EXTENSIONS[type] || 'bin';
      const name = wanted ? `${wanted}.${ext}` : `${randomToken(12)}.${ext}`;
      const entry = { bytes: buffer, contentType: type, memoryOnly };
      files.set(name, entry);
      if (dir && !memoryOnly) {
        fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
        writeDurably(path.join(dir, name), entry.bytes);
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
      const name = decodeURIComponent(url.pathname.slice('/uploads/'.length));
      const entry = load(name);
      if (!entry) return false;
      const headers = {
        'Content-Type': entry.contentType === 'text/plain' ? 'text/plain; charset=utf-8' : entry.contentType,
        'Content-Length': entry.bytes.length,
        'Cache-Control': 'max-age=3600',
      };
      if (!PICTURES.includes(entry.contentType)) headers['Content-Disposition'] = `attachment; filename="${name}"`;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : entry.bytes);
      return true;
    },
  };
}

module.exports = { createUploads, sniff, PICTURES };
