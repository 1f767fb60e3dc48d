'use strict';
// Whatever a client sends, the server answers with an envelope and stays up:
// every route with a body schema refuses malformed bodies with 400 or 422, and
// no route fails with a 500 on odd input.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { start, call, signIn, accounts } = require('./helpers');

let server;
let cookie;
before(async () => {
  server = await start();
  cookie = await signIn(server.base, ...accounts.helper);
});
after(() => server.close());

// A path of the route with each parameter filled in.
const pathOf = (route, value = 'zz_missing') => route.path.replace(/:[^/]+/g, encodeURIComponent(value));

// Values of the wrong type for a property schema.
function wrongFor(schema) {
  const types = new Set([].concat(schema.type || (schema.anyOf || []).flatMap((s) => [].concat(s.type || [])))).values();
  const all = [...types];
  if (!all.length) return null;
  if (!all.includes('object')) return { nested: true };
  if (!all.includes('string')) return 'text';
  return 12345;
}

test('every route with a body schema refuses unparsable JSON, a non-object and wrong field types', async () => {
  const routes = server.app.router.routes.filter((r) => r.body && !r.multipart);
  assert.ok(routes.length > 50, `only ${routes.length} routes with a body schema`);
  for (const route of routes) {
    const where = `${route.method} ${route.path}`;
    const broken = await call(server.base, route.method, pathOf(route), { cookie, raw: '{"a": [1, 2' });
    assert.equal(broken.status, 400, where);
    assert.equal(broken.json.error.code, 'bad_request', where);
    if (route.body.type === 'object') {
      const list = await call(server.base, route.method, pathOf(route), { cookie, body: ['not', 'an', 'object'] });
      assert.equal(list.status, 422, where);
      assert.equal(list.json.error.code, 'validation_error', where);
    }
    for (const [name, schema] of Object.entries(route.body.properties || {})) {
      const value = wrongFor(schema);
      if (value === null) continue;
      const res = await call(server.base, route.method, pathOf(route), { cookie, body: { [name]: value } });
      assert.equal(res.status, 422, `${where} with ${name}=${JSON.stringify(value)}: ${res.text}`);
      assert.equal(res.json.error.code, 'validation_error', where);
    }
  }
});

test('no route answers 500 to odd input, signed in or not', async () => {
  const oddBodies = [undefined, '[]', '{"id":{"$gt":""},"__proto__":{"x":1},"constructor":{"prototype":{"y":2}}}', JSON.stringify({ title: 'x'.repeat(50000), amount: -1, limit: 'NaN', text: 7 })];
  const oddIds = ['zz_missing', '..'];
  let own = await signIn(server.base, ...accounts.helper);
  for (const route of server.app.router.routes) {
    const tries = [];
    for (const who of [own, undefined]) {
      // Signed out, a route that needs a session stops before reading anything.
      const full = who || route.auth === false;
      for (const id of full ? oddIds : oddIds.slice(0, 1)) {
        for (const raw of route.method === 'GET' || !full ? [undefined] : oddBodies) {
          const p = `${pathOf(route, id)}?limit=-5&page=abc&lat=x&status=&q=%27%22`;
          tries.push(call(server.base, route.method, p, { cookie: who, raw }).then((res) => ({ res, p, raw })));
        }
      }
    }
    for (const { res, p, raw } of await Promise.all(tries)) {
      assert.ok(res.status < 500, `${route.method} ${p} ${raw ?? ''} → ${res.status} ${res.text.slice(0, 200)}`);
      if (res.headers.get('content-type')?.startsWith('application/json') && res.status >= 400) {
        assert.equal(res.json.ok, false);
        assert.equal(typeof res.json.error.code, 'string');
      }
    }
    // Signing out is one of the routes.
    if ((await call(server.base, 'GET', '/api/auth/me', { cookie: own })).status === 401) own = await signIn(server.base, ...accounts.helper);
  }
  assert.equal(Object.prototype.y, undefined);
});

