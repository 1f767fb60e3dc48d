'use strict';
// A helper who deletes or deactivates the account leaves the market as one who
// turns helper mode off: their bookings are cancelled (held payments given
// back), booking requests still waiting for them declined and their claimed
// slots freed, each poster told. Finished work, its money and receipts stay.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { call, signIn, signInAs, accounts, onAFreshServer } = require('./helpers');

const password = accounts.helper[1];
const cases = [
  { name: 'deleted', leave: (base, cookie) => call(base, 'DELETE', '/api/users/me', { cookie, body: { current_password: password } }) },
  { name: 'deactivated', leave: (base, cookie) => call(base, 'POST', '/api/users/me/deactivate', { cookie, body: { current_password: password } }), comesBack: true },
];

test('deleting or deactivating a helper account releases their bookings, requests and claims and tells the posters', async () => {
  for (const c of cases) {
    await onAFreshServer(['poster', 'helper'], async (server, data, poster, helper) => {
      const book = (startAt, endAt, extra = {}) => data(poster, 'POST', '/api/schedule/helper/u_helper/book', {
        start_at: startAt, end_at: endAt, tz: 'UTC', comp: { mode: 'fixed', amount: 70, currency: 'USD' }, ...extra,
      });
      const setInstant = (on) => data(helper, 'POST', '/api/users/me/availability', { status: 'available', instant_book: on });

      await setInstant(false);
      const request = await book('2027-05-03T14:00:00Z', '2027-05-03T15:00:00Z');
      await setInstant(true);
      const task = await data(poster, 'POST', '/api/tasks', { title: 'Trim the hedge', category: 'Yard Work', comp: { mode: 'fixed', amount: 70, currency: 'USD' } });
      const booked = await book('2027-05-04T10:00:00Z', '2027-05-04T12:00:00Z', { task_id: task.task_id });
      assert.equal(booked.booking_status, 'confirmed', c.name);
      const pooled = await data(poster, 'POST', '/api/tasks', { title: 'Paint the shed', category: 'Yard Work', comp: { mode: 'fixed', amount: 80, currency: 'USD' }, schedule_slots: [{ start_at: '2027-05-05T09:00:00Z', end_at: '2027-05-05T11:00:00Z' }] });
      const slot = (await data(helper, 'GET', `/api/tasks/${pooled.task_id}/detail`)).task.schedule_pool.slots[0];
      await data(helper, 'POST', `/api/tasks/${pooled.task_id}/slots/${slot.id}/claim`);

      const store = server.app.store;
      // A fixed-price job whose chosen time began an hour ago, not read since.
      const begun = { id: 'aslot_begun', start_at: new Date(Date.now() - 3600000).toISOString(), end_at: new Date(Date.now() + 3600000).toISOString() };
      store.collection('agreements').get('agr_noshow').schedule = { proposals: [begun], selected_slot_ids: [begun.id] };
      const money = () => ['transactions', 'receipts'].map((name) => JSON.stringify([...store.collection(name).values()].filter((r) => r.user_id === 'u_helper')));
      const moneyBefore = money();
      const left = await c.leave(server.base, helper);
      assert.equal(left.status, 200, `${c.name}: ${left.text}`);

      const agreement = async (id) => (await data(poster, 'GET', `/api/agreements/${id}`)).agreement;
      // Booked work that has not begun ends; a held payment goes back to the poster.
      assert.equal((await agreement(booked.agreement_id)).status, 'cancelled', c.name);
      const fence = await agreement('agr_fence');
      assert.deepEqual([fence.status, fence.payment.status], ['cancelled', 'released'], c.name);
      // The posted task opens again without the helper.
      const reopened = (await data(poster, 'GET', `/api/tasks/${task.task_id}/detail`)).task;
      assert.deepEqual([reopened.status, reopened.helper_id], ['open', null], c.name);
      // Work under way and finished work stay as they are.
      assert.equal((await agreement('agr_extend')).status, 'in_progress', c.name);
      assert.equal((await agreement('agr_noshow')).status, 'in_progress', `${c.name}: work whose time has begun is under way`);
      const done = await agreement('agr_done');
      assert.deepEqual([done.status, done.payment.status], ['completed', 'paid'], c.name);
      assert.deepEqual(money(), moneyBefore, `${c.name}: the helper's entries and receipts are kept`);
      // The waiting request is declined and the claimed place is free again.
      const offer = (await data(poster, 'GET', '/api/quick-offers/outgoing')).offers.find((o) => o.id === request.offer_id);
      assert.equal(offer.status, 'declined', c.name);
      const after = (await data(poster, 'GET', `/api/tasks/${pooled.task_id}/detail`)).task.schedule_pool.slots[0];
      assert.deepEqual([after.claims.length, after.remaining_workers], [0, 1], c.name);
      // The poster is told under the name they booked.
      const notes = (await data(poster, 'GET', '/api/notifications?limit=100')).notifications;
      const cancelled = notes.find((n) => n.type === 'task_cancelled' && n.data.agreement_id === booked.agreement_id);
      assert.equal(cancelled && cancelled.message, 'Hector H. is no longer available.', c.name);
      const declined = notes.find((n) => n.type === 'offer_declined' && n.data.offer_id === request.offer_id);
      assert.equal(declined && declined.message, 'Hector H. declined your booking for Mon, May 3, 2:00 PM – 3:00 PM.', c.name);
      // Nobody books someone who has left.
      const again = await call(server.base, 'POST', '/api/schedule/helper/u_helper/book', { cookie: poster, body: { start_at: '2027-05-06T10:00:00Z', end_at: '2027-05-06T11:00:00Z', tz: 'UTC' } });
      assert.equal(again.status, 404, `${c.name}: ${again.text}`);

      if (!c.comesBack) return;
      // Signing in again reactivates the account; nothing released comes back.
      const [back] = await signInAs(server.base, 'helper');
      assert.equal((await data(back, 'GET', `/api/agreements/${booked.agreement_id}`)).agreement.status, 'cancelled');
      assert.equal((await data(back, 'GET', '/api/offers?limit=100')).offers.find((o) => o.id === request.offer_id).status, 'declined');
      assert.equal((await data(back, 'GET', `/api/tasks/${pooled.task_id}/detail`)).task.schedule_pool.slots[0].claims.length, 0);
      assert.equal((await book('2027-05-06T10:00:00Z', '2027-05-06T11:00:00Z')).booking_status, 'confirmed', 'bookable again');
    });
  }
});

