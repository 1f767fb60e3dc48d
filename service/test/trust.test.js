'use strict';
// Vouches as each side lists them.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { call, serveSignedIn } = require('./helpers');

let server;
let poster;
let helper;
serveSignedIn(['poster', 'helper'], (...got) => {
  [server, poster, helper] = got;
});

const mine = async (cookie) => (await call(server.base, 'GET', '/api/vouches/mine', { cookie })).json.data;
const vouchCount = async (id) => (await call(server.base, 'GET', `/api/users/${id}`, { cookie: poster })).json.data.user.vouch_count;

test('a withdrawn vouch stays listed on both sides with its status, and no longer counts for trust', async () => {
  const given = (await mine(poster)).given.find((v) => v.vouchee_id === 'u_helper');
  assert.equal(given.status, 'active');
  const before = await vouchCount('u_helper');
  const res = await call(server.base, 'DELETE', `/api/vouches/${given.id}`, { cookie: poster });
  assert.equal(res.status, 200);
  const cases = [
    ['the voucher', poster, 'given'],
    ['the vouchee', helper, 'received'],
  ];
  for (const [who, cookie, list] of cases) {
    const found = (await mine(cookie))[list].filter((v) => v.id === given.id);
    assert.deepEqual(found.map((v) => v.status), ['withdrawn'], who);
  }
  assert.equal(await vouchCount('u_helper'), before - 1);
});