test('upload routes refuse a body that is not multipart, and files too large', async () => {
  // The test above ends the other sessions.
  cookie = await signIn(server.base, ...accounts.helper);
  const uploads = server.app.router.routes.filter((r) => r.multipart);
  assert.ok(uploads.length >= 4);
  for (const route of uploads) {
    const res = await call(server.base, route.method, pathOf(route), { cookie, raw: '{}' });
    assert.equal(res.status, 400, route.path);
  }
  const form = new FormData();
  form.append('photo', new Blob([Buffer.alloc(11 * 1024 * 1024, 0xff)], { type: 'image/jpeg' }), 'big.jpg');
  const big = await fetch(`${server.base}/api/tasks/upload-photo`, { method: 'POST', headers: { cookie }, body: form });
  assert.equal(big.status, 413);
});

test('routes are declared once', () => {
  assert.deepEqual(server.app.router.duplicates, []);
});

test('a task takes as long a description as the posting form does, and out-of-range amounts and minutes are named plainly', async () => {
  const post = (body) => call(server.base, 'POST', '/api/tasks', { cookie, body: { title: 'Long story', approx_area: 'Portland', ...body } });
  const long = await post({ description: 'x'.repeat(10000) });
  assert.equal(long.status, 200, long.text);
  const task = (await call(server.base, 'GET', `/api/tasks/${long.json.data.task_id}`, { cookie })).json.data;
  assert.equal((task.task || task).description.length, 10000);
  assert.equal((await post({ description: 'x'.repeat(10001) })).status, 422);
  // The category suggestion reads the same description.
  const suggest = await call(server.base, 'POST', `/api/categories/suggest?title=Long&description=${'x'.repeat(9000)}`, { cookie, body: {} });
  assert.notEqual(suggest.status, 422, suggest.text);

  const cases = [
    [{ estimated_minutes: -30 }, 'The estimated time must be between 0 and 43,200 minutes'],
    [{ comp: { mode: 'fixed', amount: 999999999, currency: 'USD' } }, 'The amount must be between 0 and 1,000,000'],
    [{ comp: { mode: 'fixed', amount: 40, max_spend: 1e10, currency: 'USD' } }, 'The maximum spend must be between 0 and 1,000,000'],
    [{ comp: { mode: 'budget', budget: { min: -5, max: -5, currency: 'USD' } } }, 'The budget must be between 0 and 1,000,000'],
    [{ comp: { mode: 'budget', budget: { min: 50, max: 2e6, currency: 'USD' } } }, 'The budget must be between 0 and 1,000,000'],
  ];
  for (const [body, message] of cases) {
    const refused = await post(body);
    assert.equal(refused.status, 422);
    assert.equal(refused.json.error.message, message);
  }
  // An edit is held to the same budget.
  const edit = await call(server.base, 'PATCH', `/api/tasks/${long.json.data.task_id}`, { cookie, body: { comp_mode: 'budget', budget_min: -5, budget_max: -5 } });
  assert.deepEqual([edit.status, edit.json.error && edit.json.error.message], [422, 'The budget must be between 0 and 1,000,000']);
});

test('a schedule slot that does not end after it starts is refused by name, when posted and when added later', async () => {
  const slot = (start, end) => ({ start_at: start, end_at: end });
  const fine = slot('2027-03-04T09:00Z', '2027-03-04T10:00Z');
  const post = (slots) => call(server.base, 'POST', '/api/tasks', { cookie, body: { title: 'Slots', approx_area: 'Portland', schedule_slots: slots } });
  const cases = [
    ['ends before it starts', [slot('2027-03-04T10:00Z', '2027-03-04T09:00Z')], 'Time slot 1 must end after it starts'],
    ['ends as it starts', [fine, slot('2027-03-04T14:30-05:00', '2027-03-04T19:30Z')], 'Time slot 2 must end after it starts'],
  ];
  for (const [name, slots, message] of cases) {
    const refused = await post(slots);
    assert.equal(refused.status, 422, name);
    assert.equal(refused.json.error.code, 'validation_error', name);
    assert.equal(refused.json.error.message, message, name);
  }

  const posted = await post([fine]);
  assert.equal(posted.status, 200, posted.text);
  const taskId = posted.json.data.task_id;
  const refused = await call(server.base, 'PATCH', `/api/tasks/${taskId}`, { cookie, body: { title: 'Renamed', schedule_slots_add: [fine, slot('2027-03-05T10:00Z', '2027-03-05T08:00Z')] } });
  assert.equal(refused.status, 422);
  assert.equal(refused.json.error.message, 'New time slot 2 must end after it starts');
  const task = (await call(server.base, 'GET', `/api/tasks/${taskId}`, { cookie })).json.data.task;
  assert.equal(task.title, 'Slots', 'nothing of a refused edit is kept');
  assert.equal(task.schedule_pool.slots.length, 1);
});