// What a helper sent and nobody answered is withdrawn when the account goes,
// so no poster can still make an agreement with them; turning helper mode off
// leaves it waiting.
test('deleting or deactivating an account withdraws the offers and requests it sent; helper mode off keeps them', async () => {
  const leaving = [
    ...cases.map((c) => ({ ...c, gone: true })),
    { name: 'helper mode off', leave: (base, cookie) => call(base, 'POST', '/api/helpers/mode', { cookie, body: { enabled: false } }) },
  ];
  for (const c of leaving) {
    await onAFreshServer(['poster', 'helper'], async (server, data, poster, helper) => {
      const offered = await data(helper, 'POST', '/api/offers', { task_id: 'task_s_couch', message: 'I can carry it', comp: { mode: 'fixed', amount: 40, currency: 'USD' } });
      const quick = await data(helper, 'POST', '/api/quick-offers', { to_user_id: 'u_poster', message: 'Snow shovelling' });
      const left = await c.leave(server.base, helper);
      assert.equal(left.status, 200, `${c.name}: ${left.text}`);

      const status = c.gone ? 'withdrawn' : 'pending';
      const offers = (await data(poster, 'GET', '/api/offers?limit=100')).offers;
      for (const id of [offered.offer_id, 'offer_s_fence_h']) assert.equal(offers.find((o) => o.id === id).status, status, `${c.name}: ${id}`);
      const incoming = (await data(poster, 'GET', '/api/quick-offers/incoming')).offers;
      assert.equal(incoming.find((o) => o.id === quick.offer_id).status, status, c.name);
      assert.equal(server.app.store.collection('task_requests').get('treq_s_leaves_h').status, status, c.name);
      if (!c.gone) return;
      // Accepting any of them is refused and makes no agreement.
      const before = server.app.store.collection('agreements').size;
      const refusals = [
        [`/api/offers/${offered.offer_id}/accept`, 'offer_not_pending'],
        ['/api/offers/offer_s_fence_h/accept', 'offer_not_pending'],
        [`/api/quick-offers/${quick.offer_id}/accept`, 'offer_not_pending'],
        ['/api/task-requests/treq_s_leaves_h/accept', 'request_not_pending'],
      ];
      for (const [path, code] of refusals) {
        const res = await call(server.base, 'POST', path, { cookie: poster });
        assert.deepEqual([res.status, res.json.error.code], [409, code], `${c.name} ${path}: ${res.text}`);
      }
      assert.equal(server.app.store.collection('agreements').size, before, c.name);
    });
  }
});

