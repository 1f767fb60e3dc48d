'use strict';
// The request pipeline: route, session, body, validation, handler, envelope.
const { URL } = require('node:url');
const fs = require('node:fs');
const { ApiFailure, RAW, BYTES, COOKIE, envelopeOk, envelopeError } = require('./envelope');
const { readMultipart } = require('./multipart');
const { StorageUnavailable } = require('./store');
const { checkBody, checkQuery, checkTexts, checkMoney, nestedDeeperThan } = require('./validation');
const { SESSION_SECONDS } = require('./sessions');
const texts = require('./texts');
const { say } = texts;

const DEFAULT_BODY_LIMIT = 1024 * 1024;
// Far deeper than any request the app sends; a deeper body would exhaust the
// stack of whatever walks it.
const MAX_BODY_DEPTH = 64;
const DEFAULT_UPLOAD_LIMIT = 10 * 1024 * 1024;
// Uploads one person may have under way at once.
const UPLOADS_AT_ONCE = 2;
const COOKIE_NAME = 'nh_session';

function parseCookies(header) {
  const out = {};
  for (const part of String(header || '').split(';')) {
    const i = part.indexOf('=');
    if (i < 0) continue;
    const name = part.slice(0, i).trim();
    let value = part.slice(i + 1).trim();
    if (value.startsWith('"') && value.endsWith('"')) value = value.slice(1, -1);
    if (name && !(name in out)) out[name] = value;
  }
  return out;
}

// Uploads are kept as "/uploads/…" paths and answered as absolute addresses,
// so a restart on another port keeps every stored picture reachable.
let publicBase = '';
function setPublicBase(base) {
  publicBase = base;
}

function absolute(key, value) {
  return typeof value === 'string' && value.startsWith('/uploads/') ? publicBase + value : value;
}

function relativeUploads(value) {
  if (typeof value === 'string') {
    return publicBase && value.startsWith(`${publicBase}/uploads/`) ? value.slice(publicBase.length) : value;
  }
  if (Array.isArray(value)) return value.map(relativeUploads);
  if (value && typeof value === 'object') {
    for (const k of Object.keys(value)) value[k] = relativeUploads(value[k]);
  }
  return value;
}

// Texts are written in the language of the request being answered.
function sendJson(res, status, obj, extraHeaders = {}) {
  const text = JSON.stringify(obj, texts.replacer(res.language || 'en', absolute));
  res.writeHead(status, {
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    'Cache-Control': 'no-store',
    ...extraHeaders,
  });
  res.end(text);
}

function sendError(res, status, code, message, extraHeaders) {
  sendJson(res, status, envelopeError(code, message), extraHeaders);
}