// The rate screens show the server's refusal as it comes, so it names the
// rate in words; a rate one may sign up with is one the profile can keep.
test('an hourly rate out of range is refused in words on every form that sets it, and a sign-up rate is kept by the profile', async () => {
  const skills = (body) => call(server.base, 'POST', '/api/users/me/skills', { cookie, body });
  const profile = (body) => call(server.base, 'PATCH', '/api/helper-profiles/my-profile', { cookie, body });
  const signUp = (body) => call(server.base, 'POST', '/api/auth/register', { body: { email: 'rate@tundo.test', password: 'rate-pass-1', username: 'ratecheck', first_name: 'Rae', last_name: 'Tate', city: 'Portland', region: 'OR', preferred_currency: 'USD', is_helper: true, ...body } });
  const cases = [
    [skills, { rate_minimum: -1 }, 'The minimum charge cannot be negative'],
    [signUp, {}, 'Helpers must set an hourly rate'],
  ];
  // The same rule on every form: more than 0 (as the sign-up form asks) and at most 10,000.
  const rule = 'The hourly rate must be more than 0 and at most 10,000';
  for (const rate of [0, -5, 20000]) cases.push([skills, { rate_hourly: rate }, rule], [profile, { hourly_rate: rate }, rule], [signUp, { hourly_rate: rate }, rule]);
  for (const [send, body, message] of cases) {
    const refused = await send(body);
    assert.equal(refused.status, 422, JSON.stringify(body));
    assert.equal(refused.json.error.message, message, JSON.stringify(body));
  }
  const before = (await call(server.base, 'GET', '/api/helper-profiles/my-profile', { cookie })).json.data.helper.hourly_rate;
  try {
    assert.equal((await profile({ hourly_rate: 10000 })).status, 200);
    assert.equal((await skills({ rate_hourly: 0.5 })).status, 200);
  } finally {
    await profile({ hourly_rate: before });
  }
});

// The sign-up form sends a short password or an odd username as typed and
// shows the refusal as it comes, so the refusal says what to fix.
test('a refused sign-up says in words what to fix', async () => {
  const body = { email: 'words@tundo.test', password: 'words-pass-1', username: 'wordsmith', first_name: 'Wren', last_name: 'Word', city: 'Portland', region: 'OR', preferred_currency: 'USD', is_helper: false };
  const cases = [
    [{ password: 'abc' }, 'The password must be 8 to 200 characters long'],
    [{ username: 'wren word' }, 'The username must be 3 to 30 letters, digits, dots, dashes or underscores'],
    [{ username: 'wr' }, 'The username must be 3 to 30 letters, digits, dots, dashes or underscores'],
    [{ email: 'wren@localhost' }, 'Please enter a valid email address'],
  ];
  for (const [change, message] of cases) {
    const refused = await call(server.base, 'POST', '/api/auth/register', { body: { ...body, ...change } });
    assert.equal(refused.status, 422, JSON.stringify(change));
    assert.equal(refused.json.error.message, message, JSON.stringify(change));
  }
  assert.equal((await call(server.base, 'POST', '/api/auth/register', { body })).status, 200);
});

