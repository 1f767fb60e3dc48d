'use strict';
// Answers that follow real state: postal codes and their neighbourhoods, the
// push devices and their counts, who is online, the background check and
// insurance the stand-in provider and partner answer, and a helper's roles.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { start, call, signIn, accounts, socket, dataOf } = require('./helpers');

let server;
let poster;
let helper;
let mod;
const sockets = [];
before(async () => {
  server = await start();
  [poster, helper, mod] = await Promise.all([signIn(server.base, ...accounts.poster), signIn(server.base, ...accounts.helper), signIn(server.base, ...accounts.mod)]);
});
after(async () => {
  for (const s of sockets) s.close();
  await server.close();
});

const data = (cookie, method, path, body) => dataOf(server.base, cookie, method, path, body);
const waitUntil = async (check, what, ms = 8000) => {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what} did not happen`);
    await new Promise((r) => setTimeout(r, 100));
  }
};

test('postal codes resolve to the neighbourhood that holds them, by code, position, look-up and neighbourhood', async () => {
  const cases = [
    // typed code (as typed), country → neighbourhood
    [{ postal_code: ' 97214 ' }, 'nb_maple', '97214'],
    [{ postal_code: '97225', country: 'us' }, 'nb_cedar', '97225'],
    [{ postal_code: '98661' }, 'nb_riverside', '98661'],
    [{ lat: 45.5015, lng: -122.7705 }, 'nb_cedar', '97225'],
  ];
  for (const [body, neighbourhood, code] of cases) {
    const answer = await data(poster, 'POST', '/api/location/resolve', body);
    assert.equal(answer.neighborhood_id, neighbourhood, JSON.stringify(body));
    assert.equal(answer.neighborhood.id, neighbourhood);
    assert.equal(answer.postal_code, code);
    assert.ok(answer.city && answer.region && answer.country);
    assert.ok(!answer.adjacent_codes.includes(code));
    // The registration form asks before there is an account.
    assert.deepEqual(await data(null, 'POST', '/api/location/resolve', body), answer);
    const by = await data(null, 'GET', `/api/neighborhoods/by-postal-code?code=${code}`);
    assert.equal(by.neighborhood_id, neighbourhood);
  }
  // A code of the list in another country, an unknown code and a far position are outside the areas served.
  for (const body of [{ postal_code: '97214', country: 'CA' }, { postal_code: '10001' }, { lat: 40.7, lng: -74 }])
    assert.equal((await call(server.base, 'POST', '/api/location/resolve', { cookie: poster, body })).json.error.code, 'location_not_found');

  // Adjacent codes are the nearby ones, nearest first, and adjacency goes both ways.
  const adjacent = await data(poster, 'GET', '/api/location/adjacent/97214');
  assert.ok(adjacent.adjacent_codes.length >= 2);
  for (const other of adjacent.adjacent_codes) assert.ok((await data(poster, 'GET', `/api/location/adjacent/${other}`)).adjacent_codes.includes('97214'));
  assert.ok(!adjacent.adjacent_codes.includes('98661'));
  assert.deepEqual((await data(poster, 'GET', '/api/location/adjacent/00000')).adjacent_codes, []);

  // Look-up by code prefix, city or neighbourhood name.
  const lookups = [['9866', ['98660', '98661', '98663', '98664']], ['vancouver', ['98660', '98661', '98663', '98664']], ['Cedar Hills', ['97225']], ['nowhere', []]];
  for (const [q, codes] of lookups) {
    const found = await data(poster, 'GET', `/api/location/lookup/${encodeURIComponent(q)}`);
    for (const c of codes) assert.ok(found.results.some((r) => r.postal_code === c), `${q} finds ${c}`);
    assert.equal(found.saved, codes.length > 0);
  }

  // A neighbourhood that takes a new prefix holds its codes from then on.
  server.app.ctx.store.collection('neighborhoods').get('nb_riverside').postal_prefixes.push('98663');
  assert.equal((await data(poster, 'POST', '/api/location/resolve', { postal_code: '98663' })).neighborhood_id, 'nb_riverside');
});

function listen(token) {
  const pushes = [];
  const req = http.get(`${server.base}/device/push?token=${token}`, (res) => {
    let text = '';
    res.on('data', (chunk) => {
      text += chunk;
      for (let m; (m = /event: push\ndata: (.*)\n\n/.exec(text)); text = text.slice(m.index + m[0].length)) pushes.push(JSON.parse(m[1]));
    });
  });
  req.on('error', () => {});
  return { pushes, close: () => req.destroy() };
}

test('push devices list and count what reached them, and the push settings decide what is pushed', async () => {
  const empty = await data(mod, 'GET', '/api/push/stats');
  assert.equal(empty.device_count, 0);
  assert.equal((await data(mod, 'POST', '/api/push/test', {})).status, 'no_devices');

  const [laptop, desk] = ['tok-mod-laptop-' + Date.now(), 'tok-mod-desk-' + Date.now()];
  await data(mod, 'POST', '/api/push/register', { token: laptop, device_type: 'desktop', device_name: 'Laptop' });
  await data(mod, 'POST', '/api/push/register', { token: desk, device_type: 'linux', device_name: 'Desk' });
  const channel = listen(laptop);
  await waitUntil(async () => (await data(mod, 'GET', '/api/push/list')).devices.some((d) => d.connected), 'the channel to open');

  assert.equal((await data(mod, 'POST', '/api/push/test', { title: 'Ping' })).status, 'delivered');
  await waitUntil(() => channel.pushes.some((p) => p.title === 'Ping'), 'the test push');

  // Chat pushes are turned off: the notification is kept, nothing is pushed.
  await data(mod, 'PATCH', '/api/push/settings', { chat_messages: false });
  server.app.ctx.notify('u_mod', { type: 'new_message', title: 'Muted', body: '' });
  server.app.ctx.notify('u_mod', { type: 'emergency_alert', title: 'Alert', body: '' });
  await waitUntil(() => channel.pushes.some((p) => p.title === 'Alert'), 'the emergency push');
  assert.ok(!channel.pushes.some((p) => p.title === 'Muted'));

  const list = await data(mod, 'GET', '/api/push/list');
  assert.equal(list.count, 2);
  const byName = Object.fromEntries(list.devices.map((d) => [d.device_name, d]));
  assert.equal(byName.Laptop.connected, true);
  assert.equal(byName.Desk.connected, false);
  assert.equal(byName.Laptop.pushes_sent, 2);
  assert.equal(byName.Laptop.pushes_delivered, 2);
  assert.equal(byName.Desk.pushes_delivered, 0);
  assert.ok(!('token' in byName.Laptop), 'the token is the channel secret');

  const stats = await data(mod, 'GET', '/api/push/stats');
  assert.equal(stats.device_count, 2);
  assert.equal(stats.connected_count, 1);
  assert.deepEqual(stats.by_type, { desktop: 1, linux: 1 });
  assert.equal(stats.pushes_sent, 4);
  assert.equal(stats.pushes_delivered, 2);
  assert.ok(stats.muted.includes('chat_messages'));
  channel.close();

  // Another user's devices are not counted.
  assert.equal((await data(poster, 'GET', '/api/push/stats')).pushes_sent, 0);
});

test('who is online: people of the neighbourhood or friends who show it, with the caller\'s own connection', async () => {
  const posterSocket = socket(server.base, poster);
  const helperSocket = socket(server.base, helper);
  sockets.push(posterSocket, helperSocket);
  await Promise.all([posterSocket.waitFor('authenticated'), helperSocket.waitFor('authenticated')]);

  const status = await data(poster, 'GET', '/api/ws/status');
  assert.equal(status.connected, true);
  assert.equal(status.connections, 1);
  assert.ok(status.rooms.includes('neighborhood:nb_maple'));
  assert.equal((await data(mod, 'GET', '/api/ws/status')).connected, false);

  const seen = await data(poster, 'GET', '/api/ws/online');
  assert.ok(seen.users.some((u) => u.id === 'u_helper'));
  assert.ok(!seen.users.some((u) => u.id === 'u_poster'), 'not oneself');
  assert.ok(!seen.users.some((u) => 'email' in u));

  // Hector hides his online status; then he is no one's online neighbour.
  await data(helper, 'POST', '/api/users/me/privacy', { show_online: false });
  assert.ok(!(await data(poster, 'GET', '/api/ws/online')).users.some((u) => u.id === 'u_helper'));
  await data(helper, 'POST', '/api/users/me/privacy', { show_online: true });
  assert.ok((await data(poster, 'GET', '/api/ws/online')).users.some((u) => u.id === 'u_helper'));

  helperSocket.close();
  await waitUntil(async () => !(await data(poster, 'GET', '/api/ws/online')).users.some((u) => u.id === 'u_helper'), 'Hector to go offline');
});

test('a background check and an insurance policy are answered by the stand-in provider and partner', async () => {
  const bad = [
    ['/api/verification/background-check', { provider: 'nobody' }],
    ['/api/verification/background-check', { provider: 'sterling', check_type: 'enhanced' }],
    ['/api/verification/insurance', { partner: 'intact' }],
    ['/api/verification/insurance', { partner: 'intact', policy_number: 'P-1', coverage_amount: 'lots' }],
    ['/api/verification/insurance', { partner: 'intact', policy_number: 'P-1', coverage_amount: '0' }],
  ];
  for (const [path, body] of bad) assert.equal((await call(server.base, 'POST', path, { cookie: helper, body })).status, 422, JSON.stringify(body));

  const requested = await data(helper, 'POST', '/api/verification/background-check', { provider: 'certn', check_type: 'standard' });
  assert.equal(requested.status, 'pending');
  assert.equal((await data(helper, 'POST', '/api/verification/background-check', { provider: 'certn' })).saved, false, 'one check at a time');
  let me = await data(helper, 'GET', '/api/users/me');
  assert.equal(me.user.verification.background_check_requested, true);
  assert.equal(me.user.verification.background_check_completed, false);

  await data(helper, 'POST', '/api/verification/insurance', { partner: 'intact', policy_number: '  PM-884213 ', coverage_amount: '2000000.0' });
  const profile = await data(helper, 'GET', '/api/helper-profiles/my-profile');
  assert.equal(profile.insurance.provider, 'Intact');
  assert.equal(profile.insurance.policy_number, 'PM-884213');
  assert.equal(profile.insurance.coverage_amount, 2000000);
  assert.equal(profile.insurance.verified, false);
  assert.ok(!profile.completeness.missing_fields.includes('insurance'));

  await waitUntil(async () => (await data(helper, 'GET', '/api/users/me')).user.verification.background_check_completed, 'the check to complete');
  await waitUntil(async () => (await data(helper, 'GET', '/api/helper-profiles/my-profile')).insurance.verified, 'the policy to be confirmed');
  me = await data(helper, 'GET', '/api/helper-profiles/my-profile');
  assert.equal(me.trust.background_check_status, 'passed');
  const notes = await data(helper, 'GET', '/api/notifications');
  const titles = (notes.notifications || []).map((n) => n.title);
  assert.ok(titles.includes('Background check complete') && titles.includes('Insurance confirmed'), titles.join(', '));
  assert.equal((await data(helper, 'POST', '/api/verification/background-check', { provider: 'certn' })).status, 'passed');

  // Others see the insurance without its policy number.
  const seen = await data(poster, 'GET', '/api/helper-profiles/profile/u_helper');
  assert.equal(seen.insurance.provider, 'Intact');
  assert.ok(!('policy_number' in seen.insurance));
});

test('a report sent as the app sends it waits in the moderation queue the app asks for', async () => {
  const queue = async () => (await data(mod, 'GET', '/api/admin/reports?status=pending&target_type=community_post,community_comment&min_distinct_reporters=0&page=1&per_page=100')).reports;
  const before = (await queue()).length;
  assert.ok(before >= 2, 'the sample reports wait');
  const { report_id: id } = await data(helper, 'POST', '/api/reports', { target_type: 'community_post', target_id: 'post_ladder', reason: 'off_platform', surface: 'community_post_card', details: 'Asks to pay outside' });
  const waiting = await queue();
  assert.equal(waiting.length, before + 1);
  assert.ok(waiting.some((r) => r.id === id));
  await data(mod, 'POST', `/api/admin/reports/${id}/dismiss`, {});
  assert.ok(!(await queue()).some((r) => r.id === id));
  assert.equal((await call(server.base, 'GET', '/api/admin/reports', { cookie: helper })).status, 403);
});

test('every reason the app\'s report sheets offer is taken, and hiding a reported post takes it down for all but its author, who is told', async () => {
  const postId = (await data(poster, 'POST', '/api/community/posts', { body_md: 'Bake sale on Sunday', category: 'discussion' })).post.id;
  // The reason is checked first: a known one is refused only for the missing target.
  for (const reason of ['spam', 'harassment', 'hate', 'illegal', 'off_topic', 'other']) {
    const res = await call(server.base, 'POST', '/api/reports', { cookie: helper, body: { target_type: 'community_comment', target_id: 'nothing-here', reason } });
    assert.equal(res.status, 404, `${reason}: ${res.text}`);
  }
  const { report_id: id } = await data(helper, 'POST', '/api/reports', { target_type: 'community_post', target_id: postId, reason: 'off_topic', surface: 'community_post_card' });
  const unread = async () => (await data(poster, 'GET', '/api/notifications/unread-count')).unread_count;
  const before = await unread();
  assert.deepEqual(await data(mod, 'POST', `/api/admin/reports/${id}/hide`, {}), { status: 'hidden' });
  assert.equal((await call(server.base, 'GET', `/api/community/posts/${postId}`, { cookie: helper })).status, 404);
  assert.ok(!(await data(helper, 'GET', '/api/community/posts')).posts.some((p) => p.id === postId));
  assert.equal(await unread(), before + 1);
  const told = (await data(poster, 'GET', '/api/notifications?limit=5')).notifications[0];
  assert.equal(told.type, 'moderation');
  assert.equal(told.data.post_id, postId);
});

test('the plain text of a post and a comment is what their markdown shows: hashtags, names with underscores and quotes stay', async () => {
  const md = '**Bring** seeds and *cuttings* to [the hall](https://example.org/hall) #plants #garden_club\nAsk first_name@example.org > 3 kinds';
  const shown = 'Bring seeds and cuttings to the hall #plants #garden_club\nAsk first_name@example.org > 3 kinds';
  const post = (await data(poster, 'POST', '/api/community/posts', { body_md: md, category: 'general' })).post;
  assert.equal(post.body_text, shown);
  assert.deepEqual(post.tags, ['plants', 'garden_club']);
  await data(helper, 'POST', `/api/community/posts/${post.id}/comments`, { body_md: md });
  const detail = await data(helper, 'GET', `/api/community/posts/${post.id}`);
  assert.equal(detail.post.body_text, shown);
  assert.deepEqual(detail.comments.comments.map((c) => c.body_text), [shown]);
});

test('the weekly hours a helper saves, keyed by the short day names the app sends, are the hours offered; days carry those names', async () => {
  // 2027-03-01 is a Monday.
  await data(helper, 'POST', '/api/users/me/availability', { status: 'available', weekly_hours: { Mon: [9, 10], Tue: [14], Wed: [], Thu: [], Fri: [], Sat: [], Sun: [] } });
  const week = await data(poster, 'GET', '/api/schedule/helper/u_helper?date=2027-03-01&view=week&tz=UTC');
  const open = (day) => day.availability_hours.filter((h) => h.available).map((h) => h.hour);
  assert.deepEqual(week.days.map((d) => d.day_of_week), ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun']);
  assert.deepEqual(week.days.map(open), [[9, 10], [14], [], [], [], [], []]);
  const mine = await data(helper, 'GET', '/api/schedule/my/week?start_date=2027-03-01&tz=UTC');
  assert.deepEqual(mine.days.map((d) => d.day_of_week), ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun']);
});

// The rate the helper sets in the profile builder or on the skills screen is
// the rate every screen then shows: the own and public profiles (whose nested
// rates win over the flat one), the helper profile and the bookable schedule.
const rateSetters = {
  'helper profile': (rate) => data(helper, 'PATCH', '/api/helper-profiles/my-profile', { hourly_rate: rate }),
  'skills screen': (rate) => data(helper, 'POST', '/api/users/me/skills', { rate_hourly: rate }),
};
for (const [setter, setRate] of Object.entries(rateSetters)) {
  test(`an hourly rate saved in the ${setter} is the rate every profile shows`, async () => {
    const before = (await data(helper, 'GET', '/api/users/me')).user.rates.hourly;
    await setRate(42.5);
    try {
      const me = (await data(helper, 'GET', '/api/users/me')).user;
      const seen = (await data(poster, 'GET', '/api/users/u_helper')).user;
      const shown = {
        'own rates': me.rates.hourly, 'own flat rate': me.rate_hourly, 'public rates': seen.rates?.hourly ?? seen.rate_hourly,
        'helper profile': (await data(poster, 'GET', '/api/helper-profiles/profile/u_helper')).helper.hourly_rate,
        'own helper profile': (await data(helper, 'GET', '/api/helper-profiles/my-profile')).helper.hourly_rate,
        schedule: (await data(poster, 'GET', '/api/schedule/helper/u_helper')).hourly_rate,
      };
      for (const [where, rate] of Object.entries(shown)) assert.equal(rate, 42.5, where);
    } finally {
      await setRate(before);
    }
  });
}

test('a role granted reads "active" in the helper\'s roles, and applying again for it leaves it so', async () => {
  const roles = async () => {
    const r = await data(helper, 'GET', '/api/helpers/roles');
    return [r.captain, r.captain_status, r.mentor, r.mentor_status];
  };
  assert.deepEqual(await roles(), [true, 'active', false, 'none']);
  assert.equal((await data(helper, 'POST', '/api/helpers/roles/captain/apply', {})).status, 'active');
  assert.deepEqual(await roles(), [true, 'active', false, 'none']);
});
