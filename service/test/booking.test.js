'use strict';
// Booking a helper's hours: a helper without instant booking answers the
// request in their offers inbox, and every hour a helper is held to (a chosen
// agreement slot, a request not yet answered, a claimed slot of a task's
// schedule) is booked in their own schedule and in the one buyers see. A job
// agreed without a posted task (a booking, a quick offer) is a task of its own.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { call, dataOf, serveSignedIn, onAFreshServer } = require('./helpers');

let server;
let poster;
let helper;
serveSignedIn(['poster', 'helper'], (...got) => {
  [server, poster, helper] = got;
});

const data = (cookie, method, path, body) => dataOf(server.base, cookie, method, path, body);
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
  return { status: a.status, title: a.task_title, helper: a.helper_id, requester: a.requester_id, amount: a.terms.comp.amount, currency: a.terms.comp.currency, slots: chosen.map((s) => [s.start_at, s.end_at]) };
};

test('a request to a helper without instant booking waits in their inboxes; accepting it books as an instant booking does', async () => {
  const cases = [
    { name: 'instant', instant: true, date: '2027-04-05', when: 'Mon, Apr 5, 10:00 AM – 12:00 PM' },
    { name: 'accepted in the offers inbox', inbox: '/api/offers', date: '2027-04-06', when: 'Tue, Apr 6, 10:00 AM – 12:00 PM', title: 'Booking Tue, Apr 6, 10:00 AM – 12:00 PM' },
    { name: 'accepted in the quick offers inbox', inbox: '/api/quick-offers', date: '2027-04-07', when: 'Wed, Apr 7, 10:00 AM – 12:00 PM', title: 'Booking Wed, Apr 7, 10:00 AM – 12:00 PM' },
  ];
  for (const c of cases) {
    const [startAt, endAt] = [`${c.date}T10:00:00.000Z`, `${c.date}T12:00:00.000Z`];
    await setInstant(!!c.instant);
    const res = await book(startAt, endAt, { message: 'Hedge by the gate' });
    assert.equal(res.status, 200, res.text);
    const answer = res.json.data;
    let agreementId = answer.agreement_id;
    if (c.instant) {
      assert.equal(answer.booking_status, 'confirmed');
    } else {
      assert.equal(answer.booking_status, 'requested', c.name);
      assert.equal(answer.agreement_id, undefined, c.name);
      assert.equal(answer.task_id, undefined, c.name);
      assert.ok(answer.conversation_id, c.name);
      // The request is a pending offer to the helper in both inboxes, and the poster's outgoing one.
      for (const list of ['/api/offers?limit=100', '/api/quick-offers/incoming']) {
        const offer = (await data(helper, 'GET', list)).offers.find((o) => o.id === answer.offer_id);
        assert.deepEqual([offer.from_user_id, offer.to_user_id, offer.status, offer.message, offer.other_user_name], ['u_poster', 'u_helper', 'pending', 'Hedge by the gate', 'Paula P.'], list);
        assert.deepEqual([offer.proposal.comp.amount, offer.proposal.comp.currency, offer.task_title], [70, 'USD', c.title], list);
      }
      assert.ok((await data(poster, 'GET', '/api/quick-offers/outgoing')).offers.some((o) => o.id === answer.offer_id));
      assert.equal((await latestNote(helper, 'task_assigned')).data.offer_id, answer.offer_id);
      // Its hours are held while it waits: no one else can book them.
      assert.deepEqual(await publicBooked(c.date), [10, 11], c.name);
      assert.equal((await book(`${c.date}T11:00:00Z`, `${c.date}T13:00:00Z`)).status, 409, c.name);
      // Only the helper answers it, and a revision is not one of the answers.
      assert.equal((await call(server.base, 'POST', `${c.inbox}/${answer.offer_id}/accept`, { cookie: poster })).status, 403, c.name);
      assert.equal((await call(server.base, 'POST', `/api/offers/${answer.offer_id}/request-revision`, { cookie: helper })).status, 409, c.name);

      const accepted = await data(helper, 'POST', `${c.inbox}/${answer.offer_id}/accept`);
      assert.equal(accepted.status, 'accepted', c.name);
      agreementId = accepted.agreement_id;
      answer.task_id = accepted.task_id;
      assert.equal(accepted.conversation_id, answer.conversation_id, `${c.name}: they go on talking where the request was made`);
      assert.equal((await incoming(answer.offer_id)).status, 'accepted', c.name);
      assert.equal((await incoming(answer.offer_id)).task_id, accepted.task_id, `${c.name}: the accepted request's card leads to its task`);
      assert.equal((await latestNote(poster, 'bid_accepted')).action_url, `tundo://agreements/${agreementId}`, c.name);
      assert.equal((await call(server.base, 'POST', `${c.inbox}/${answer.offer_id}/accept`, { cookie: helper })).status, 409, c.name);
    }
    const agreement = (await data(poster, 'GET', `/api/agreements/${agreementId}`)).agreement;
    assert.deepEqual(shape(agreement), { status: 'pending_payment', title: `Booking ${c.when}`, helper: 'u_helper', requester: 'u_poster', amount: 70, currency: 'USD', slots: [[startAt, endAt]] }, c.name);
    // The agreement screens show a job inside its task: the booking has one of
    // its own, named in the answer, with the helper, for both to open; like its
    // agreement it waits for the poster's card, and is listed with the active tasks.
    assert.ok(agreement.task_id, c.name);
    assert.equal(answer.task_id, agreement.task_id, c.name);
    for (const cookie of [poster, helper]) {
      const detail = await data(cookie, 'GET', `/api/tasks/${agreement.task_id}/detail?agreement_id=${agreementId}`);
      assert.deepEqual([detail.task.title, detail.task.status, detail.task.helper_id, detail.task.posted_by, detail.agreement.id], [`Booking ${c.when}`, 'pending_payment', 'u_helper', 'u_poster', agreementId], c.name);
      assert.deepEqual([detail.task.time.window, detail.task.time.earliest, detail.task.time.latest], [c.when, startAt, endAt], `${c.name}: its timing is the booked hours`);
      assert.ok((await data(cookie, 'GET', '/api/tasks/mine?status=open,scheduled,in_progress')).tasks.some((t) => t.id === agreement.task_id), c.name);
    }
    assert.deepEqual(await ownBooked(c.date), [10, 11], c.name);
    assert.deepEqual(await publicBooked(c.date), [10, 11], c.name);
    // The helper's day lists the agreement once, not the request beside it.
    const own = await data(helper, 'GET', `/api/schedule/my/day?date=${c.date}&tz=UTC`);
    assert.deepEqual(own.bookings.map((b) => [b.agreement_id, b.start_at, b.end_at]), [[agreementId, startAt, endAt]], c.name);
  }
  await setInstant(false);
});

