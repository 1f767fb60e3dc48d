'use strict';
// Booking a helper's hours: every hour a helper is held to (a chosen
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
