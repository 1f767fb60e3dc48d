'use strict';
// Uploaded files: kept in memory (and in the data folder when there is one)
// and served back under /uploads/.
const fs = require('node:fs');
const path = require('node:path');
const { randomToken } = require('./security');

const EXTENSIONS = {
  'image/png': 'png', 'image/jpeg': 'jpg', 'image/gif': 'gif', 'image/webp': 'webp', 'image/heic': 'heic',
  'application/pdf': 'pdf', 'text/plain': 'txt', 'video/mp4': 'mp4', 'audio/mpeg': 'mp3', 'audio/mp4': 'm4a',
};
const TYPES = Object.fromEntries(Object.entries(EXTENSIONS).map(([t, e]) => [e, t]));

function createUploads({ dataDir, baseUrl }) {
  const files = new Map(); // name → { bytes, contentType }
  const dir = dataDir ? path.join(dataDir, 'uploads') : null;

  function load(name) {
    if (files.has(name)) return files.get(name);
    if (!dir || !/^[A-Za-z0-9_-]+\.[a-z0-9]+$/.test(name)) return null;
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) return null;
    const entry = { bytes: fs.readFileSync(file), contentType: TYPES[name.split('.').pop()] || 'application/octet-stream' };
    files.set(name, entry);
    return entry;
  }

  return {
    // Keeps the bytes; returns the "/uploads/…" path they are served at (answers carry it as an absolute address).
    save(bytes, contentType, { name: wanted, memoryOnly = false } = {}) {
      const type = String(contentType || 'application/octet-stream').toLowerCase();
      const ext = EXTENSIONS[type] || 'bin';
      const name = wanted ? `${wanted}.${ext}` : `${randomToken(12)}.${ext}`;
      const entry = { bytes: Buffer.from(bytes), contentType: type, memoryOnly };
      files.set(name, entry);
      if (dir && !memoryOnly) {
        fs.mkdirSync(dir, { recursive: true });
        const temp = path.join(dir, `.${name}.tmp`);
        fs.writeFileSync(temp, entry.bytes);
        fs.renameSync(temp, path.join(dir, name));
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
    // Answers GET /uploads/<name>.
    serve(req, res, url) {
      if (!url.pathname.startsWith('/uploads/') || (req.method !== 'GET' && req.method !== 'HEAD')) return false;
      const name = decodeURIComponent(url.pathname.slice('/uploads/'.length));
      const entry = load(name);
      if (!entry) return false;
      res.writeHead(200, { 'Content-Type': entry.contentType, 'Content-Length': entry.bytes.length, 'Cache-Control': 'max-age=3600' });
      res.end(req.method === 'HEAD' ? undefined : entry.bytes);
      return true;
    },
  };
}

module.exports = { createUploads };