// A poster who goes leaves no open task to offer on and no helper booked for
// later: open tasks close with their offers and requests declined, bookings not
// yet begun are cancelled with their holds released, each helper told.
test('deleting or deactivating a posting account closes its open tasks and cancels its bookings not yet begun', async () => {
  for (const c of [
    { ...cases[0], leave: (base, cookie) => call(base, 'DELETE', '/api/users/me', { cookie, body: { current_password: accounts.poster[1] } }) },
    { ...cases[1], leave: (base, cookie) => call(base, 'POST', '/api/users/me/deactivate', { cookie, body: { current_password: accounts.poster[1] } }) },
  ]) {
    await onAFreshServer(['poster', 'helper'], async (server, data, poster, helper) => {
      const store = server.app.store;
      const record = (name, id) => store.collection(name).get(id);
      const money = () => ['transactions', 'receipts'].map((name) => JSON.stringify([...store.collection(name).values()].filter((r) => r.user_id === 'u_poster')));
      const moneyBefore = money();
      const left = await c.leave(server.base, poster);
      assert.equal(left.status, 200, `${c.name}: ${left.text}`);

      // Open tasks are closed; what was offered or asked on them is declined.
      for (const id of ['task_s_fence', 'task_s_leaves', 'task_s_couch', 'task_s_dogwalk']) assert.equal(record('tasks', id).status, 'cancelled', `${c.name}: ${id}`);
      assert.equal(record('offers', 'offer_s_fence_h').status, 'declined', c.name);
      assert.equal(record('offers', 'offer_s_dog_b').status, 'declined', c.name);
      assert.equal(record('task_requests', 'treq_s_leaves_h').status, 'declined', c.name);
      assert.equal(record('task_requests', 'treq_s_leaves_b').status, 'declined', c.name);
      // Its quick offer waiting for the helper is withdrawn.
      const quick = await call(server.base, 'POST', '/api/quick-offers/qoffer_s_gutter/accept', { cookie: helper });
      assert.deepEqual([quick.status, quick.json.error.code], [409, 'offer_not_pending'], c.name);
      // Nobody offers on or asks for a task whose poster has gone: refused as
      // on any cancelled task (or as to a deleted person).
      const tries = [
        ['/api/offers', { task_id: 'task_s_fence', message: 'Still here' }],
        ['/api/offers', { task_id: 'task_s_couch', message: 'Still here' }],
        ['/api/tasks/task_s_dogwalk/request', { message: 'Me' }],
      ];
      for (const [path, body] of tries) {
        const res = await call(server.base, 'POST', path, { cookie: helper, body });
        assert.ok([403, 404, 409].includes(res.status), `${c.name} ${path}: ${res.status} ${res.text}`);
      }
      // Bookings not yet begun end, holds released; the task goes with them.
      const agreement = async (cookie, id) => (await data(cookie, 'GET', `/api/agreements/${id}`)).agreement;
      const fence = await agreement(helper, 'agr_fence');
      assert.deepEqual([fence.status, fence.payment.status], ['cancelled', 'released'], c.name);
      assert.equal(record('tasks', 't_fence').status, 'cancelled', c.name);
      assert.equal(record('agreements', 'agr_tutoring').status, 'cancelled', c.name);
      // Work under way, disputed and finished work stay as they are, and the poster's money with them.
      assert.equal((await agreement(helper, 'agr_extend')).status, 'in_progress', c.name);
      assert.equal((await agreement(helper, 'agr_moving')).status, 'disputed', c.name);
      const done = await agreement(helper, 'agr_done');
      assert.deepEqual([done.status, done.payment.status], ['completed', 'paid'], c.name);
      assert.equal(record('agreements', 'agr_s_meals').status, 'completion_payment_pending', c.name);
      assert.deepEqual(money(), moneyBefore, `${c.name}: no fee is charged and entries and receipts are kept`);

      // Each helper hears of it as of a poster's cancel, and of the declined offer.
      const notes = (await data(helper, 'GET', '/api/notifications?limit=100')).notifications;
      const cancelled = notes.find((n) => n.type === 'task_cancelled' && n.data.agreement_id === 'agr_fence');
      assert.equal(cancelled && cancelled.message, '“Paint the backyard fence”: Paula P. cancelled the agreement.', c.name);
      const declined = notes.find((n) => n.type === 'offer_declined' && n.data.offer_id === 'offer_s_fence_h');
      assert.equal(declined && declined.message, 'Paula P. declined your offer.', c.name);
      const removed = notes.find((n) => n.type === 'task_cancelled' && n.data.task_id === 'task_s_leaves');
      assert.ok(removed, c.name);
    });
  }
});

