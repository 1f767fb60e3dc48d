'use strict';
// The server's modules depend downward only: a domain (routes) on the shared
// helpers (domains/_*.js) and lib/, a helper on other helpers and lib/, lib/
// on lib/. Each module loads what it needs once, at its top, so the require
// graph read from the sources is the whole graph, and it has no circle.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const SERVICE = path.join(__dirname, '..');

function sources() {
  const files = [path.join(SERVICE, 'server.js')];
  for (const dir of ['lib', 'domains']) {
    for (const name of fs.readdirSync(path.join(SERVICE, dir)).sort()) if (name.endsWith('.js')) files.push(path.join(SERVICE, dir, name));
  }
  return files;
}

const rel = (file) => path.relative(SERVICE, file);
const withoutComments = (text) => text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|[^:'"`\\])\/\/.*$/gm, '$1');

// Each module's requires of other modules by name: { target, line, topLevel }.
function requiresOf(file) {
  const out = [];
  withoutComments(fs.readFileSync(file, 'utf8')).split('\n').forEach((line, i) => {
    for (const m of line.matchAll(/\brequire\(\s*(['"])([^'"]+)\1\s*\)/g)) {
      const spec = m[2];
      const target = spec.startsWith('.') ? require.resolve(path.resolve(path.dirname(file), spec)) : spec;
      out.push({ target, line: i + 1, topLevel: /^const\s/.test(line) });
    }
  });
  return out;
}

// The kind of a module: "lib", "helper" (domains/_*.js), "domain" or "entry".
function kindOf(file) {
  const r = rel(file);
  if (r.startsWith(`lib${path.sep}`)) return 'lib';
  if (r.startsWith(`domains${path.sep}`)) return path.basename(r).startsWith('_') ? 'helper' : 'domain';
  return 'entry';
}

const MAY_REQUIRE = { entry: ['lib', 'helper', 'domain'], domain: ['lib', 'helper'], helper: ['lib', 'helper'], lib: ['lib'] };

// Every circle of a graph { node: [node, …] }, each as the path that closes it.
function circles(graph) {
  const found = [];
  const state = new Map(); // node → 'open' while on the path, 'done' after
  const stack = [];
  const visit = (node) => {
    state.set(node, 'open');
    stack.push(node);
    for (const next of graph[node] || []) {
      if (state.get(next) === 'open') found.push([...stack.slice(stack.indexOf(next)), next]);
      else if (!state.has(next)) visit(next);
    }
    stack.pop();
    state.set(node, 'done');
  };
  for (const node of Object.keys(graph)) if (!state.has(node)) visit(node);
  return found;
}

test('the circle finder finds circles and only circles', () => {
  const cases = [
    { graph: { a: ['b'], b: ['c'], c: [] }, want: [] },
    { graph: { a: ['b', 'c'], b: ['d'], c: ['d'], d: [] }, want: [] },
    { graph: { a: ['a'] }, want: [['a', 'a']] },
    { graph: { a: ['b'], b: ['c'], c: ['a'] }, want: [['a', 'b', 'c', 'a']] },
    { graph: { x: ['a'], a: ['b'], b: ['a'], c: ['d'], d: ['c'] }, want: [['a', 'b', 'a'], ['c', 'd', 'c']] },
  ];
  for (const { graph, want } of cases) assert.deepEqual(circles(graph), want, JSON.stringify(graph));
});

test('every module loads its modules at its top, and only from below it', () => {
  const wrong = [];
  for (const file of sources()) {
    for (const r of requiresOf(file)) {
      if (!r.topLevel) wrong.push(`${rel(file)}:${r.line} requires ${path.isAbsolute(r.target) ? rel(r.target) : r.target} inside code`);
      if (!path.isAbsolute(r.target) || !r.target.startsWith(SERVICE)) continue;
      if (!MAY_REQUIRE[kindOf(file)].includes(kindOf(r.target))) wrong.push(`${rel(file)} (${kindOf(file)}) requires ${rel(r.target)} (${kindOf(r.target)})`);
    }
  }
  assert.deepEqual(wrong, []);
});

test('the require graph of the server has no circle', () => {
  const graph = {};
  for (const file of sources()) {
    graph[rel(file)] = [...new Set(requiresOf(file).filter((r) => path.isAbsolute(r.target) && r.target.startsWith(SERVICE)).map((r) => rel(r.target)))];
  }
  assert.ok(graph[path.join('domains', 'agreements.js')].length > 0, 'the sources were read');
  assert.deepEqual(circles(graph).map((c) => c.join(' → ')), []);
});