test('a request declined by the helper (in an inbox or by leaving helper mode) or withdrawn by the poster frees its hours; a decline tells the poster', async () => {
  const cases = [
    { name: 'declined in the offers inbox', date: '2027-04-08', close: (id) => data(helper, 'POST', `/api/offers/${id}/decline`), told: 'Thu, Apr 8, 2:00 PM – 3:00 PM' },
    { name: 'declined in the quick offers inbox', date: '2027-04-09', close: (id) => data(helper, 'POST', `/api/quick-offers/${id}/decline`), told: 'Fri, Apr 9, 2:00 PM – 3:00 PM' },
    { name: 'withdrawn', date: '2027-04-10', close: (id) => data(poster, 'DELETE', `/api/quick-offers/${id}`) },
    { name: 'helper mode off', date: '2027-04-11', told: 'Sun, Apr 11, 2:00 PM – 3:00 PM', close: async () => {
      await data(helper, 'POST', '/api/helpers/mode', { enabled: false });
      await data(helper, 'POST', '/api/helpers/mode', { enabled: true });
    } },
  ];
  for (const c of cases) {
    const [startAt, endAt] = [`${c.date}T14:00:00Z`, `${c.date}T15:00:00Z`];
    const answer = (await book(startAt, endAt)).json.data;
    assert.deepEqual(await ownBooked(c.date), [14], c.name);
    await c.close(answer.offer_id);
    if (c.told) {
      const note = (await data(poster, 'GET', '/api/notifications?limit=50')).notifications.find((n) => n.type === 'offer_declined' && n.data.offer_id === answer.offer_id);
      assert.ok(note, c.name);
      assert.equal(note.message, `Hector H. declined your booking for ${c.told}.`, c.name);
    }
    assert.deepEqual(await ownBooked(c.date), [], c.name);
    assert.deepEqual(await publicBooked(c.date), [], c.name);
    assert.deepEqual((await data(helper, 'GET', `/api/schedule/my/day?date=${c.date}&tz=UTC`)).bookings, [], c.name);
    assert.equal((await call(server.base, 'POST', `/api/offers/${answer.offer_id}/accept`, { cookie: helper })).status, 409, c.name);
    assert.equal((await book(startAt, endAt)).status, 200, `${c.name}: the hours can be booked again`);
  }
});