// Nothing goes on acting for an account that has gone: what was offered to it
// is declined (the senders told), its searches stop alerting (a deleted one's
// go), the invoices it sent can no longer be paid, its pushes and background
// checks stop, and it leaves its circles and teams. A reactivated account gets
// none of it back.
test('an account that goes declines what was offered to it and stops acting: searches, invoices, pushes, circles and teams', async () => {
  for (const c of cases) {
    await onAFreshServer(['poster', 'helper', 'mod'], async (server, data, poster, helper, mod) => {
      const store = server.app.store;
      const record = (name, id) => store.collection(name).get(id);
      const offered = await data(poster, 'POST', '/api/offers', { task_id: 'task_s_couch', to_user_id: 'u_helper', message: 'Could you carry it?' });
      await data(helper, 'POST', '/api/push/register', { token: 'tok-hector-desk', device_type: 'desktop' });
      await data(helper, 'POST', '/api/verification/background-check', { provider: 'certn' });
      await data(poster, 'PUT', '/api/helpers/preferred/u_helper');
      await data(poster, 'PUT', '/api/users/me/saved-helpers/u_helper');
      const yardSearch = (await data(poster, 'POST', '/api/search/save', { name: 'Handy people', search_type: 'helpers', query: 'handyman' })).saved_search;
      const left = await c.leave(server.base, helper);
      assert.equal(left.status, 200, `${c.name}: ${left.text}`);

      // The quick offer and the task offer made to Hector are declined, and Paula hears so.
      for (const id of ['qoffer_s_gutter', offered.offer_id]) assert.equal(record('offers', id).status, 'declined', `${c.name}: ${id}`);
      const notes = (await data(poster, 'GET', '/api/notifications?limit=100')).notifications;
      for (const id of ['qoffer_s_gutter', offered.offer_id]) {
        const note = notes.find((n) => n.type === 'offer_declined' && n.data.offer_id === id);
        assert.equal(note && note.message, 'Hector H. declined your offer.', `${c.name}: ${id}`);
      }
      // A deleted account's searches go; a deactivated one's stay, without alerts.
      const search = record('saved_searches', 'ss_s_yard');
      if (c.comesBack) assert.equal(search.alert_enabled, false, c.name);
      else assert.equal(search, undefined, c.name);
      const yard = await data(poster, 'POST', '/api/tasks', { title: 'Mow the lawn', category: 'Yard Work', neighborhood_id: 'nb_maple', comp: { mode: 'fixed', amount: 30, currency: 'USD' } });
      const told = [...store.collection('notifications').values()].filter((n) => n.user_id === 'u_helper' && n.data && n.data.task_id === yard.task_id);
      assert.deepEqual(told, [], `${c.name}: no alert for a new matching task`);
      // The invoice Hector sent can no longer be paid through its link.
      assert.equal(record('direct_invoices', 'inv_gutters').status, 'void', c.name);
      const shown = await data(null, 'GET', '/pay/invoice/pYk3Qz8sVb1mR7tN2wXe');
      assert.equal(shown.invoice.status, 'void', c.name);
      const pay = await call(server.base, 'POST', '/pay/invoice/pYk3Qz8sVb1mR7tN2wXe/intent', {});
      assert.equal(pay.status, 409, `${c.name}: ${pay.text}`);
      assert.equal(record('direct_invoices', 'inv_paid').status, 'paid', `${c.name}: a paid invoice stays paid`);
      // His devices get no more pushes; the check he asked for is not answered for a deleted account.
      assert.equal((await call(server.base, 'GET', '/device/push?token=tok-hector-desk', {})).status, 404, c.name);
      const check = [...store.collection('background_checks').values()].find((x) => x.user_id === 'u_helper');
      assert.equal(check.status, c.comesBack ? 'pending' : 'cancelled', c.name);
      // Morgan's friend request to him is answered.
      assert.equal(record('friend_requests', 'frq_mod_helper').status, 'declined', c.name);
      assert.ok(!(await data(mod, 'GET', '/api/friends/requests')).outgoing.some((r) => r.id === 'frq_mod_helper'), c.name);
      // Others no longer see him in the circle or among their chosen helpers; the team he led has closed.
      for (const list of ['/api/helpers/preferred', '/api/users/me/saved-helpers']) assert.ok(!(await data(poster, 'GET', list)).helpers.some((h) => h.id === 'u_helper'), `${c.name}: ${list}`);
      // Nor in the lists of helpers and neighbours.
      const people = [
        ['GET', '/api/categories/cat_handyman/helpers', (d) => d.helpers],
        ['POST', `/api/search/saved/${yardSearch.id}/run`, (d) => d.helpers],
        ['GET', '/api/leaderboard', (d) => [...d.leaders, ...d.neighborhood_leaders].map((l) => l.user || l)],
        ['GET', '/api/community/mention-search?q=hector', (d) => d.users],
      ];
      for (const [method, path, rows] of people) assert.ok(!rows(await data(poster, method, path)).some((u) => (u.id || u.user_id) === 'u_helper'), `${c.name}: ${path}`);
      const members = (await data(poster, 'GET', '/api/circles/cir_garden/members')).members;
      assert.ok(!members.some((m) => m.id === 'u_helper'), c.name);
      assert.equal(record('teams', 'team_movers'), undefined, c.name);
      assert.ok(![...store.collection('team_members').values()].some((m) => m.user_id === 'u_helper' || m.team_id === 'team_movers'), c.name);

      if (!c.comesBack) return;
      // Signing in again brings none of it back.
      const [back] = await signInAs(server.base, 'helper');
      assert.equal((await data(back, 'GET', '/api/search/saved')).savedSearches.find((x) => x.id === 'ss_s_yard').alert_enabled, false);
      assert.equal((await data(back, 'GET', '/api/direct-invoices/inv_gutters')).invoice.status, 'void');
      assert.equal(record('offers', 'qoffer_s_gutter').status, 'declined');
    });
  }
});

