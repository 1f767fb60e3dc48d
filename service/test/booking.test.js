'use strict';
// Booking a helper's hours: a helper without instant booking answers the
// request in their offers inbox, and every hour a helper is held to (a chosen
// agreement slot, a request not yet answered, a claimed slot of a task's
// schedule) is booked in their own schedule and in the one buyers see.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { start, call, signInAs } = require('./helpers');

let server;
let poster;
let helper;
before(async () => {
  server = await start();
  [poster, helper] = await signInAs(server.base, 'poster', 'helper');
});
after(() => server.close());

const data = async (cookie, method, path, body) => {
  const res = await call(server.base, method, path, { cookie, body });
  assert.equal(res.status, 200, `${method} ${path}: ${res.text}`);
  return res.json.data;
};
const bookedHours = (hours) => hours.filter((h) => h.booked).map((h) => h.hour);
// The booked hours of a UTC day as the helper sees them and as a buyer does.
const ownBooked = async (date) => bookedHours((await data(helper, 'GET', `/api/schedule/my/day?date=${date}&tz=UTC`)).availability_hours);
const publicBooked = async (date) => bookedHours((await data(poster, 'GET', `/api/schedule/helper/u_helper?date=${date}&view=day&tz=UTC`)).availability_hours);
const book = (startAt, endAt, extra = {}) => call(server.base, 'POST', '/api/schedule/helper/u_helper/book', {
  cookie: poster, body: { start_at: startAt, end_at: endAt, tz: 'UTC', comp: { mode: 'fixed', amount: 70, currency: 'USD' }, ...extra },
});
const incoming = async (offerId) => (await data(helper, 'GET', '/api/offers?limit=100')).offers.find((o) => o.id === offerId);
const latestNote = async (cookie, type) => (await data(cookie, 'GET', '/api/notifications?limit=50')).notifications.find((n) => n.type === type);
const setInstant = (on) => data(helper, 'POST', '/api/users/me/availability', { status: 'available', instant_book: on });

// What of an agreement the booking decides.
const shape = (a) => {
  const chosen = a.schedule.proposals.filter((s) => a.schedule.selected_slot_ids.includes(s.id));
  return { status: a.status, helper: a.helper_id, requester: a.requester_id, amount: a.terms.comp.amount, currency: a.terms.comp.currency, slots: chosen.map((s) => [s.start_at, s.end_at]) };
};

