'use strict';
// Reads a multipart/form-data body, streaming each file to a temporary file
// in `folder` as it arrives, within bounds: the files a request may carry,
// the bytes of each and of the whole body, the fields and their length.
// Whatever is wrong with the body (cut short, a broken boundary or part
// header, a client gone) ends as a refusal, never as an error thrown from a
// stream; the temporary files of a refused body are removed.
const fs = require('node:fs');
const path = require('node:path');
const Busboy = require('busboy');
const { ApiFailure } = require('./envelope');
const { say } = require('./texts');
const { randomToken } = require('./security');
const { HEAD_BYTES } = require('./uploads');

const MAX_FIELDS = 100;
const MAX_FIELD_BYTES = 64 * 1024;
// A refused body is read to its end (so that the answer reaches the client)
// up to this many times its limit; a longer one is cut off.
const DRAIN_FACTOR = 4;

const unreadable = () => new ApiFailure(400, 'bad_request', say`The multipart body could not be read`);
const mb = (bytes) => `${Math.round(bytes / (1024 * 1024))} MB`;

// { files: [{ field, filename, contentType, path, size, head }], body } or { failure }.
function readMultipart(req, { folder, maxFileBytes, maxFiles = 1, onStorageError }) {
  const maxBytes = maxFileBytes * maxFiles + MAX_FIELDS * 1024 + MAX_FIELD_BYTES;
  return new Promise((resolve) => {
    const files = [];
    const body = {};
    const writing = new Set();
    let settled = false;
    let parsed = false;
    let failure = null;

    // A refusal is answered once every file begun is closed and removed.
    const refused = () => {
      if (writing.size) return;
      for (const f of files) fs.rmSync(f.path, { force: true });
      resolve({ failure });
    };
    const drain = (limit) => {
      let drained = 0;
      req.on('data', (c) => {
        drained += c.length;
        if (drained > limit) req.socket.destroy();
      });
      req.resume();
    };
    const refuse = (why) => {
      if (settled) return;
      settled = true;
      failure = why;
      req.unpipe();
      for (const out of writing) out.destroy();
      drain(maxBytes * DRAIN_FACTOR);
      refused();
    };
    const finish = () => {
      if (settled || !parsed || writing.size) return;
      settled = true;
      resolve({ files, body });
    };

    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > maxBytes) {
      refuse(new ApiFailure(413, 'payload_too_large', say`The upload is larger than ${mb(maxBytes)}`));
      return;
    }
    let bb;
    try {
      bb = Busboy({
        headers: req.headers,
        limits: { fileSize: maxFileBytes, files: maxFiles, fields: MAX_FIELDS, fieldSize: MAX_FIELD_BYTES, parts: maxFiles + MAX_FIELDS, headerPairs: 100 },
      });
    } catch {
      refuse(unreadable());
      return;
    }

    let received = 0;
    req.on('data', (chunk) => {
      received += chunk.length;
      if (received > maxBytes) refuse(new ApiFailure(413, 'payload_too_large', say`The upload is larger than ${mb(maxBytes)}`));
    });
    req.on('aborted', () => refuse(unreadable()));
    req.on('error', () => refuse(unreadable()));

    bb.on('file', (field, stream, info) => {
      stream.on('error', () => refuse(unreadable()));
      if (settled) {
        stream.resume();
        return;
      }
      const entry = {
        field,
        filename: String(info.filename || '').replace(/[\u0000-\u001f\u007f]/g, '') || 'file',
        contentType: info.mimeType || 'application/octet-stream',
        path: path.join(folder, `.${randomToken(12)}.tmp`),
        size: 0,
        head: Buffer.alloc(0),
      };
      files.push(entry);
      const heads = [];
      let headSize = 0;
      const out = fs.createWriteStream(entry.path, { flags: 'wx', mode: 0o600 });
      writing.add(out);
      stream.on('data', (chunk) => {
        entry.size += chunk.length;
        if (headSize < HEAD_BYTES) {
          heads.push(chunk.subarray(0, HEAD_BYTES - headSize));
          headSize += Math.min(chunk.length, HEAD_BYTES - headSize);
        }
      });
      stream.on('limit', () => refuse(new ApiFailure(413, 'payload_too_large', say`The file is larger than ${mb(maxFileBytes)}`)));
      stream.on('end', () => {
        entry.head = Buffer.concat(heads);
      });
      out.on('error', (e) => refuse(onStorageError ? onStorageError(e) : unreadable()));
      out.on('close', () => {
        writing.delete(out);
        if (failure) refused();
        else finish();
      });
      stream.pipe(out);
    });
    bb.on('field', (name, value, info) => {
      if (info.nameTruncated || info.valueTruncated) {
        refuse(new ApiFailure(413, 'payload_too_large', say`A form field is longer than ${MAX_FIELD_BYTES / 1024} KB`));
        return;
      }
      body[name] = value;
    });
    const tooMany = () => refuse(new ApiFailure(413, 'payload_too_large', maxFiles === 1 ? say`Send one file at a time` : say`Send at most ${maxFiles} files at a time`));
    bb.on('filesLimit', tooMany);
    bb.on('fieldsLimit', () => refuse(new ApiFailure(413, 'payload_too_large', say`The form has more than ${MAX_FIELDS} fields`)));
    bb.on('partsLimit', () => refuse(new ApiFailure(413, 'payload_too_large', say`The form has too many parts`)));
    bb.on('error', () => refuse(unreadable()));
    bb.on('close', () => {
      parsed = true;
      finish();
    });
    req.pipe(bb);
  });
}

module.exports = { readMultipart };
