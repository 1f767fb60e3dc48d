'use strict';
// The keys of the texts the sources say (say`…` templates, read without running
// them): what the catalogues must hold. Used by the tests and by
// `node service/lib/text-keys.js --missing fr`, which prints the keys a
// catalogue lacks.
const fs = require('node:fs');
const path = require('node:path');

const SERVICE = path.join(__dirname, '..');

function sourceFiles() {
  const out = [];
  for (const dir of ['lib', 'domains']) {
    for (const name of fs.readdirSync(path.join(SERVICE, dir)).sort()) if (name.endsWith('.js') && name !== 'text-keys.js') out.push(path.join(SERVICE, dir, name));
  }
  return out;
}

// The end of the `${…}` that starts at `i` (just past its brace), skipping
// nested braces, strings and templates.
function skipExpression(src, i) {
  let depth = 1;
  while (i < src.length && depth > 0) {
    const c = src[i];
    if (c === '{') depth += 1;
    else if (c === '}') depth -= 1;
    else if (c === "'" || c === '"') i = skipString(src, i);
    else if (c === '`') i = skipTemplate(src, i + 1).end;
    i += 1;
  }
  return i - 1;
}

function skipString(src, i) {
  const quote = src[i];
  for (i += 1; i < src.length && src[i] !== quote; i += 1) if (src[i] === '\\') i += 1;
  return i;
}

// A template's literal parts from just past its opening backtick, and the
// index of its closing one.
function skipTemplate(src, i) {
  const parts = [''];
  while (i < src.length && src[i] !== '`') {
    if (src[i] === '\\') {
      parts[parts.length - 1] += src.slice(i, i + 2);
      i += 2;
    } else if (src[i] === '$' && src[i + 1] === '{') {
      i = skipExpression(src, i + 2) + 1;
      parts.push('');
    } else {
      parts[parts.length - 1] += src[i];
      i += 1;
    }
  }
  return { parts, end: i };
}

const unescape = (raw) => raw.replace(/\\(u\{[0-9a-fA-F]+\}|u[0-9a-fA-F]{4}|.)/g, (m, e) => {
  if (e[0] === 'u') return String.fromCodePoint(parseInt(e.replace(/[u{}]/g, ''), 16));
  return { n: '\n', t: '\t' }[e] ?? e;
});

// Every say`…` in `src`: { key, line }.
function keysIn(src) {
  const out = [];
  const tag = /(?<![\w$.])say`/g;
  let m;
  while ((m = tag.exec(src))) {
    const { parts } = skipTemplate(src, m.index + 4);
    let key = unescape(parts[0]);
    for (let i = 1; i < parts.length; i += 1) key += `{${i - 1}}${unescape(parts[i])}`;
    out.push({ key, line: src.slice(0, m.index).split('\n').length });
    // On inside it: a text may hold texts in its values.
    tag.lastIndex = m.index + 4;
  }
  return out;
}

// The keys of the texts kept in the sample data ({ "$t": key } values).
function sampleKeys(value, found = []) {
  if (Array.isArray(value)) value.forEach((v) => sampleKeys(v, found));
  else if (value && typeof value === 'object') {
    if (typeof value.$t === 'string') found.push(value.$t);
    Object.values(value).forEach((v) => sampleKeys(v, found));
  }
  return found;
}

// key -> [ "file:line", … ] over every source and sample file.
function sourceKeys() {
  const keys = new Map();
  const add = (key, where) => {
    if (!keys.has(key)) keys.set(key, []);
    keys.get(key).push(where);
  };
  for (const file of sourceFiles()) {
    const src = fs.readFileSync(file, 'utf8').replace(/^\s*\/\/.*$/gm, '');
    for (const { key, line } of keysIn(src)) add(key, `${path.relative(SERVICE, file)}:${line}`);
  }
  const sample = path.join(SERVICE, 'sample');
  for (const name of fs.readdirSync(sample).filter((n) => n.endsWith('.json')).sort()) {
    for (const key of sampleKeys(JSON.parse(fs.readFileSync(path.join(sample, name), 'utf8')))) add(key, `sample/${name}`);
  }
  return keys;
}

module.exports = { sourceKeys, keysIn };

if (require.main === module) {
  const i = process.argv.indexOf('--missing');
  const language = i > 0 ? process.argv[i + 1] : null;
  const catalogue = language ? JSON.parse(fs.readFileSync(path.join(__dirname, `texts-${language}.json`), 'utf8')) : {};
  const out = {};
  for (const [key] of [...sourceKeys()].sort(([a], [b]) => a.localeCompare(b))) if (!(key in catalogue)) out[key] = '';
  process.stdout.write(`${JSON.stringify(out, null, 1)}\n`);
}
