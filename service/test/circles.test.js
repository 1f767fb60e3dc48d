'use strict';
// Who may read a circle and its members: anyone for a public circle (the
// circles screen lists them and opens their page), members only for a
// private one.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { call, serveSignedIn } = require('./helpers');

let server;
let poster;
let helper;
serveSignedIn(['poster', 'helper'], (...got) => {
  [server, poster, helper] = got;
});

test('a public circle and its members are readable by a neighbour who is no member; a private one is not', async () => {
  const made = {};
  for (const privacy of ['public', 'private']) {
    const res = await call(server.base, 'POST', '/api/circles', { cookie: poster, body: { name: `Elm Street ${privacy}`, privacy } });
    assert.equal(res.status, 200, res.text);
    made[privacy] = res.json.data.circle_id;
  }
  const circle = await call(server.base, 'GET', `/api/circles/${made.public}`, { cookie: helper });
  assert.equal(circle.status, 200, circle.text);
  assert.equal(circle.json.data.circle.is_member, false);
  const members = await call(server.base, 'GET', `/api/circles/${made.public}/members`, { cookie: helper });
  assert.equal(members.status, 200, members.text);
  assert.deepEqual(members.json.data.members.map((m) => [m.id, m.role]), [['u_poster', 'admin']]);

  for (const path of [`/api/circles/${made.private}`, `/api/circles/${made.private}/members`]) {
    const res = await call(server.base, 'GET', path, { cookie: helper });
    assert.equal(res.status, 403, `${path}: ${res.text}`);
  }
});

test('the invite links a circle manager holds carry the whole circle record', async () => {
  const made = await call(server.base, 'POST', '/api/circles', { cookie: poster, body: { name: 'Birch Lane', description: 'Walks and shared tools', icon: '🌳', privacy: 'private' } });
  assert.equal(made.status, 200, made.text);
  const id = made.json.data.circle_id;
  const link = await call(server.base, 'POST', `/api/circles/${id}/invite-link`, { cookie: poster, body: {} });
  assert.equal(link.status, 200, link.text);
  const res = await call(server.base, 'GET', '/api/circles/invites', { cookie: poster });
  assert.equal(res.status, 200, res.text);
  const invite = res.json.data.invites.find((i) => i.token === link.json.data.token);
  assert.ok(invite, res.text);
  const { circle } = invite;
  assert.deepEqual([circle.id, circle.name, circle.description, circle.icon, circle.privacy, circle.role, circle.member_count], [id, 'Birch Lane', 'Walks and shared tools', '🌳', 'private', 'admin', 1]);
});