test('a request to a helper without instant booking is an offer in their inbox; accepting it books as an instant booking does', async () => {
  const cases = [
    { name: 'instant', instant: true, date: '2027-04-06', start: '2027-04-06T10:00:00.000Z', end: '2027-04-06T12:00:00.000Z' },
    { name: 'answered', instant: false, date: '2027-04-07', start: '2027-04-07T10:00:00.000Z', end: '2027-04-07T12:00:00.000Z' },
  ];
  for (const c of cases) {
    await setInstant(c.instant);
    const res = await book(c.start, c.end, { message: 'Hedge by the gate' });
    assert.equal(res.status, 200, res.text);
    const answer = res.json.data;
    let agreementId = answer.agreement_id;
    if (c.instant) {
      assert.equal(answer.booking_status, 'confirmed');
    } else {
      assert.equal(answer.booking_status, 'requested');
      assert.equal(answer.agreement_id, undefined);
      assert.ok(answer.conversation_id);
      // The request is an incoming pending offer for the helper, an outgoing one for the poster.
      const offer = await incoming(answer.offer_id);
      assert.deepEqual([offer.from_user_id, offer.to_user_id, offer.status, offer.message], ['u_poster', 'u_helper', 'pending', 'Hedge by the gate']);
      assert.deepEqual([offer.proposal.comp.amount, offer.proposal.comp.currency], [70, 'USD']);
      assert.equal(offer.task_title, 'Booking Wed, Apr 7, 10:00–12:00 UTC');
      assert.ok((await data(poster, 'GET', '/api/offers?limit=100')).offers.some((o) => o.id === answer.offer_id && o.to_user_id === 'u_helper'));
      assert.equal((await latestNote(helper, 'task_assigned')).data.offer_id, answer.offer_id);
      // Its hours are held while it waits: no one else can book them.
      assert.deepEqual(await publicBooked(c.date), [10, 11]);
      assert.equal((await book('2027-04-07T11:00:00Z', '2027-04-07T13:00:00Z')).status, 409);
      // Only the helper answers it, and a revision is not one of the answers.
      assert.equal((await call(server.base, 'POST', `/api/offers/${answer.offer_id}/accept`, { cookie: poster })).status, 403);
      assert.equal((await call(server.base, 'POST', `/api/offers/${answer.offer_id}/request-revision`, { cookie: helper })).status, 409);

      const accepted = await data(helper, 'POST', `/api/offers/${answer.offer_id}/accept`);
      assert.equal(accepted.status, 'accepted');
      agreementId = accepted.agreement_id;
      assert.equal((await incoming(answer.offer_id)).status, 'accepted');
      const note = await latestNote(poster, 'bid_accepted');
      assert.equal(note.action_url, `tundo://agreements/${agreementId}`);
      assert.equal((await call(server.base, 'POST', `/api/offers/${answer.offer_id}/accept`, { cookie: helper })).status, 409);
    }
    const agreement = (await data(poster, 'GET', `/api/agreements/${agreementId}`)).agreement;
    assert.deepEqual(shape(agreement), { status: 'pending_payment', helper: 'u_helper', requester: 'u_poster', amount: 70, currency: 'USD', slots: [[c.start, c.end]] }, c.name);
    assert.deepEqual(await ownBooked(c.date), [10, 11], c.name);
    assert.deepEqual(await publicBooked(c.date), [10, 11], c.name);
    // The helper's day lists the agreement once, not the request beside it.
    const own = await data(helper, 'GET', `/api/schedule/my/day?date=${c.date}&tz=UTC`);
    assert.deepEqual(own.bookings.map((b) => [b.agreement_id, b.start_at, b.end_at]), [[agreementId, c.start, c.end]], c.name);
  }
  await setInstant(false);
});

test('a declined request tells the poster and frees its hours', async () => {
  const answer = (await book('2027-04-08T14:00:00Z', '2027-04-08T15:00:00Z')).json.data;
  assert.deepEqual(await ownBooked('2027-04-08'), [14]);
  assert.equal((await data(helper, 'POST', `/api/offers/${answer.offer_id}/decline`)).status, 'declined');
  const note = await latestNote(poster, 'offer_declined');
  assert.equal(note.data.offer_id, answer.offer_id);
  assert.match(note.message, /declined your booking for Thu, Apr 8, 14:00–15:00 UTC/);
  assert.deepEqual(await ownBooked('2027-04-08'), []);
  assert.deepEqual(await publicBooked('2027-04-08'), []);
  assert.deepEqual((await data(helper, 'GET', '/api/schedule/my/day?date=2027-04-08&tz=UTC')).bookings, []);
  assert.equal((await call(server.base, 'POST', `/api/offers/${answer.offer_id}/accept`, { cookie: helper })).status, 409);
  assert.equal((await book('2027-04-08T14:00:00Z', '2027-04-08T15:00:00Z')).status, 200, 'the hours can be booked again');
});

test('a request for a task waits beside the helper\'s own offer on it, and is closed when another offer for the task is taken', async () => {
  const taskId = (await data(poster, 'POST', '/api/tasks', { title: 'Trim the hedge', category: 'Yard Work', comp: { mode: 'fixed', amount: 60, currency: 'USD' } })).task_id;
  const request = (await book('2027-04-09T09:00:00Z', '2027-04-09T11:00:00Z', { task_id: taskId })).json.data;
  assert.equal(request.task_id, taskId);
  const own = await data(helper, 'POST', '/api/offers', { task_id: taskId, comp: { mode: 'fixed', amount: 55, currency: 'USD' } });
  assert.equal((await incoming(request.offer_id)).status, 'pending', 'the helper\'s offer does not counter the request');
  assert.deepEqual(await publicBooked('2027-04-09'), [9, 10]);
  await data(poster, 'POST', `/api/offers/${own.offer_id}/accept`);
  assert.equal((await incoming(request.offer_id)).status, 'declined');
  assert.deepEqual(await publicBooked('2027-04-09'), []);
});