// A poster who goes ends the series that repeat their tasks and leaves their
// circles (an admin's passes to the longest member, a circle left empty
// closes); an invoice sent to them stays payable as it was.
test('an account that goes ends its recurring series and leaves its circles; invoices sent to it stay payable', async () => {
  const password = accounts.poster[1];
  for (const c of [
    { name: 'deleted', leave: (base, cookie) => call(base, 'DELETE', '/api/users/me', { cookie, body: { current_password: password } }) },
    { name: 'deactivated', leave: (base, cookie) => call(base, 'POST', '/api/users/me/deactivate', { cookie, body: { current_password: password } }) },
  ]) {
    await onAFreshServer(['poster', 'helper'], async (server, data, poster, helper) => {
      const store = server.app.store;
      const billed = (await data(helper, 'POST', '/api/direct-invoices', { description: 'Hedge trimming', amount_cents: 4000, currency: 'USD', customer_email: 'paula@tundo.test' })).invoice;
      const left = await c.leave(server.base, poster);
      assert.equal(left.status, 200, `${c.name}: ${left.text}`);

      for (const id of ['rec_garden', 'rec_paused']) {
        const series = store.collection('recurring_tasks').get(id);
        assert.deepEqual([series.status, series.next_run_at], ['ended', undefined], `${c.name}: ${id}`);
      }
      const garden = await data(helper, 'GET', '/api/circles/cir_garden/members');
      assert.ok(!garden.members.some((m) => m.id === 'u_poster'), c.name);
      assert.equal(garden.members.find((m) => m.id === 'u_helper').role, 'admin', `${c.name}: the longest member takes over`);
      assert.equal(store.collection('circles').get('cir_parents'), undefined, `${c.name}: a circle left empty closes`);

      const invoice = await data(helper, 'GET', `/api/direct-invoices/${billed.id}`);
      assert.equal(invoice.invoice.status, 'pending', c.name);
      const pay = await call(server.base, 'POST', `/pay/invoice/${billed.token}/intent`, {});
      assert.equal(pay.status, 200, `${c.name}: ${pay.text}`);
    });
  }
});