// The app shows a refusal's message as it comes, so the forms of the core
// journey are told in words what to fix, never a JSON key or a schema phrase.
test('refusals on the forms of posting, offers, payments, reviews and chat read in plain words', async () => {
  const taskId = (await call(server.base, 'POST', '/api/tasks', { cookie, body: { title: 'Plain words', approx_area: 'Portland' } })).json.data.task_id;
  const conversationId = (await call(server.base, 'POST', '/api/chat/conversations', { cookie, body: { other_user_id: 'u_poster' } })).json.data.conversation_id;
  const cases = [
    ['POST', '/api/tasks', { approx_area: 'Portland' }, 'The title is required'],
    ['POST', '/api/tasks', { title: '   ' }, 'The title must be 1 to 200 characters'],
    ['POST', '/api/tasks', { title: 'x'.repeat(201) }, 'The title must be 1 to 200 characters'],
    ['POST', '/api/tasks', { title: 'Odd', estimated_minutes: 'soon' }, 'The estimated time must be a whole number'],
    ['POST', '/api/tasks', { title: 'Odd', comp: { mode: 'budget', budget: { min: 50, max: 20 } } }, 'The lowest budget must not be more than the highest'],
    ['POST', '/api/offers', { task_id: taskId, message: 'x'.repeat(2001) }, 'The message must be at most 2,000 characters'],
    ['POST', '/api/offers', { task_id: taskId, comp: { mode: 'fixed', amount: -1 } }, 'The amount must be between 0 and 1,000,000'],
    ['POST', '/api/direct-invoices', { description: 'Gutters', amount_cents: 50 }, 'The amount must be between 1.00 CAD and 10,000.00 CAD'],
    ['POST', '/api/direct-invoices', { description: 'Gutters' }, 'The amount is required'],
    ['POST', '/api/payments/agreement/agr_x/tip/intent', { amount: 0, currency: 'USD' }, 'The amount must be more than 0 and at most 1,000'],
    ['POST', '/api/agreements/agr_x/reviews', { rating: 6 }, 'The rating must be between 1 and 5'],
    ['POST', '/api/agreements/agr_x/reviews', { rating: 4, comment: 'x'.repeat(2001) }, 'The comment must be at most 2,000 characters'],
    ['POST', `/api/chat/conversations/${conversationId}/messages`, { text: '  ' }, 'The message must not be empty'],
    ['POST', `/api/chat/conversations/${conversationId}/messages`, { text: 'x'.repeat(5001) }, 'The message must be at most 5,000 characters'],
  ];
  for (const [method, path, body, message] of cases) {
    const refused = await call(server.base, method, path, { cookie, body });
    assert.deepEqual([refused.status, refused.json.error.code, refused.json.error.message], [422, 'validation_error', message], `${path} ${JSON.stringify(body).slice(0, 80)}`);
  }
});

// An amount in cents is refused in the currency it was asked in (an invoice's,
// a claim's agreement's), never under a "$" of another currency; without a
// currency the numbers stand alone.
test('a refused amount in cents reads in the currency of the request, or as a plain number without one', async () => {
  const cases = [
    ['/api/direct-invoices', { description: 'Gutters', amount_cents: 50, currency: 'EUR' }, 'The amount must be between 1.00 EUR and 10,000.00 EUR'],
    ['/api/direct-invoices', { description: 'Gutters', amount_cents: 1000001, currency: 'usd' }, 'The amount must be between 1.00 USD and 10,000.00 USD'],
    ['/api/claims', { agreement_id: 'agr_done', amount_cents: 0, description: 'Scratched floor' }, 'The amount must be between 0.01 USD and 5,000.00 USD'],
  ];
  for (const [path, body, message] of cases) {
    const refused = await call(server.base, 'POST', path, { cookie, body });
    assert.deepEqual([refused.status, refused.json.error.code, refused.json.error.message], [422, 'validation_error', message], `${path} ${JSON.stringify(body)}`);
  }
  // Body schemas with a range on a cents field say so in the same way.
  const { checkBody } = require('../lib/validation');
  const cents = { type: 'integer', minimum: 100, maximum: 1000000 };
  const schema = { type: 'object', properties: { currency: { type: 'string' }, tip_cents: cents, pay: { type: 'object', properties: { currency: { type: 'string' }, amount_cents: cents } } } };
  const schemaCases = [
    [{ tip_cents: 5, currency: 'gbp' }, 'The tip must be between 1.00 GBP and 10,000.00 GBP'],
    [{ pay: { amount_cents: 5, currency: 'EUR' }, currency: 'USD' }, 'The amount must be between 1.00 EUR and 10,000.00 EUR'],
    [{ pay: { amount_cents: 5 }, currency: 'USD' }, 'The amount must be between 1.00 USD and 10,000.00 USD'],
    [{ tip_cents: 5 }, 'The tip must be between 1.00 and 10,000.00'],
    [{ tip_cents: 5, currency: ' ' }, 'The tip must be between 1.00 and 10,000.00'],
  ];
  for (const [body, message] of schemaCases) assert.equal(String(checkBody(schema, body)), message, JSON.stringify(body));
});