test('a request for a task waits beside the helper\'s own offer on it, and is closed when another offer for the task is taken', async () => {
  const taskId = (await data(poster, 'POST', '/api/tasks', { title: 'Trim the hedge', category: 'Yard Work', comp: { mode: 'fixed', amount: 60, currency: 'USD' } })).task_id;
  const request = (await book('2027-04-16T09:00:00Z', '2027-04-16T11:00:00Z', { task_id: taskId })).json.data;
  assert.equal(request.task_id, taskId);
  const own = await data(helper, 'POST', '/api/offers', { task_id: taskId, comp: { mode: 'fixed', amount: 55, currency: 'USD' } });
  assert.equal((await incoming(request.offer_id)).status, 'pending', 'the helper\'s offer does not counter the request');
  assert.deepEqual(await publicBooked('2027-04-16'), [9, 10]);
  await data(poster, 'POST', `/api/offers/${own.offer_id}/accept`);
  assert.equal((await incoming(request.offer_id)).status, 'declined');
  assert.deepEqual(await publicBooked('2027-04-16'), []);
});

test('a booking for a posted task hires the helper for it, closes the other offers on it, and a task that has its helper takes no booking', async () => {
  const cases = [
    { name: 'instant', instant: true, date: '2027-04-26' },
    { name: 'accepted request', instant: false, date: '2027-04-27' },
  ];
  for (const c of cases) {
    const taskId = (await data(poster, 'POST', '/api/tasks', { title: `Mow the lawn (${c.name})`, category: 'Yard Work', comp: { mode: 'fixed', amount: 50, currency: 'USD' } })).task_id;
    const own = await data(helper, 'POST', '/api/offers', { task_id: taskId, comp: { mode: 'fixed', amount: 45, currency: 'USD' } });
    await setInstant(c.instant);
    const answer = (await book(`${c.date}T09:00:00Z`, `${c.date}T10:00:00Z`, { task_id: taskId })).json.data;
    let agreementId = answer.agreement_id;
    if (!c.instant) agreementId = (await data(helper, 'POST', `/api/offers/${answer.offer_id}/accept`)).agreement_id;
    assert.equal(answer.task_id, taskId, c.name);
    const detail = await data(helper, 'GET', `/api/tasks/${taskId}/detail?agreement_id=${agreementId}`);
    assert.deepEqual([detail.task.status, detail.task.helper_id, detail.viewer_role, detail.agreement.task_id], ['pending_payment', 'u_helper', 'assigned_helper', taskId], c.name);
    assert.equal((await incoming(own.offer_id)).status, 'declined', c.name);
    const again = await book(`${c.date}T12:00:00Z`, `${c.date}T13:00:00Z`, { task_id: taskId });
    assert.deepEqual([again.status, again.json.error.code], [409, 'task_not_open'], c.name);
  }
  // A request for a task its poster closed meanwhile cannot be accepted.
  const taskId = (await data(poster, 'POST', '/api/tasks', { title: 'Wash the windows', comp: { mode: 'fixed', amount: 50, currency: 'USD' } })).task_id;
  const request = (await book('2027-04-28T09:00:00Z', '2027-04-28T10:00:00Z', { task_id: taskId })).json.data;
  await data(poster, 'POST', `/api/tasks/${taskId}/close`);
  const refused = await call(server.base, 'POST', `/api/offers/${request.offer_id}/accept`, { cookie: helper });
  assert.deepEqual([refused.status, refused.json.error.code], [409, 'task_not_open']);
  assert.equal((await data(poster, 'GET', `/api/tasks/${taskId}`)).task.status, 'closed');
  await setInstant(false);
});