// Nothing new is addressed to a deactivated account while it is away: no
// offer, quick offer, buyer's offer, team invitation or circle membership.
test('a deactivated account takes no new offers, invitations or memberships', () => onAFreshServer(['poster', 'helper'], async (server, data, poster, helper) => {
  const team = (await data(helper, 'POST', '/api/teams', { name: 'Hedge crew' })).team;
  const task = await data(poster, 'POST', '/api/tasks', { title: 'Sweep the porch', comp: { mode: 'fixed', amount: 20, currency: 'USD' } });
  const mod = await signIn(server.base, ...accounts.mod);
  const gone = await call(server.base, 'POST', '/api/users/me/deactivate', { cookie: mod, body: { current_password: accounts.mod[1] } });
  assert.equal(gone.status, 200, gone.text);
  const tries = [
    [poster, '/api/offers', { task_id: task.task_id, to_user_id: 'u_mod', message: 'Could you?' }],
    [poster, '/api/quick-offers', { to_user_id: 'u_mod', message: 'Snow shovelling' }],
    [poster, `/api/tasks/${task.task_id}/buyer-offers`, { helper_id: 'u_mod', comp: { mode: 'fixed', amount: 20, currency: 'USD' } }],
    [helper, `/api/teams/${team.id}/invite`, { user_id: 'u_mod' }],
    [poster, '/api/circles/cir_parents/members', { user_id: 'u_mod' }],
  ];
  for (const [cookie, path, body] of tries) {
    const res = await call(server.base, 'POST', path, { cookie, body });
    assert.equal(res.status, 404, `${path}: ${res.text}`);
  }
}));

test('a helper who has left helper mode can decline a team invitation but not accept it; a deactivated account is no longer counted in its neighbourhood', () => onAFreshServer(['helper', 'poster'], async (server, data, helper, poster) => {
  const members = async () => (await data(poster, 'GET', '/api/neighborhoods/nb_maple/stats')).members;
  const before = await members();
  await data(helper, 'POST', '/api/helpers/mode', { enabled: false });
  const accepted = await call(server.base, 'POST', '/api/teams/invitations/tinv_helper_pets/accept', { cookie: helper });
  assert.equal(accepted.status, 422, accepted.text);
  assert.match(accepted.text, /Only helpers can join a team/);
  const declined = await call(server.base, 'POST', '/api/teams/invitations/tinv_helper_pets/decline', { cookie: helper });
  assert.equal(declined.status, 200, declined.text);

  const left = await call(server.base, 'POST', '/api/users/me/deactivate', { cookie: helper, body: { current_password: accounts.helper[1] } });
  assert.equal(left.status, 200, left.text);
  assert.equal(await members(), before - 1);
}));