test('refusals on the account, payout and community forms read in plain words too', async () => {
  const post = { category: 'general', images: [], event_attendees_visible_to_attendees: false, save_as_draft: false };
  const cases = [
    ['/api/community/posts', { ...post, body_md: '   ' }, 'The text must not be empty'],
    ['/api/users/me/payment-methods', { type: 'card', last4: '42' }, 'Enter the last four digits of the card'],
    ['/api/payouts', { amount: 0 }, 'The amount must be more than 0'],
    ['/api/users/me/change-email', { current_password: accounts.helper[1], new_email: 'not-an-address' }, 'Please enter a valid email address'],
    ['/api/users/me/change-email', { new_email: 'h@tundo.test' }, 'The current password is required'],
  ];
  for (const [path, body, message] of cases) {
    const refused = await call(server.base, 'POST', path, { cookie, body });
    assert.deepEqual([refused.status, refused.json.error.code, refused.json.error.message], [422, 'validation_error', message], `${path} ${JSON.stringify(body)}`);
  }
});

// What the app's forms can still send wrong (a blank billing line, a postal
// code, an event without its start, a series' time, a report reason) is
// refused in words; the booking sheet's codes stay in their messages, since
// the sheet reads them there.
test('refusals on the billing, place, community, series, search, report and helper forms name no JSON key', async () => {
  cookie = await signIn(server.base, ...accounts.helper);
  const billing = { line1: '12 Elm St', city: 'Portland', state: 'OR', postal_code: '97214', country: 'US' };
  const post = { category: 'general', body_md: 'Street party!', images: [], event_attendees_visible_to_attendees: false, save_as_draft: false };
  const cases = [
    ['POST', '/api/users/me/billing-address', { ...billing, line1: '\u00a0' }, 'Line 1 of the address is required'],
    ['POST', '/api/users/me/billing-address', { ...billing, state: '\u3000' }, 'The state or province is required'],
    ['POST', '/api/users/me/billing-address', { city: 'Portland', state: 'OR', postal_code: '97214', country: 'US' }, 'Line 1 of the address is required'],
    ['POST', '/api/location/resolve', { postal_code: '9'.repeat(20) }, 'Enter a valid postal code'],
    ['POST', '/api/location/resolve', {}, 'Enter a postal code'],
    ['POST', '/api/community/posts', { ...post, category: 'event' }, 'An event needs a start time'],
    ['POST', '/api/community/posts', { ...post, visibility: 'circle' }, 'Choose the circle to post in'],
    ['POST', '/api/community/posts', { ...post, images: [{ url: 'javascript:x' }] }, 'A picture must be uploaded from the app or be a web address'],
    ['POST', '/api/recurring-tasks', { task_id: 't_garden', frequency: 'hourly' }, 'A task repeats daily, weekly, every two weeks or monthly'],
    ['POST', '/api/recurring-tasks', { task_id: 't_garden', frequency: 'weekly', preferred_time: '9 am' }, 'The preferred time must be a time of day such as 09:30'],
    ['POST', '/api/recurring-tasks', { task_id: 't_garden', frequency: 'weekly', end_date: 'soon' }, 'The end date must be a date such as 2027-01-31'],
    ['POST', '/api/search/save', { name: 'Yard', search_type: 'tasks', alert_frequency: 'hourly' }, 'Alerts come at once, daily, weekly or never'],
    ['POST', '/api/reports', { target_type: 'task', target_id: 'task_s_couch', reason: 'rude' }, 'Choose a reason for the report'],
    ['POST', '/api/expenses', { amount: 5, description: 'Bags', category: 'supplies', currency: 'USD', date: '2027-01-02', bill_to_client: true }, 'Choose the agreement to bill this expense to'],
    ['PATCH', '/api/helpers/settings', { maxDistance: 500 }, 'The maximum distance must be between 1 and 200 km'],
    ['POST', '/api/tasks/task_s_couch/buyer-offers', { helper_id: 'u_both' }, 'The pay is required'],
    ['POST', '/api/agreements/agr_extend/extension/request', { added_amount: 10 }, 'The extra time is required'],
  ];
  for (const [method, path, body, message] of cases) {
    const refused = await call(server.base, method, path, { cookie, body });
    assert.deepEqual([refused.status, refused.json.error.code, refused.json.error.message], [422, 'validation_error', message], `${path} ${JSON.stringify(body)}`);
  }
  // The task report dialog's "No-show" is one of the reasons taken.
  const report = await call(server.base, 'POST', '/api/reports', { cookie, body: { target_type: 'task', target_id: 'task_s_couch', reason: 'no_show', details: 'Nobody came' } });
  assert.equal(report.status, 200, report.text);
});