test('a cancelled booking ends the task made for it; a posted task is open again without the helper', async () => {
  await setInstant(true);
  const posted = (await data(poster, 'POST', '/api/tasks', { title: 'Clean the gutters', comp: { mode: 'fixed', amount: 50, currency: 'USD' } })).task_id;
  const cases = [
    { name: 'booked without a task', date: '2027-05-03', status: 'cancelled', helperId: 'u_helper' },
    { name: 'booked for a posted task', date: '2027-05-04', taskId: posted, status: 'open', helperId: null },
  ];
  for (const c of cases) {
    const answer = (await book(`${c.date}T09:00:00Z`, `${c.date}T10:00:00Z`, c.taskId ? { task_id: c.taskId } : {})).json.data;
    await data(helper, 'POST', `/api/agreements/${answer.agreement_id}/cancel`);
    const { task } = await data(poster, 'GET', `/api/tasks/${answer.task_id}`);
    assert.deepEqual([task.status, task.helper_id], [c.status, c.helperId], c.name);
    const listed = (await data(helper, 'GET', '/api/tasks/mine')).tasks.some((t) => t.id === answer.task_id);
    assert.equal(listed, c.status !== 'open', `${c.name}: the helper's own tasks hold it only while it is theirs`);
  }
  await setInstant(false);
});

test('a quick offer accepted without a task is a job inside a task of its own, talked over where it was offered', async () => {
  const offer = await data(poster, 'POST', '/api/quick-offers', { to_user_id: 'u_helper', message: 'Sweep the leaves off the deck', comp: { mode: 'fixed', amount: 30, currency: 'USD' } });
  const accepted = await data(helper, 'POST', `/api/quick-offers/${offer.offer_id}/accept`);
  assert.equal(accepted.conversation_id, offer.conversation_id);
  const { agreement } = await data(helper, 'GET', `/api/agreements/${accepted.agreement_id}`);
  assert.equal(agreement.task_id, accepted.task_id);
  const detail = await data(poster, 'GET', `/api/tasks/${agreement.task_id}/detail?agreement_id=${agreement.id}`);
  assert.deepEqual([detail.task.title, detail.task.status, detail.task.helper_id, detail.task.comp.amount, detail.agreement.id], ['Sweep the leaves off the deck', 'pending_payment', 'u_helper', 30, agreement.id]);
  assert.equal((await data(poster, 'GET', '/api/quick-offers/outgoing')).offers.find((o) => o.id === offer.offer_id).task_id, agreement.task_id, 'the offer card leads to the task');
});