test('accepting a request whose hours were claimed meanwhile is refused and books nothing', async () => {
  const request = (await book('2027-04-12T13:00:00Z', '2027-04-12T14:00:00Z')).json.data;
  const posted = await data(poster, 'POST', '/api/tasks', { title: 'Carry boxes', comp: { mode: 'fixed', amount: 30, currency: 'USD' }, schedule_slots: [{ start_at: '2027-04-12T13:30:00Z', end_at: '2027-04-12T15:00:00Z' }] });
  const slot = (await data(helper, 'GET', `/api/tasks/${posted.task_id}/detail`)).task.schedule_pool.slots[0];
  await data(helper, 'POST', `/api/tasks/${posted.task_id}/slots/${slot.id}/claim`);
  const refused = await call(server.base, 'POST', `/api/offers/${request.offer_id}/accept`, { cookie: helper });
  assert.equal(refused.status, 409);
  assert.equal(refused.json.error.code, 'slot_unavailable');
  assert.equal((await incoming(request.offer_id)).status, 'pending');
  assert.ok(!(await data(helper, 'GET', '/api/agreements')).agreements.some((a) => a.schedule.proposals.some((s) => s.start_at === '2027-04-12T13:00:00.000Z')));
  await data(helper, 'POST', `/api/tasks/${posted.task_id}/slots/${slot.id}/unclaim`);
  assert.equal((await data(helper, 'POST', `/api/offers/${request.offer_id}/accept`)).status, 'accepted', 'once the claim is released');
});

test('a claimed slot of a task\'s schedule books the helper\'s hours until the claim is released, the task closed or the helper leaves the market', async () => {
  const cases = [
    { name: 'released', date: '2027-04-13', release: (taskId, slotId) => data(helper, 'POST', `/api/tasks/${taskId}/slots/${slotId}/unclaim`) },
    { name: 'task closed', date: '2027-04-14', release: (taskId) => data(poster, 'POST', `/api/tasks/${taskId}/close`) },
    { name: 'helper mode off', date: '2027-04-15', release: async () => {
      assert.equal((await data(helper, 'POST', '/api/helpers/mode', { enabled: false })).booking_conflicts.released_claims, 1);
      await data(helper, 'POST', '/api/helpers/mode', { enabled: true });
    } },
  ];
  for (const c of cases) {
    const posted = await data(poster, 'POST', '/api/tasks', { title: `Paint the fence (${c.name})`, category: 'Yard Work', comp: { mode: 'fixed', amount: 80, currency: 'USD' }, schedule_slots: [{ start_at: `${c.date}T09:00:00Z`, end_at: `${c.date}T11:00:00Z` }] });
    const slot = (await data(helper, 'GET', `/api/tasks/${posted.task_id}/detail`)).task.schedule_pool.slots[0];
    assert.deepEqual(await ownBooked(c.date), [], c.name);
    await data(helper, 'POST', `/api/tasks/${posted.task_id}/slots/${slot.id}/claim`);

    assert.deepEqual(await ownBooked(c.date), [9, 10], c.name);
    assert.deepEqual(await publicBooked(c.date), [9, 10], c.name);
    const week = await data(helper, 'GET', `/api/schedule/my/week?start_date=${c.date}&tz=UTC`);
    assert.deepEqual(bookedHours(week.days[0].availability_hours), [9, 10], c.name);
    assert.deepEqual([week.days[0].booking_count, week.days[0].total_booked_minutes], [1, 120], c.name);
    const [listed] = week.days[0].bookings;
    assert.deepEqual([listed.task_id, listed.slot_id, listed.task_title, listed.requester_name, listed.start_at], [posted.task_id, slot.id, `Paint the fence (${c.name})`, 'Paula P.', `${c.date}T09:00:00.000Z`], c.name);
    assert.equal((await book(`${c.date}T10:00:00Z`, `${c.date}T11:00:00Z`)).status, 409, c.name);

    await c.release(posted.task_id, slot.id);
    assert.deepEqual(await ownBooked(c.date), [], c.name);
    assert.deepEqual(await publicBooked(c.date), [], c.name);
    assert.deepEqual((await data(helper, 'GET', `/api/schedule/my/day?date=${c.date}&tz=UTC`)).bookings, [], c.name);
  }
});