// Sends each request of the list, a few at a time.
async function inBatches(requests, size = 16) {
  const out = [];
  for (let i = 0; i < requests.length; i += size) out.push(...(await Promise.all(requests.slice(i, i + size).map((r) => r()))));
  return out;
}

const isEnvelopeError = (res) => res.json && res.json.ok === false && typeof res.json.error.code === 'string';

// A request with a JSON body through node:http, which (unlike fetch) sends a body with GET too.
function sendWithBody(base, method, path, body, cookie) {
  return new Promise((resolve, reject) => {
    const req = require('node:http').request(`${base}${path}`, { method, headers: { cookie, 'content-type': 'application/json', 'content-length': Buffer.byteLength(body) } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        let json = null;
        try {
          json = JSON.parse(text);
        } catch {
          // not JSON
        }
        resolve({ status: res.statusCode, text, json });
      });
    });
    req.on('error', reject);
    req.end(body);
  });
}

test('a body nested too deeply and a broken percent-escape in the path are refused with 400 on every route', async () => {
  cookie = await signIn(server.base, ...accounts.helper);
  const deep = `${'['.repeat(100000)}${']'.repeat(100000)}`;
  const escapes = ['%E0%A4%A', '%zz', '%ED%A0%80'];
  const requests = [];
  for (const route of server.app.router.routes) {
    const where = `${route.method} ${route.path}`;
    const escape = escapes[requests.length % escapes.length];
    const broken = route.path.includes(':') ? route.path.replace(/:[^/]+/g, escape) : `${route.path}${escape}`;
    requests.push(async () => ({ where: `${where} at ${broken}`, res: await call(server.base, route.method, broken, { cookie }), expect: 400 }));
    // A body is read by every route but GET; those answer as they would without it.
    const reads = route.method !== 'GET' && route.method !== 'HEAD';
    requests.push(async () => ({ where: `${where} with a deep body`, res: await sendWithBody(server.base, route.method, pathOf(route), deep, cookie), expect: reads ? 400 : null }));
  }
  for (const special of ['/uploads/%E0%A4%A', '/uploads/a%zz.png', '/device/push%zz?token=x', '/payment-service/v1/%zz'])
    requests.push(async () => ({ where: special, res: await call(server.base, special.startsWith('/payment') ? 'POST' : 'GET', special), expect: 400 }));
  for (const { where, res, expect } of await inBatches(requests)) {
    if (expect) assert.equal(res.status, expect, `${where}: ${res.text.slice(0, 200)}`);
    else assert.ok(res.status < 500, `${where}: ${res.status} ${res.text.slice(0, 200)}`);
    if (res.status >= 400) assert.ok(isEnvelopeError(res), `${where}: ${res.text.slice(0, 200)}`);
  }
});