test('a rebook offers the picked task to the helper, a finished one as a new copy and only once; a task under way takes none', async () => {
  const rebook = (taskId) => call(server.base, 'POST', '/api/helpers/rebook', { cookie: poster, body: { helper_id: 'u_helper', task_id: taskId } });
  const open = (await data(poster, 'POST', '/api/tasks', { title: 'Prune the apple tree', comp: { mode: 'fixed', amount: 40, currency: 'USD' } })).task_id;
  const [finished] = (await data(poster, 'GET', '/api/tasks/mine?status=completed')).tasks;
  assert.ok(finished, 'the sample has a finished task of the poster\'s');
  for (const [name, picked] of [['open', open], ['finished', finished.id]]) {
    const answer = (await rebook(picked)).json.data;
    const offer = await incoming(answer.offer_id);
    assert.deepEqual([offer.status, offer.task_id, offer.from_user_id, offer.direction], ['pending', answer.task_id, 'u_poster', 'buyer_to_helper'], name);
    const { task } = await data(helper, 'GET', `/api/tasks/${answer.task_id}`);
    assert.equal(task.status, 'open', name);
    if (name === 'open') assert.equal(answer.task_id, open);
    else assert.deepEqual([answer.task_id !== picked, task.title], [true, finished.title], `${name}: done again as a new task`);
    assert.deepEqual((await rebook(picked)).json.data, answer, `${name}: asked again, the same offer`);
    const accepted = await data(helper, 'POST', `/api/offers/${answer.offer_id}/accept`);
    assert.equal((await data(helper, 'GET', `/api/tasks/${answer.task_id}`)).task.helper_id, 'u_helper', name);
    assert.ok(accepted.agreement_id, name);
  }
  const live = await rebook(open);
  assert.deepEqual([live.status, live.json.error.code], [409, 'task_not_open']);
});

test('accepting a request whose hours were taken meanwhile is refused and books nothing', async () => {
  const request = (await book('2027-04-12T13:00:00Z', '2027-04-12T14:00:00Z')).json.data;
  // A claim cannot take the request's hours, but a time chosen on an agreement can.
  await setInstant(true);
  const other = (await book('2027-04-12T10:00:00Z', '2027-04-12T11:00:00Z')).json.data;
  await setInstant(false);
  await data(poster, 'POST', `/api/agreements/${other.agreement_id}/schedule/add`, { start_at: '2027-04-12T13:30:00Z', end_at: '2027-04-12T15:00:00Z' });
  const { agreement } = await data(poster, 'GET', `/api/agreements/${other.agreement_id}`);
  const later = agreement.schedule.proposals.find((x) => x.start_at === '2027-04-12T13:30:00.000Z');
  await data(poster, 'POST', `/api/agreements/${other.agreement_id}/schedule/select`, { slot_ids: [...agreement.schedule.selected_slot_ids, later.id] });
  const refused = await call(server.base, 'POST', `/api/offers/${request.offer_id}/accept`, { cookie: helper });
  assert.equal(refused.status, 409);
  assert.equal(refused.json.error.code, 'slot_unavailable');
  assert.equal((await incoming(request.offer_id)).status, 'pending');
  assert.ok(!(await data(helper, 'GET', '/api/agreements')).agreements.some((a) => a.schedule.proposals.some((x) => x.start_at === '2027-04-12T13:00:00.000Z')));
  await data(poster, 'POST', `/api/agreements/${other.agreement_id}/schedule/remove`, { slot_id: later.id });
  assert.equal((await data(helper, 'POST', `/api/offers/${request.offer_id}/accept`)).status, 'accepted', 'once those hours are free again');
});

