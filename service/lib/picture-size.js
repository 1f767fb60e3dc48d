'use strict';
// The size a picture declares in its header, read without decoding it: PNG,
// JPEG, GIF, WebP and HEIC. `read(offset, length)` gives the file's bytes
// there (fewer at its end).

// What the app decodes at most (its image codec's decoded-pixel limit): a
// picture declaring more is never shown, so it is not kept either.
const MAX_PIXELS = 40000000;

function png(read) {
  const b = read(12, 12);
  if (b.length < 12 || b.toString('latin1', 0, 4) !== 'IHDR') return null;
  return { width: b.readUInt32BE(4), height: b.readUInt32BE(8) };
}

function gif(read) {
  const b = read(6, 4);
  if (b.length < 4) return null;
  return { width: b.readUInt16LE(0), height: b.readUInt16LE(2) };
}

function jpeg(read) {
  let offset = 2;
  for (let segments = 0; segments < 10000; segments += 1) {
    let b = read(offset, 2);
    if (b.length < 2 || b[0] !== 0xff) return null;
    let marker = b[1];
    // Fill bytes before a marker.
    while (marker === 0xff) {
      offset += 1;
      b = read(offset, 2);
      if (b.length < 2) return null;
      marker = b[1];
    }
    if (marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      offset += 2;
      continue;
    }
    if (marker === 0xd9 || marker === 0xda) return null; // the image data without a frame header
    const head = read(offset + 2, 7);
    if (head.length < 2) return null;
    const length = head.readUInt16BE(0);
    if (length < 2) return null;
    const frame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
    if (frame) {
      if (head.length < 7) return null;
      return { width: head.readUInt16BE(5), height: head.readUInt16BE(3) };
    }
    offset += 2 + length;
  }
  return null;
}

function webp(read) {
  const b = read(12, 18);
  if (b.length < 8) return null;
  const kind = b.toString('latin1', 0, 4);
  if (kind === 'VP8 ' && b.length >= 18) {
    if (b[11] !== 0x9d || b[12] !== 0x01 || b[13] !== 0x2a) return null;
    return { width: b.readUInt16LE(14) & 0x3fff, height: b.readUInt16LE(16) & 0x3fff };
  }
  if (kind === 'VP8L' && b.length >= 13) {
    if (b[8] !== 0x2f) return null;
    const bits = b.readUInt32LE(9);
    return { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
  }
  if (kind === 'VP8X' && b.length >= 18) {
    return { width: b.readUIntLE(12, 3) + 1, height: b.readUIntLE(15, 3) + 1 };
  }
  return null;
}

// HEIF: the largest image spatial extent ("ispe") among the meta box's
// item properties.
function heic(read, fileSize) {
  let best = null;
  const walk = (start, end, depth) => {
    let offset = start;
    while (offset + 8 <= end && depth < 8) {
      const h = read(offset, 16);
      if (h.length < 8) return;
      let size = h.readUInt32BE(0);
      const type = h.toString('latin1', 4, 8);
      let header = 8;
      if (size === 1) {
        if (h.length < 16) return;
        size = Number(h.readBigUInt64BE(8));
        header = 16;
      } else if (size === 0) {
        size = end - offset;
      }
      if (size < header || offset + size > end) return;
      if (type === 'meta') walk(offset + header + 4, offset + size, depth + 1);
      else if (type === 'iprp' || type === 'ipco') walk(offset + header, offset + size, depth + 1);
      else if (type === 'ispe') {
        const e = read(offset + header + 4, 8);
        if (e.length === 8) {
          const found = { width: e.readUInt32BE(0), height: e.readUInt32BE(4) };
          if (!best || found.width * found.height > best.width * best.height) best = found;
        }
      }
      offset += size;
    }
  };
  walk(0, fileSize, 0);
  return best;
}

const READERS = { 'image/png': png, 'image/gif': gif, 'image/jpeg': jpeg, 'image/webp': webp, 'image/heic': heic };

// { width, height } of a picture of that type, or null when its header
// does not say.
function pictureSize(type, read, fileSize) {
  const reader = READERS[type];
  if (!reader) return null;
  const size = reader(read, fileSize);
  return size && size.width > 0 && size.height > 0 ? size : null;
}

module.exports = { pictureSize, MAX_PIXELS };