// A lone surrogate escape would make the app refuse every answer that
// carries the text (a whole conversation, the list of conversations); a NUL
// cuts what is drawn after it. Neither is taken anywhere.
test('text that is not well-formed Unicode or holds NUL is refused with 422 and a plain message on every route', async () => {
  cookie = await signIn(server.base, ...accounts.helper);
  const requests = [];
  for (const route of server.app.router.routes) {
    const where = `${route.method} ${route.path}`;
    if (route.method === 'GET') {
      requests.push(async () => ({ where, res: await call(server.base, 'GET', `${pathOf(route)}?note=a%00b`, { cookie }), message: 'The note holds characters that are not valid text' }));
    } else if (!route.multipart) {
      requests.push(async () => ({ where, res: await call(server.base, route.method, pathOf(route), { cookie, raw: '{"text":"a\\ud800b"}' }), message: 'The message holds characters that are not valid text' }));
    }
  }
  for (const { where, res, message } of await inBatches(requests)) {
    assert.deepEqual([res.status, res.json && res.json.error.code, res.json && res.json.error.message], [422, 'validation_error', message], `${where}: ${res.text.slice(0, 200)}`);
  }

  const conversationId = (await call(server.base, 'POST', '/api/chat/conversations', { cookie, body: { other_user_id: 'u_poster' } })).json.data.conversation_id;
  const messages = `/api/chat/conversations/${conversationId}/messages`;
  const cases = [
    ['a lone high surrogate in a message', messages, '{"text":"hi \\ud800 there"}', 422, 'The message holds characters that are not valid text'],
    ['a lone low surrogate in a message', messages, '{"text":"\\udc00"}', 422, 'The message holds characters that are not valid text'],
    ['two high surrogates in a row', messages, '{"text":"\\ud800\\ud800\\udc00"}', 422, 'The message holds characters that are not valid text'],
    ['a NUL in a message', messages, '{"text":"cut\\u0000here"}', 422, 'The message holds characters that are not valid text'],
    ['a lone surrogate in a task title', '/api/tasks', '{"title":"Fix \\udbff","approx_area":"Portland"}', 422, 'The title holds characters that are not valid text'],
    ['a lone surrogate in a nested field', '/api/tasks', '{"title":"Fence","approx_area":"Portland","location":{"city":"\\ud800"}}', 422, 'The city holds characters that are not valid text'],
    ['a lone surrogate in a key', '/api/tasks', '{"title":"Fence","approx_area":"Portland","\\ud800":1}', 422, 'The request holds characters that are not valid text'],
    ['a lone surrogate in a post', '/api/community/posts', '{"category":"general","body_md":"\\ud800","images":[]}', 422, 'The text holds characters that are not valid text'],
    ['an escaped pair (an emoji) is well-formed', messages, '{"text":"yes \\ud83d\\ude00"}', 200, null],
  ];
  for (const [name, path, raw, status, message] of cases) {
    const res = await call(server.base, 'POST', path, { cookie, raw });
    assert.equal(res.status, status, `${name}: ${res.text}`);
    if (message) assert.equal(res.json.error.message, message, name);
  }
  const sent = server.app.store.collection('messages');
  assert.ok([...sent.values()].some((m) => m.text === 'yes \u{1F600}'));
  assert.ok(![...sent.values()].some((m) => /\ud800|\u0000/.test(m.text || '')), 'nothing refused was kept');

  // The form fields of an upload are texts too.
  const form = new FormData();
  form.append('type', 'bug');
  form.append('message', 'broken\u0000');
  const feedback = await fetch(`${server.base}/api/feedback/with-attachments`, { method: 'POST', headers: { cookie }, body: form });
  assert.equal(feedback.status, 422);
  assert.equal((await feedback.json()).error.message, 'The message holds characters that are not valid text');
});
