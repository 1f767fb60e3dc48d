'use strict';
// What a handler may return besides plain data, and the failure it may throw.

// `message` is a text (lib/texts.js) or a plain string; the answer writes it
// in the request's language.
class ApiFailure extends Error {
  constructor(status, code, message) {
    super(String(message));
    this.status = status;
    this.code = code;
    this.text = message;
  }
}

const RAW = Symbol('raw');
const BYTES = Symbol('bytes');
const COOKIE = Symbol('cookie');

function fail(status, code, message) {
  return new ApiFailure(status, code, message);
}

// A bare record, sent without the envelope.
function raw(obj) {
  return { [RAW]: true, value: obj };
}

// Raw bytes sent as they are (an attachment when a file name is given), with
// another status or further headers when asked.
function bytes(buffer, contentType, filename, { status = 200, headers = {} } = {}) {
  return { [BYTES]: true, buffer: Buffer.from(buffer), contentType: contentType || 'application/octet-stream', filename, status, headers };
}

function withCookie(data, value) {
  return { [COOKIE]: true, data, cookie: value };
}

function clearCookie(data) {
  return { [COOKIE]: true, data, cookie: null };
}

function envelopeOk(data) {
  return { ok: true, data: data === undefined ? null : data };
}

function envelopeError(code, message) {
  return { ok: false, error: { code, message } };
}

module.exports = { ApiFailure, RAW, BYTES, COOKIE, fail, raw, bytes, withCookie, clearCookie, envelopeOk, envelopeError };