function readBody(req, limit) {
  return new Promise((resolve, reject) => {
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > limit) {
      reject(new ApiFailure(413, 'payload_too_large', say`The body is larger than ${limit} bytes`));
      req.resume();
      return;
    }
    const chunks = [];
    let size = 0;
    let failed = false;
    req.on('data', (chunk) => {
      if (failed) return;
      size += chunk.length;
      if (size > limit) {
        failed = true;
        reject(new ApiFailure(413, 'payload_too_large', say`The body is larger than ${limit} bytes`));
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => !failed && resolve(Buffer.concat(chunks)));
    req.on('error', (e) => !failed && reject(e));
  });
}

// Whether every segment of the path is well-formed percent-encoded UTF-8.
function readablePath(pathname) {
  try {
    for (const segment of pathname.split('/')) decodeURIComponent(segment);
    return true;
  } catch {
    return false;
  }
}

function refuseUnfitTexts(value) {
  const problem = checkTexts(value);
  if (problem) throw new ApiFailure(422, 'validation_error', problem);
}

// The body's checks beyond its shape: its currencies and amounts.
function refuseUnsoundMoney(body, user) {
  const problem = checkMoney(body, user && user.preferred_currency);
  if (problem) throw new ApiFailure(422, 'validation_error', problem);
}

function createHandler(app) {
  const { router, ctx, log } = app;
  const uploading = new Map(); // who → uploads under way

  // Each request is one transaction of the store: what it changed is on
  // disk before it is answered.
  return function handle(req, res) {
    const kind = req.method === 'GET' || req.method === 'HEAD' || req.method === 'OPTIONS' ? 'read' : 'write';
    return ctx.store.run(kind, () => handleRequest(req, res));
  };

  // The JSON body of a request, checked against the route's schema.
  async function jsonBody(req, route, user) {
    if (req.method === 'GET' || req.method === 'HEAD') {
      req.resume();
      return {};
    }
    const buffer = await readBody(req, route.maxBytes || DEFAULT_BODY_LIMIT);
    const text = buffer.toString('utf8').trim();
    if (nestedDeeperThan(text, MAX_BODY_DEPTH)) throw new ApiFailure(400, 'bad_request', say`The body is nested too deeply`);
    let body = {};
    if (text) {
      try {
        body = JSON.parse(text);
      } catch {
        throw new ApiFailure(400, 'bad_request', say`The body is not valid JSON`);
      }
    }
    refuseUnfitTexts(body);
    if (route.body) {
      const problem = checkBody(route.body, body);
      if (problem) throw new ApiFailure(422, 'validation_error', problem);
    } else if (body === null || typeof body !== 'object' || Array.isArray(body)) {
      body = {};
    }
    refuseUnsoundMoney(body, user);
    return body;
  }

  // An upload's fields and files (streamed to temporary files), at most
  // UPLOADS_AT_ONCE at a time for one person.
  async function multipartBody(req, route, user, who, uploads) {
    if (!String(req.headers['content-type'] || '').startsWith('multipart/form-data')) {
      req.resume();
      throw new ApiFailure(400, 'bad_request', say`Expected a multipart/form-data body`);
    }
    if ((uploading.get(who) || 0) >= UPLOADS_AT_ONCE) {
      req.resume();
      throw new ApiFailure(429, 'too_many_uploads', say`Wait until your other uploads have finished`);
    }
    uploading.set(who, (uploading.get(who) || 0) + 1);
    uploads.counted = true;
    const parsed = await readMultipart(req, {
      folder: ctx.uploads.folder(),
      maxFileBytes: route.multipart.maxBytes || DEFAULT_UPLOAD_LIMIT,
      maxFiles: route.multipart.files || 1,
      onStorageError: () => new StorageUnavailable(),
    });
    if (parsed.failure) throw parsed.failure;
    uploads.files = parsed.files;
    refuseUnfitTexts(parsed.body);
    if (route.body) {
      const problem = checkBody(route.body, parsed.body);
      if (problem) throw new ApiFailure(422, 'validation_error', problem);
    }
    refuseUnsoundMoney(parsed.body, user);
    return parsed;
  }

  // What the route did not keep goes before the answer.
  function discardUploads(uploads) {
    for (const f of uploads.files) fs.rmSync(f.path, { force: true });
    uploads.files = [];
  }

  function uploadsDone(who, uploads) {
    discardUploads(uploads);
    if (!uploads.counted) return;
    const left = (uploading.get(who) || 1) - 1;
    if (left > 0) uploading.set(who, left);
    else uploading.delete(who);
  }

  async function handleRequest(req, res) {
    res.language = texts.languageOf(req);
    let url;
    try {
      url = new URL(req.url, 'http://localhost');
    } catch {
      req.resume();
      sendError(res, 400, 'bad_request', say`The address could not be read`);
      return;
    }
    const pathname = url.pathname;
    if (!readablePath(pathname)) {
      req.resume();
      sendError(res, 400, 'bad_request', say`The address could not be read`);
      return;
    }
    const uploads = { files: [], counted: false };
    let who = null;
    try {
      for (const special of app.specialRoutes) {
        if (await special(req, res, url)) return;
      }
      const found = router.match(req.method === 'HEAD' ? 'GET' : req.method, pathname);
      if (!found) {
        req.resume();
        sendError(res, 404, 'route_not_found', say`No route ${req.method} ${pathname}`);
        return;
      }
      const { route, params } = found;
      const cookies = parseCookies(req.headers.cookie);
      const auth = ctx.sessions.resolve(cookies[COOKIE_NAME]);
      if (route.auth !== false && !auth) {
        req.resume();
        sendError(res, 401, 'unauthorized', say`Sign in to continue`);
        return;
      }
      // An empty query value counts as absent.
      const query = Object.fromEntries([...url.searchParams.entries()].filter(([, v]) => v !== ''));
      refuseUnfitTexts(query);
      if (route.query) {
        const problem = checkQuery(route.query, query);
        if (problem) throw new ApiFailure(422, 'validation_error', problem);
      }
      let body;
      let files = [];
      if (route.multipart) {
        who = auth ? auth.user.id : req.socket.remoteAddress;
        ({ body, files } = await multipartBody(req, route, auth && auth.user, who, uploads));
      } else {
        body = await jsonBody(req, route, auth && auth.user);
      }
      body = relativeUploads(body);
      const request = {
        user: auth ? auth.user : null,
        session: auth ? auth.session : null,
        params,
        query,
        body,
        files,
        headers: req.headers,
        ip: req.socket.remoteAddress,
        method: req.method,
        path: pathname,
      };
      const result = await route.handler(request);
      await ctx.store.commit();
      discardUploads(uploads);
      send(res, result, req);
    } catch (error) {
      if (error instanceof ApiFailure) {
        // What a refused request changed (a failed sign-in on record) is kept too.
        try {
          await ctx.store.commit();
        } catch (e) {
          log(`what a refused request changed could not be written: ${e.message}`);
        }
        discardUploads(uploads);
        sendError(res, error.status, error.code, error.text, error.headers);
        return;
      }
      log(`error in ${req.method} ${pathname}: ${error && error.stack ? error.stack : error}`);
      try {
        await ctx.store.commit();
      } catch {
        // answered 500 either way
      }
      if (!res.headersSent) sendError(res, 500, 'internal_error', 'Something went wrong on the server');
      else res.destroy();
    } finally {
      uploadsDone(who, uploads);
    }
  }

  function send(res, result, req) {
    if (result && result[COOKIE]) {
      const secure = req.socket.encrypted ? '; Secure' : '';
      const cookie = result.cookie === null
        ? `${COOKIE_NAME}=; Path=/; HttpOnly; SameSite=Lax; Max-Age=0${secure}`
        : `${COOKIE_NAME}=${result.cookie}; Path=/; HttpOnly; SameSite=Lax; Max-Age=${SESSION_SECONDS}${secure}`;
      sendPlain(res, result.data, { 'Set-Cookie': cookie });
      return;
    }
    sendPlain(res, result, {});
  }

  function sendPlain(res, result, headers) {
    if (result && result[RAW]) {
      sendJson(res, 200, result.value, headers);
    } else if (result && result[BYTES]) {
      const h = { 'Content-Type': result.contentType, 'Content-Length': result.buffer.length, ...result.headers, ...headers };
      if (result.filename) h['Content-Disposition'] = `attachment; filename="${String(result.filename).replace(/["\r\n]/g, '_')}"`;
      res.writeHead(result.status || 200, h);
      res.end(result.buffer);
    } else {
      sendJson(res, 200, envelopeOk(result), headers);
    }
  }
}

module.exports = { createHandler, parseCookies, sendJson, sendError, setPublicBase, COOKIE_NAME };