test('a helper cannot claim a task\'s slot over hours they already have booked; touching hours and their own job\'s hours are no clash', async () => {
  const day = '2027-04-20';
  const at = (hour) => `${day}T${String(hour).padStart(2, '0')}:00:00Z`;
  const postTask = async (title, slots, extra = {}) => {
    const { task_id: taskId } = await data(poster, 'POST', '/api/tasks', { title, comp: { mode: 'fixed', amount: 40, currency: 'USD' }, schedule_slots: slots.map(([from, to]) => ({ start_at: at(from), end_at: at(to) })), ...extra });
    const { slots: made } = (await data(helper, 'GET', `/api/tasks/${taskId}/detail`)).task.schedule_pool;
    return { taskId, slots: made };
  };
  const claim = (t, slot) => call(server.base, 'POST', `/api/tasks/${t.taskId}/slots/${slot.id}/claim`, { cookie: helper });

  const first = await postTask('Stack firewood', [[9, 10]]);
  assert.equal((await claim(first, first.slots[0])).status, 200);
  await book(at(11), at(12));
  await setInstant(true);
  const hired = await postTask('Sweep the porch', [[13, 14]]);
  assert.equal((await book(at(13), at(14), { task_id: hired.taskId })).json.data.booking_status, 'confirmed');
  await setInstant(false);

  // One slot of this task for each clash and each non-clash.
  const cases = [
    { name: 'another claim', hours: [9, 10], clash: true },
    { name: 'a request not yet answered', hours: [11, 12], clash: true },
    { name: 'an agreement\'s chosen time', hours: [13, 14], clash: true },
    { name: 'hours touching a booked hour', hours: [10, 11], clash: false },
  ];
  const second = await postTask('Wash the car', cases.map((c) => c.hours));
  for (const [i, c] of cases.entries()) {
    const res = await claim(second, second.slots[i]);
    if (!c.clash) {
      assert.equal(res.status, 200, `${c.name}: ${res.text}`);
      continue;
    }
    assert.equal(res.status, 409, `${c.name}: ${res.text}`);
    assert.deepEqual([res.json.error.code, res.json.error.message], ['slot_unavailable', 'You already have hours booked at that time'], c.name);
  }
  const after = (await data(helper, 'GET', `/api/tasks/${second.taskId}/detail`)).task.schedule_pool.slots;
  assert.deepEqual(after.map((x) => x.claims.length), cases.map((c) => (c.clash ? 0 : 1)), 'a refused claim takes no place');
  assert.deepEqual(after.map((x) => x.remaining_workers), cases.map((c) => (c.clash ? 1 : 0)));
  // The hours of the helper's own job on a task are that job, not a clash.
  assert.equal((await claim(hired, hired.slots[0])).status, 200);
  // Released, the first claim's hours can be claimed on the other task.
  await data(helper, 'POST', `/api/tasks/${first.taskId}/slots/${first.slots[0].id}/unclaim`);
  assert.equal((await claim(second, second.slots[0])).status, 200);
  for (const [t, slot] of [[second, second.slots[0]], [second, second.slots[3]], [hired, hired.slots[0]]]) await data(helper, 'POST', `/api/tasks/${t.taskId}/slots/${slot.id}/unclaim`);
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

// A job agreed without a posted task still has a category to show: the first
// of the helper's skills that is a category of work, else the general one.
test('a task made for a booking or a quick offer takes its category from the helper\'s skills, else "Other"', async () => {
  const hector = server.app.store.collection('users').get('u_helper');
  const kept = { skills: hector.skills, helper_category_slugs: hector.helper_category_slugs };
  const cases = [
    { name: 'first skill', skills: ['Handyman', 'Yard Work'], category: 'Handyman' },
    { name: 'a skill that is no category is passed over', skills: ['Gardening', 'yard work'], category: 'Yard Work' },
    { name: 'only the chosen category slugs', skills: [], slugs: ['pet_care'], category: 'Pet Care' },
    { name: 'no skill of a category', skills: ['Gardening'], category: 'Other' },
  ];
  await setInstant(true);
  try {
    let day = 20;
    for (const c of cases) {
      Object.assign(hector, { skills: c.skills, helper_category_slugs: c.slugs || [] });
      const date = `2027-05-${day++}`;
      const booked = await data(poster, 'POST', '/api/schedule/helper/u_helper/book', { start_at: `${date}T10:00:00Z`, end_at: `${date}T11:00:00Z`, tz: 'UTC', comp: { mode: 'fixed', amount: 40, currency: 'USD' } });
      assert.equal((await data(poster, 'GET', `/api/tasks/${booked.task_id}`)).task.category, c.category, `booking: ${c.name}`);
      const quick = await data(poster, 'POST', '/api/quick-offers', { to_user_id: 'u_helper', message: 'Odd jobs', comp: { mode: 'fixed', amount: 25, currency: 'USD' } });
      const accepted = await data(helper, 'POST', `/api/quick-offers/${quick.offer_id}/accept`);
      assert.equal((await data(helper, 'GET', `/api/tasks/${accepted.task_id}`)).task.category, c.category, `quick offer: ${c.name}`);
    }
  } finally {
    Object.assign(hector, kept);
    await setInstant(false);
  }
});

// A booked task and its agreement tell the same story: both wait for the
// poster's card ("Waiting for payment") until it is authorised, then both are
// scheduled; meanwhile the task stays among the active ones.
test('a booked task reads as its agreement does, waiting for payment until the card is authorised, then scheduled', async () => {
  await setInstant(true);
  try {
    const booked = await data(poster, 'POST', '/api/schedule/helper/u_helper/book', { start_at: '2027-06-02T10:00:00Z', end_at: '2027-06-02T12:00:00Z', tz: 'UTC', comp: { mode: 'fixed', amount: 60, currency: 'USD' } });
    const reads = async () => {
      const detail = await data(poster, 'GET', `/api/tasks/${booked.task_id}/detail?agreement_id=${booked.agreement_id}`);
      const listed = (await data(helper, 'GET', '/api/tasks/mine?status=open,scheduled,in_progress')).tasks.find((t) => t.id === booked.task_id);
      const agreement = (await data(helper, 'GET', `/api/agreements/${booked.agreement_id}`)).agreement;
      return { task: detail.task.status, listed: listed && listed.status, inAgreement: agreement.task.status, agreement: agreement.status };
    };
    assert.deepEqual(await reads(), { task: 'pending_payment', listed: 'pending_payment', inAgreement: 'pending_payment', agreement: 'pending_payment' });
    const setup = await data(poster, 'POST', `/api/payments/agreement/${booked.agreement_id}/setup-intent`);
    const confirmed = await call(server.base, 'POST', '/payment-service/v1/confirm', {
      body: { client_secret: setup.client_secret, publishable_key: server.app.ctx.payments.publishableKey, card: { number: '4242424242424242', exp_month: 12, exp_year: 2034, cvc: '123' } },
    });
    assert.equal(confirmed.status, 200, confirmed.text);
    assert.deepEqual(await reads(), { task: 'scheduled', listed: 'scheduled', inAgreement: 'scheduled', agreement: 'scheduled' });
  } finally {
    await setInstant(false);
  }
});

test('a helper who never saved weekly hours sees the hours buyers can book, and changing one day keeps the others', async () => {
  await onAFreshServer(['poster', 'helper'], async (server, data, poster, helper) => {
    const nine = [9, 10, 11, 12, 13, 14, 15, 16];
    const open = async (date) => (await data(poster, 'GET', `/api/schedule/helper/u_helper?date=${date}&view=day&tz=UTC`)).availability_hours
      .filter((h) => h.available).map((h) => h.hour);
    const week = (await data(helper, 'GET', '/api/users/me')).user.availability.weekly_hours;
    assert.deepEqual(week, { Mon: nine, Tue: nine, Wed: nine, Thu: nine, Fri: nine, Sat: nine, Sun: nine });
    assert.deepEqual(await open('2027-04-12'), nine);
    // The editor saves the week it shows, with Monday's first hour taken off.
    await data(helper, 'POST', '/api/users/me/availability', { status: 'available', weekly_hours: { ...week, Mon: nine.slice(1) } });
    assert.deepEqual(await open('2027-04-12'), nine.slice(1));
    assert.deepEqual(await open('2027-04-13'), nine);
    assert.deepEqual((await data(helper, 'GET', '/api/users/me')).user.availability.weekly_hours.Tue, nine);
  });
});
