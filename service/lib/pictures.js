'use strict';
// The sample pictures, drawn here: PNG through zlib and baseline JPEG through
// the small encoder below. Nothing is copied from elsewhere.
const zlib = require('node:zlib');

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n += 1) {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

// rgb: Uint8Array of width*height*3.
function encodePng(width, height, rgb) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    raw[y * (width * 3 + 1)] = 0;
    Buffer.from(rgb.buffer, rgb.byteOffset + y * width * 3, width * 3).copy(raw, y * (width * 3 + 1) + 1);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// ---- Baseline JPEG (YCbCr 4:4:4, the standard tables of Annex K) ----

const ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63];
const LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99];
const CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99];
const DC_LUMA = { counts: [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], values: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11] };
const DC_CHROMA = { counts: [0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], values: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11] };
const AC_LUMA = {
  counts: [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d],
  values: [0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa],
};
const AC_CHROMA = {
  counts: [0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77],
  values: [0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa],
};

// symbol → [code, length]
function huffmanCodes(table) {
  const codes = new Map();
  let code = 0;
  let k = 0;
  for (let len = 1; len <= 16; len += 1) {
    for (let i = 0; i < table.counts[len - 1]; i += 1) {
      codes.set(table.values[k], [code, len]);
      code += 1;
      k += 1;
    }
    code <<= 1;
  }
  return codes;
}

class BitWriter {
  constructor() {
    this.bytes = [];
    this.acc = 0;
    this.n = 0;
  }
  write(code, len) {
    for (let i = len - 1; i >= 0; i -= 1) {
      this.acc = (this.acc << 1) | ((code >> i) & 1);
      this.n += 1;
      if (this.n === 8) {
        this.bytes.push(this.acc);
        if (this.acc === 0xff) this.bytes.push(0);
        this.acc = 0;
        this.n = 0;
      }
    }
  }
  flush() {
    if (this.n > 0) this.write((1 << (8 - this.n)) - 1, 8 - this.n);
  }
}

function magnitude(v) {
  const a = Math.abs(v);
  let size = 0;
  while (a >> size) size += 1;
  const bits = v < 0 ? v + (1 << size) - 1 : v;
  return [size, bits];
}

const COS = (() => {
  const t = [];
  for (let x = 0; x < 8; x += 1) for (let u = 0; u < 8; u += 1) t[x * 8 + u] = Math.cos(((2 * x + 1) * u * Math.PI) / 16);
  return t;
})();

function fdct(block) {
  const out = new Float64Array(64);
  for (let v = 0; v < 8; v += 1) {
    for (let u = 0; u < 8; u += 1) {
      let sum = 0;
      for (let y = 0; y < 8; y += 1) for (let x = 0; x < 8; x += 1) sum += block[y * 8 + x] * COS[x * 8 + u] * COS[y * 8 + v];
      const cu = u === 0 ? Math.SQRT1_2 : 1;
      const cv = v === 0 ? Math.SQRT1_2 : 1;
      out[v * 8 + u] = 0.25 * cu * cv * sum;
    }
  }
  return out;
}

function encodeJpeg(width, height, rgb, quality = 85) {
  const scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  const q = (base) => base.map((x) => Math.min(255, Math.max(1, Math.floor((x * scale + 50) / 100))));
  const qt = [q(LUMA_Q), q(CHROMA_Q)];
  const dc = [huffmanCodes(DC_LUMA), huffmanCodes(DC_CHROMA)];
  const ac = [huffmanCodes(AC_LUMA), huffmanCodes(AC_CHROMA)];
  const out = [];
  const u16 = (v) => out.push((v >> 8) & 0xff, v & 0xff);
  out.push(0xff, 0xd8);
  out.push(0xff, 0xe0); u16(16); out.push(0x4a, 0x46, 0x49, 0x46, 0, 1, 1, 0); u16(1); u16(1); out.push(0, 0);
  for (let t = 0; t < 2; t += 1) {
    out.push(0xff, 0xdb); u16(67); out.push(t);
    for (let i = 0; i < 64; i += 1) out.push(qt[t][ZIGZAG[i]]);
  }
  out.push(0xff, 0xc0); u16(17); out.push(8); u16(height); u16(width); out.push(3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1);
  for (const [cls, id, table] of [[0, 0, DC_LUMA], [1, 0, AC_LUMA], [0, 1, DC_CHROMA], [1, 1, AC_CHROMA]]) {
    out.push(0xff, 0xc4); u16(19 + table.values.length); out.push((cls << 4) | id, ...table.counts, ...table.values);
  }
  out.push(0xff, 0xda); u16(12); out.push(3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0);
  const bits = new BitWriter();
  const prev = [0, 0, 0];
  const block = new Float64Array(64);
  for (let by = 0; by < height; by += 8) {
    for (let bx = 0; bx < width; bx += 8) {
      for (let c = 0; c < 3; c += 1) {
        for (let y = 0; y < 8; y += 1) {
          for (let x = 0; x < 8; x += 1) {
            const px = Math.min(width - 1, bx + x);
            const py = Math.min(height - 1, by + y);
            const i = (py * width + px) * 3;
            const r = rgb[i]; const g = rgb[i + 1]; const b = rgb[i + 2];
            const val = c === 0 ? 0.299 * r + 0.587 * g + 0.114 * b : c === 1 ? -0.168736 * r - 0.331264 * g + 0.5 * b + 128 : 0.5 * r - 0.418688 * g - 0.081312 * b + 128;
            block[y * 8 + x] = val - 128;
          }
        }
        const coef = fdct(block);
        const t = c === 0 ? 0 : 1;
        const zz = new Int32Array(64);
        for (let i = 0; i < 64; i += 1) zz[i] = Math.round(coef[ZIGZAG[i]] / qt[t][ZIGZAG[i]]);
        const diff = zz[0] - prev[c];
        prev[c] = zz[0];
        const [size, value] = magnitude(diff);
        const [dcCode, dcLen] = dc[t].get(size);
        bits.write(dcCode, dcLen);
        if (size) bits.write(value, size);
        let run = 0;
        for (let i = 1; i < 64; i += 1) {
          if (zz[i] === 0) { run += 1; continue; }
          while (run > 15) { const [zc, zl] = ac[t].get(0xf0); bits.write(zc, zl); run -= 16; }
          const [s2, v2] = magnitude(zz[i]);
          const [code, len] = ac[t].get((run << 4) | s2);
          bits.write(code, len);
          bits.write(v2, s2);
          run = 0;
        }
        if (run > 0) { const [ec, el] = ac[t].get(0x00); bits.write(ec, el); }
      }
    }
  }
  bits.flush();
  return Buffer.concat([Buffer.from(out), Buffer.from(bits.bytes), Buffer.from([0xff, 0xd9])]);
}

