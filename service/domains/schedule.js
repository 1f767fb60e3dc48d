'use strict';
// Schedules: a helper's own day and week (weekly hours, one-day changes,
// blocked hours, bookings), the bookable schedule others see, booking a slot,
// suggested times and the check-in history.

const M = require('./_market');
const O = require('./_offers');
const S = require('./_shared');
const { DEFAULT_HOURS } = require('../lib/weekly-hours');
const { say } = require('../lib/texts');

// The short day names the app keys weekly hours by, and days are named with.
const DAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const DATE = /^\d{4}-\d{2}-\d{2}$/;

// Minutes the zone is ahead of UTC at the given instant.
function offsetMinutes(zone, ms) {
  const parts = Object.fromEntries(new Intl.DateTimeFormat('en-US', { timeZone: zone, hourCycle: 'h23', year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', second: '2-digit' })
    .formatToParts(new Date(ms)).map((p) => [p.type, p.value]));
  const asUtc = Date.UTC(Number(parts.year), Number(parts.month) - 1, Number(parts.day), Number(parts.hour), Number(parts.minute), Number(parts.second));
  return Math.round((asUtc - Math.floor(ms / 1000) * 1000) / 60000);
}

// The UTC instant of a local wall-clock hour of a date in the zone.
function localToUtc(zone, date, hour) {
  const [y, m, d] = date.split('-').map(Number);
  const guess = Date.UTC(y, m - 1, d, hour);
  const first = guess - offsetMinutes(zone, guess) * 60000;
  return guess - offsetMinutes(zone, first) * 60000;
}

function todayIn(zone) {
  return new Intl.DateTimeFormat('en-CA', { timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date());
}

function dateOf(ctx, value, zone) {
  if (!value) return todayIn(zone);
  if (!DATE.test(value) || Number.isNaN(Date.parse(`${value}T00:00:00Z`))) throw S.invalid(ctx, say`The date must be a date such as 2027-01-31`);
  return value;
}

function addDays(date, n) {
  const d = new Date(`${date}T00:00:00Z`);
  d.setUTCDate(d.getUTCDate() + n);
  return d.toISOString().slice(0, 10);
}

const dayName = (date) => DAYS[new Date(`${date}T00:00:00Z`).getUTCDay()];

// The hours the helper offers on a date, before blocks and bookings.
function offeredHours(user, date) {
  const availability = user.availability || {};
  const weekly = availability.weekly_hours;
  let hours = weekly ? [...(weekly[dayName(date)] || [])] : [...DEFAULT_HOURS];
  const override = availability.date_overrides && availability.date_overrides[date];
  if (override) {
    hours = hours.filter((h) => !(override.remove || []).includes(h));
    for (const h of override.add || []) if (!hours.includes(h)) hours.push(h);
  }
  return hours.filter((h) => Number.isInteger(h) && h >= 0 && h <= 23).sort((a, b) => a - b);
}

// The date and hour of an instant on the clocks of a zone.
function homeHour(zone, ms) {
  const local = new Date(ms + offsetMinutes(zone, ms) * 60000);
  return { date: local.toISOString().slice(0, 10), hour: local.getUTCHours() };
}

function blocksOf(ctx, userId, date) {
  return S.all(ctx, 'schedule_blocks').filter((b) => b.user_id === userId && b.date === date);
}

// The date's hours as seen in `zone`. The user's weekly hours, day changes
// and blocks are hours of `home`, their own zone: each hour shown is looked
// up at the same instant there, as a booking of it is checked.
function hourSlots(ctx, user, date, zone, home = zone) {
  const booked = O.bookedIntervals(ctx, user.id);
  const slots = [];
  for (let hour = 0; hour < 24; hour += 1) {
    const start = localToUtc(zone, date, hour);
    const end = start + 3600000;
    const there = home === zone ? { date, hour } : homeHour(home, start);
    const block = blocksOf(ctx, user.id, there.date).find((b) => b.hour === there.hour);
    const offered = offeredHours(user, there.date).includes(there.hour);
    const slot = { hour, available: offered && !block, booked: booked.some((i) => i.start < end && i.end > start) };
    if (block) slot.block_reason = block.reason || 'blocked';
    slots.push(slot);
  }
  return slots;
}

function blocksFrom(slots) {
  const out = [];
  let current = null;
  for (const s of slots) {
    const open = s.available && !s.booked;
    if (current && current.available === open) current.end_hour = s.hour + 1;
    else {
      current = { label: '', start_hour: s.hour, end_hour: s.hour + 1, available: open };
      out.push(current);
    }
  }
  for (const b of out) b.label = `${String(b.start_hour).padStart(2, '0')}:00–${String(b.end_hour % 24).padStart(2, '0')}:00`;
  return out;
}

// A booking request no agreement stands behind yet: the hours it holds, for
// whom, and its task when it was made for one.
function requestedBooking(ctx, b) {
  const task = b.task_id && S.col(ctx, 'tasks').get(b.task_id);
  const requester = S.userById(ctx, b.requester_id);
  const out = { requester_name: S.displayName(requester), start_at: b.start_at, end_at: b.end_at };
  if (task) Object.assign(out, { task_id: task.id, task_title: task.title });
  if (task && task.category) out.task_category = task.category;
  if (requester && requester.photo_url) out.requester_photo_url = requester.photo_url;
  return out;
}

// The day's bookings as the helper's own schedule lists them: chosen
// agreement slots, pending requests and claimed task slots, each of the hours
// it marks booked.
function bookingsOn(ctx, user, date, zone) {
  const dayStart = localToUtc(zone, date, 0);
  const dayEnd = localToUtc(zone, addDays(date, 1), 0);
  return O.bookedIntervals(ctx, user.id).filter((i) => i.start < dayEnd && i.end > dayStart).map((i) => {
    if (i.booking) return requestedBooking(ctx, i.booking);
    const a = i.agreement;
    const task = a ? a.task_id && S.col(ctx, 'tasks').get(a.task_id) : i.task;
    const requester = S.userById(ctx, a ? a.requester_id : S.posterOf(task));
    const out = a ? {
      agreement_id: a.id, task_id: a.task_id, task_title: (task && task.title) || a.task_title || say`Task`, requester_name: S.displayName(requester),
      start_at: i.slot.start_at, end_at: i.slot.end_at, slot_id: i.slot.id, agreement_status: a.status,
    } : { task_id: task.id, task_title: task.title || say`Task`, requester_name: S.displayName(requester), start_at: i.slot.start_at, end_at: i.slot.end_at, slot_id: i.slot.id };
    if (task && task.category) out.task_category = task.category;
    if (requester && requester.photo_url) out.requester_photo_url = requester.photo_url;
    const area = task && task.location && task.location.approx_area;
    if (area) out.location_area = area;
    return out;
  });
}

function openWindows(ctx, user, date, zone, slots) {
  const out = [];
  let start = null;
  for (const s of [...slots, { hour: 24, available: false, booked: false }]) {
    const open = s.available && !s.booked;
    if (open && start === null) start = s.hour;
    if (!open && start !== null) {
      out.push({ start_at: new Date(localToUtc(zone, date, start)).toISOString(), end_at: new Date(s.hour < 24 ? localToUtc(zone, date, s.hour) : localToUtc(zone, addDays(date, 1), 0)).toISOString(), label: `${String(start).padStart(2, '0')}:00–${String(s.hour % 24).padStart(2, '0')}:00` });
      start = null;
    }
  }
  return out;
}

function helperDay(ctx, helper, date, zone) {
  const slots = hourSlots(ctx, helper, date, zone, O.zoneOf(ctx, null, helper));
  // An hour already begun can no longer be booked.
  const now = Date.now();
  for (const s of slots) if (localToUtc(zone, date, s.hour) < now) s.available = false;
  return {
    date, day_of_week: dayName(date), availability_blocks: blocksFrom(slots), availability_hours: slots,
    booked_slots: O.bookedIntervals(ctx, helper.id).filter((i) => i.start < localToUtc(zone, addDays(date, 1), 0) && i.end > localToUtc(zone, date, 0))
      .map((i) => ({ start_at: new Date(i.start).toISOString(), end_at: new Date(i.end).toISOString() })),
    open_windows: openWindows(ctx, helper, date, zone, slots),
  };
}

function mustHelper(ctx, id) {
  const helper = S.userById(ctx, id);
  if (!helper || helper.deleted_at || helper.deactivated_at || !S.isHelper(helper)) throw ctx.fail(404, 'not_found', say`Helper not found`);
  return helper;
}

// Why the interval cannot be booked: 'booked' when something else holds part
// of it, 'outside_availability' when the helper does not offer every hour of
// it; null when it is free.
function slotProblem(ctx, helper, start, end, zone) {
  if (O.bookedIntervals(ctx, helper.id).some((i) => i.start < end && i.end > start)) return 'booked';
  for (let t = start; t < end; t += 3600000) {
    const { date, hour } = homeHour(zone, t);
    if (!offeredHours(helper, date).includes(hour)) return 'outside_availability';
    if (blocksOf(ctx, helper.id, date).some((b) => b.hour === hour)) return 'outside_availability';
  }
  return null;
}

function slotFree(ctx, helper, start, end, zone) {
  return slotProblem(ctx, helper, start, end, zone) === null;
}

const hourBody = (extra = {}) => ({ type: 'object', required: ['date', 'hour'], properties: { date: { type: 'string', pattern: '^\\d{4}-\\d{2}-\\d{2}$' }, hour: { type: 'integer', minimum: 0, maximum: 23 }, ...extra } });

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/schedule/my/day',
    handler: (req) => {
      const zone = O.zoneOf(ctx, req.query.tz, req.user);
      const date = dateOf(ctx, req.query.date, zone);
      const slots = hourSlots(ctx, req.user, date, zone);
      return {
        date, timezone: zone, day_start_utc: new Date(localToUtc(zone, date, 0)).toISOString(), day_end_utc: new Date(localToUtc(zone, addDays(date, 1), 0)).toISOString(),
        bookings: bookingsOn(ctx, req.user, date, zone), availability_blocks: blocksFrom(slots), availability_hours: slots,
      };
    },
  },
  {
    method: 'GET', path: '/api/schedule/my/week',
    handler: (req) => {
      const zone = O.zoneOf(ctx, req.query.tz, req.user);
      const start = dateOf(ctx, req.query.start_date, zone);
      const days = [];
      for (let i = 0; i < 7; i += 1) {
        const date = addDays(start, i);
        const slots = hourSlots(ctx, req.user, date, zone);
        const bookings = bookingsOn(ctx, req.user, date, zone);
        days.push({
          date, day_of_week: dayName(date), booking_count: bookings.length,
          total_booked_minutes: bookings.reduce((s, b) => s + Math.round((Date.parse(b.end_at) - Date.parse(b.start_at)) / 60000), 0),
          bookings, availability: blocksFrom(slots).filter((b) => b.available).map((b) => b.label), availability_hours: slots,
        });
      }
      return { start_date: start, end_date: addDays(start, 6), timezone: zone, days };
    },
  },
  {
    method: 'GET', path: '/api/schedule/helper/:helperId',
    handler: (req) => {
      const helper = mustHelper(ctx, req.params.helperId);
      const zone = O.zoneOf(ctx, req.query.tz, helper);
      const date = dateOf(ctx, req.query.date, zone);
      const view = req.query.view === 'week' ? 'week' : 'day';
      const first = helperDay(ctx, helper, date, zone);
      const out = {
        helper_id: helper.id, helper_name: S.displayName(helper), date, timezone: zone, instant_book: !!(helper.availability && helper.availability.instant_book),
        min_hours: 1, availability_blocks: first.availability_blocks, availability_hours: first.availability_hours, booked_slots: first.booked_slots, open_windows: first.open_windows,
      };
      if (helper.photo_url) out.helper_photo_url = helper.photo_url;
      if (typeof helper.rate_hourly === 'number') out.hourly_rate = helper.rate_hourly;
      if (typeof helper.rate_minimum === 'number') out.rate_minimum = helper.rate_minimum;
      if (view === 'week') {
        out.start_date = date;
        out.end_date = addDays(date, 6);
        out.days = [0, 1, 2, 3, 4, 5, 6].map((i) => helperDay(ctx, helper, addDays(date, i), zone));
      }
      return out;
    },
  },
  {
    method: 'POST', path: '/api/schedule/helper/:helperId/book',
    body: {
      type: 'object', required: ['start_at', 'end_at'],
      properties: { task_id: { type: 'string' }, start_at: { type: 'string' }, end_at: { type: 'string' }, message: { type: 'string', maxLength: 1000 }, tz: { type: 'string' },
        comp: { type: 'object', properties: { mode: { type: 'string' }, amount: { type: 'number', minimum: 0 }, currency: { type: 'string' } } } },
    },
    handler: (req) => {
      const helper = mustHelper(ctx, req.params.helperId);
      if (helper.id === req.user.id) throw S.invalid(ctx, say`You cannot book yourself`);
      const start = Date.parse(req.body.start_at);
      const end = Date.parse(req.body.end_at);
      if (!Number.isFinite(start) || !Number.isFinite(end) || end <= start) throw S.invalid(ctx, say`The booked hours must end after they start`);
      // The booking sheet reads these codes out of the message.
      if (start < Date.now()) throw S.invalid(ctx, say`That time has already begun (past_slot)`);
      if (end - start > 12 * 3600000) throw S.invalid(ctx, say`A booking lasts at most 12 hours`);
      let task;
      if (req.body.task_id) {
        task = S.mustGet(ctx, 'tasks', req.body.task_id, say`Task`);
        const poster = S.posterOf(task);
        if (poster !== req.user.id) throw S.forbidden(ctx, say`You can only book for your own task`);
        O.mustTakeHelper(ctx, task);
      }
      const zone = O.zoneOf(ctx, null, helper);
      const problem = slotProblem(ctx, helper, start, end, zone);
      if (problem === 'outside_availability') throw ctx.fail(409, 'outside_availability', say`The helper does not offer those hours (outside_availability)`);
      if (problem) throw ctx.fail(409, 'slot_unavailable', say`The helper is not free at that time`);
      const instant = !!(helper.availability && helper.availability.instant_book);
      const hours = (end - start) / 3600000;
      const comp = req.body.comp || { mode: 'cash', amount: Math.round(hours * (helper.rate_hourly || 0) * 100) / 100, currency: helper.preferred_currency || 'CAD' };
      const booking = { id: ctx.id('bkg'), helper_id: helper.id, requester_id: req.user.id, task_id: task && task.id, start_at: new Date(start).toISOString(), end_at: new Date(end).toISOString(), message: req.body.message, comp, status: 'requested', created_at: ctx.now() };
      const out = { booking_status: 'requested', message: say`Booking requested` };
      if (task) out.task_id = task.id;
      const when = say.hours(zone, start, end);
      let link;
      if (instant) {
        const agreement = O.confirmBooking(ctx, booking);
        out.booking_status = 'confirmed';
        out.agreement_id = agreement.id;
        out.task_id = agreement.task_id;
        out.message = say`Booked`;
        link = `tundo://agreements/${agreement.id}`;
      } else {
        // Without instant booking the request waits in the helper's offers
        // inbox, holding its hours until it is answered.
        const offer = {
          id: ctx.id('offer'), kind: 'booking', booking_id: booking.id, task_id: task ? task.id : null, title: say`Booking ${when}`, when,
          from_user_id: req.user.id, to_user_id: helper.id, helper_id: helper.id, requester_id: req.user.id, direction: 'buyer_to_helper',
          message: req.body.message || null, status: 'pending', proposal: { comp }, start: booking.start_at, end: booking.end_at, created_at: ctx.now(),
        };
        S.col(ctx, 'offers').set(offer.id, offer);
        booking.offer_id = offer.id;
        out.offer_id = offer.id;
        out.conversation_id = M.ensureConversation(ctx, req.user.id, helper.id, offer.task_id).id;
        link = O.offerLink(ctx, offer);
      }
      S.col(ctx, 'bookings').set(booking.id, booking);
      S.notify(ctx, helper.id, { type: 'task_assigned', title: instant ? say`New booking` : say`Booking request`, body: instant ? say`${S.displayName(req.user)} booked ${when}.` : say`${S.displayName(req.user)} asks to book ${when}.`, action_url: link, data: { booking_id: booking.id, agreement_id: booking.agreement_id, offer_id: booking.offer_id, task_id: booking.task_id } });
      ctx.store.changed();
      return out;
    },
  },
  {
    method: 'POST', path: '/api/schedule/ai/suggest',
    body: { type: 'object', required: ['helper_id', 'preferred_date'], properties: { helper_id: { type: 'string' }, task_id: { type: 'string' }, preferred_date: { type: 'string' }, duration_minutes: { type: 'integer', minimum: 15, maximum: 720 }, tz: { type: 'string' } } },
    handler: (req) => {
      const helper = mustHelper(ctx, req.body.helper_id);
      const zone = O.zoneOf(ctx, null, helper);
      const date = dateOf(ctx, req.body.preferred_date, zone);
      const minutes = req.body.duration_minutes || 60;
      const suggestions = [];
      for (let d = 0; d < 3 && suggestions.length < 5; d += 1) {
        const day = addDays(date, d);
        for (const hour of offeredHours(helper, day)) {
          const start = localToUtc(zone, day, hour);
          const end = start + minutes * 60000;
          if (start < Date.now() || !slotFree(ctx, helper, start, end, zone)) continue;
          suggestions.push({ start_at: new Date(start).toISOString(), end_at: new Date(end).toISOString(), score: Math.round((1 - d * 0.2 - Math.abs(hour - 11) * 0.03) * 100) / 100, reason: d === 0 ? say`On your preferred day` : say.count(d, say`${d} day later`, say`${d} days later`) });
          if (suggestions.length >= 5) break;
        }
      }
      return { suggestions: suggestions.sort((a, b) => b.score - a.score), ai_powered: false };
    },
  },
  {
    method: 'POST', path: '/api/schedule/my/block', body: hourBody({ reason: { type: 'string', maxLength: 200 } }),
    handler: (req) => {
      dateOf(ctx, req.body.date, 'UTC');
      const id = `blk_${req.user.id}_${req.body.date}_${req.body.hour}`;
      S.col(ctx, 'schedule_blocks').set(id, { id, user_id: req.user.id, date: req.body.date, hour: req.body.hour, reason: req.body.reason, created_at: ctx.now() });
      ctx.store.changed();
      const out = { saved: true, date: req.body.date, hour: req.body.hour };
      if (req.body.reason) out.reason = req.body.reason;
      return out;
    },
  },
  {
    method: 'DELETE', path: '/api/schedule/my/block', body: hourBody(),
    handler: (req) => {
      const removed = S.col(ctx, 'schedule_blocks').delete(`blk_${req.user.id}_${req.body.date}_${req.body.hour}`);
      ctx.store.changed();
      return { removed, date: req.body.date, hour: req.body.hour };
    },
  },
  {
    method: 'POST', path: '/api/schedule/my/hour', body: hourBody({ available: { type: 'boolean' } }),
    handler: (req) => {
      dateOf(ctx, req.body.date, 'UTC');
      const { date, hour } = req.body;
      const availability = { ...(req.user.availability || {}) };
      const overrides = { ...(availability.date_overrides || {}) };
      const o = { add: [...((overrides[date] && overrides[date].add) || [])], remove: [...((overrides[date] && overrides[date].remove) || [])] };
      const want = req.body.available !== undefined ? req.body.available : !offeredHours(req.user, date).includes(hour);
      o.add = o.add.filter((h) => h !== hour);
      o.remove = o.remove.filter((h) => h !== hour);
      (want ? o.add : o.remove).push(hour);
      overrides[date] = o;
      availability.date_overrides = overrides;
      req.user.availability = availability;
      ctx.store.changed();
      return { saved: true, date, hour, available: offeredHours(req.user, date).includes(hour) };
    },
  },
  {
    method: 'GET', path: '/api/checkins/history',
    handler: (req) => {
      const mine = new Set(S.all(ctx, 'agreements').filter((a) => a.helper_id === req.user.id || a.requester_id === req.user.id).map((a) => a.id));
      const history = S.all(ctx, 'checkins').filter((c) => mine.has(c.agreement_id)).sort(S.newestFirst).slice(0, 200).map((c) => {
        const out = { id: c.id, agreement_id: c.agreement_id, type: c.type, role: c.user_id === req.user.id ? 'helper' : 'requester', location: c.location, location_verified: !!c.location_verified, session_id: c.session_id, created_at: c.created_at };
        if (c.distance_meters !== undefined) out.distance_meters = c.distance_meters;
        if (c.duration_minutes !== undefined) out.duration_minutes = c.duration_minutes;
        if (c.final !== undefined) out.final = c.final;
        return out;
      });
      return { history };
    },
  },
];
