'use strict';
// The server answers the operations the app declares, as the app's operations
// table describes them (TundoCoreNetwork/Operations/, written out as JSON at
// build time; ctest hands its path over in TUNDO_API_MANIFEST): every
// operation has its route, every route under /api/ is an operation, a route
// that checks its body against one of the app's request records
// (lib/request-shapes.js) is the operation that sends that record, and each
// of those shapes is some route's.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const requestShapes = require('../lib/request-shapes');
const { start } = require('./helpers');

const manifestPath = process.env.TUNDO_API_MANIFEST;
const skip = manifestPath ? false : 'run through ctest (service.node), which names the operations table';

let server;
let operations;
before(async () => {
  if (skip) return;
  operations = JSON.parse(fs.readFileSync(manifestPath, 'utf8'));
  server = await start();
});
after(() => server && server.close());

// "POST /api/notifications/:/read" for both "{}" segments and ":name" ones.
const keyOf = (method, path) => `${method} ${path.replace(/\{\}/g, ':').replace(/:[^/]+/g, ':')}`;
// A route for an empty segment ("/api/location/lookup/") answers the
// operation's empty argument.
const keysOfRoute = (route) => {
  const keys = [keyOf(route.method, route.path)];
  if (route.path.endsWith('/')) keys.push(`${keyOf(route.method, route.path)}:`);
  return keys;
};
const apiRoutes = () => server.app.router.routes.filter((route) => route.path.startsWith('/api/'));
const where = (operation) => `${operation.api}.${operation.name} (${operation.method} ${operation.path})`;

test('every operation of the app has its route, and every route under /api/ is one', { skip }, () => {
  assert.ok(operations.length > 400, `only ${operations.length} operations`);
  const routeKeys = new Set(apiRoutes().map((route) => keyOf(route.method, route.path)));
  for (const operation of operations) assert.ok(routeKeys.has(keyOf(operation.method, operation.path)), `${where(operation)} has no route`);
  const operationKeys = new Set(operations.map((operation) => keyOf(operation.method, operation.path)));
  for (const route of apiRoutes()) {
    assert.ok(keysOfRoute(route).some((key) => operationKeys.has(key)), `${route.method} ${route.path} (${route.domain}) is no operation of the app`);
  }
});

test('uploads are multipart routes and the rest are not', { skip }, () => {
  const routes = new Map(apiRoutes().map((route) => [keyOf(route.method, route.path), route]));
  for (const operation of operations) {
    const route = routes.get(keyOf(operation.method, operation.path));
    if (route) assert.equal(Boolean(route.multipart), operation.multipart, where(operation));
  }
});

test('a route checks its body against the request record its operation sends, and every record shape is used', { skip }, () => {
  const shapeNames = new Map(Object.entries(requestShapes).map(([name, shape]) => [shape, name]));
  const byKey = new Map(operations.map((operation) => [keyOf(operation.method, operation.path), operation]));
  const used = new Set();
  for (const route of apiRoutes()) {
    const name = shapeNames.get(route.body);
    if (!name) continue;
    used.add(name);
    const operation = byKey.get(keyOf(route.method, route.path));
    assert.equal(name, operation?.body, `${route.method} ${route.path} checks its body as ${name}`);
  }
  assert.deepEqual(Object.keys(requestShapes).filter((name) => !used.has(name)), [], 'request shapes no route uses');
});

test('a route that declares its query takes every key its operation sends', { skip }, () => {
  const routes = new Map(apiRoutes().map((route) => [keyOf(route.method, route.path), route]));
  for (const operation of operations) {
    const properties = routes.get(keyOf(operation.method, operation.path))?.query?.properties;
    if (!properties) continue;
    for (const key of operation.query) assert.ok(key in properties, `${where(operation)} sends "${key}", which its route does not declare`);
  }
});