// A simple scene: a sky-to-ground gradient with a sun and a hill, tinted per picture.
function scene(width, height, [r0, g0, b0], [r1, g1, b1]) {
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const t = y / (height - 1);
      let r = r0 + (r1 - r0) * t; let g = g0 + (g1 - g0) * t; let b = b0 + (b1 - b0) * t;
      const hill = height * 0.7 - Math.sin((x / width) * Math.PI) * height * 0.2;
      if (y > hill) { r *= 0.55; g *= 0.8; b *= 0.5; }
      const dx = x - width * 0.75; const dy = y - height * 0.25;
      if (dx * dx + dy * dy < (height * 0.1) ** 2) { r = 255; g = 220; b = 120; }
      const i = (y * width + x) * 3;
      rgb[i] = r; rgb[i + 1] = g; rgb[i + 2] = b;
    }
  }
  return rgb;
}

// Initials on a coloured disc, for profile pictures.
function avatar(size, [r, g, b]) {
  const rgb = new Uint8Array(size * size * 3);
  for (let y = 0; y < size; y += 1) {
    for (let x = 0; x < size; x += 1) {
      const dx = x - size / 2; const dy = y - size / 2;
      const inside = dx * dx + dy * dy < (size / 2) ** 2;
      const head = dx * dx + (dy + size * 0.12) ** 2 < (size * 0.18) ** 2;
      const body = dy > size * 0.12 && dx * dx + (dy - size * 0.42) ** 2 < (size * 0.32) ** 2;
      const i = (y * size + x) * 3;
      const light = head || body;
      rgb[i] = inside ? (light ? 250 : r) : 255;
      rgb[i + 1] = inside ? (light ? 250 : g) : 255;
      rgb[i + 2] = inside ? (light ? 250 : b) : 255;
    }
  }
  return rgb;
}

const SAMPLE_PICTURES = [
  { name: 'sample-avatar-paula', kind: 'avatar', format: 'png', colour: [222, 110, 90] },
  { name: 'sample-avatar-hector', kind: 'avatar', format: 'png', colour: [70, 130, 180] },
  { name: 'sample-avatar-bea', kind: 'avatar', format: 'png', colour: [120, 170, 90] },
  { name: 'sample-avatar-morgan', kind: 'avatar', format: 'png', colour: [150, 110, 190] },
  { name: 'sample-yard', kind: 'scene', format: 'jpeg', from: [150, 200, 240], to: [90, 160, 70] },
  { name: 'sample-fence', kind: 'scene', format: 'jpeg', from: [200, 210, 230], to: [160, 120, 80] },
  { name: 'sample-moving', kind: 'scene', format: 'png', from: [240, 200, 160], to: [120, 100, 90] },
  { name: 'sample-dog', kind: 'scene', format: 'jpeg', from: [250, 230, 200], to: [110, 150, 80] },
  { name: 'sample-community', kind: 'scene', format: 'jpeg', from: [180, 220, 250], to: [200, 170, 120] },
];

// Registers every sample picture with the uploads as /uploads/<name>.<ext>.
function registerSamplePictures(uploads) {
  for (const p of SAMPLE_PICTURES) {
    const [w, h] = p.kind === 'avatar' ? [128, 128] : [320, 200];
    const rgb = p.kind === 'avatar' ? avatar(w, p.colour) : scene(w, h, p.from, p.to);
    const bytes = p.format === 'png' ? encodePng(w, h, rgb) : encodeJpeg(w, h, rgb);
    uploads.save(bytes, p.format === 'png' ? 'image/png' : 'image/jpeg', { name: p.name, memoryOnly: true });
  }
}

module.exports = { encodePng, encodeJpeg, registerSamplePictures, SAMPLE_PICTURES };
