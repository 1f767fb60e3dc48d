'use strict';
// Recurring series: a poster repeats one of their tasks on a schedule. A
// series can be paused, resumed, changed and ended; its history lists the
// tasks it made.

const S = require('./_shared');
const M = require('./_market');
const { say } = require('../lib/texts');

const FREQUENCIES = ['daily', 'weekly', 'biweekly', 'monthly'];
const DAYS = ['monday', 'tuesday', 'wednesday', 'thursday', 'friday', 'saturday', 'sunday'];

function view(ctx, r) {
  const task = r.task_id && S.col(ctx, 'tasks').get(r.task_id);
  const out = { id: r.id, title: r.title, category: r.category, task_id: r.task_id, frequency: r.frequency, is_paused: r.status === 'paused', status: r.status, created_at: r.created_at };
  for (const k of ['preferred_time', 'preferred_day', 'end_date', 'next_run_at']) if (r[k]) out[k] = r[k];
  if (task) out.source_task = { title: task.title, category: task.category };
  return out;
}

function nextRun(r, from = Date.now()) {
  const step = { daily: 1, weekly: 7, biweekly: 14, monthly: 30 }[r.frequency] || 7;
  return new Date(from + step * 86400000).toISOString();
}

function check(ctx, b) {
  if (b.frequency !== undefined && !FREQUENCIES.includes(b.frequency)) throw S.invalid(ctx, say`A task repeats daily, weekly, every two weeks or monthly`);
  if (b.preferred_day !== undefined && b.preferred_day !== '' && !DAYS.includes(String(b.preferred_day).toLowerCase())) throw S.invalid(ctx, say`The preferred day must be a day of the week`);
  if (b.preferred_time !== undefined && b.preferred_time !== '' && !/^([01]\d|2[0-3]):[0-5]\d$/.test(b.preferred_time)) throw S.invalid(ctx, say`The preferred time must be a time of day such as 09:30`);
  if (b.end_date !== undefined && b.end_date !== '' && !/^\d{4}-\d{2}-\d{2}$/.test(b.end_date)) throw S.invalid(ctx, say`The end date must be a date such as 2027-01-31`);
}

function own(ctx, id, user) {
  const r = S.mustGet(ctx, 'recurring_tasks', id, say`Recurring task`);
  if (r.user_id !== user.id) throw S.forbidden(ctx, say`This series is not yours`);
  return r;
}

const fields = { type: 'object', properties: { task_id: { type: 'string' }, frequency: { type: 'string' }, preferred_time: { type: 'string' }, preferred_day: { type: 'string' }, end_date: { type: 'string' }, title: { type: 'string', maxLength: 200 } } };

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/recurring-tasks',
    handler: (req) => ({ recurring_tasks: S.all(ctx, 'recurring_tasks').filter((r) => r.user_id === req.user.id && (req.query.active_only !== 'true' || r.status === 'active')).sort(S.newestFirst).map((r) => view(ctx, r)) }),
  },
  {
    method: 'POST', path: '/api/recurring-tasks', body: { ...fields, required: ['task_id', 'frequency'] },
    handler: (req) => {
      check(ctx, req.body);
      const task = S.mustGet(ctx, 'tasks', req.body.task_id, say`Task`);
      const poster = S.posterOf(task);
      if (poster !== req.user.id) throw S.forbidden(ctx, say`Only the poster can repeat a task`);
      const r = {
        id: ctx.id('rec'), user_id: req.user.id, task_id: task.id, title: req.body.title || task.title, category: task.category, frequency: req.body.frequency,
        preferred_time: req.body.preferred_time || undefined, preferred_day: req.body.preferred_day ? req.body.preferred_day.toLowerCase() : undefined, end_date: req.body.end_date || undefined,
        status: 'active', created_at: ctx.now(),
      };
      r.next_run_at = nextRun(r);
      S.col(ctx, 'recurring_tasks').set(r.id, r);
      ctx.store.changed();
      return { recurring_task: view(ctx, r) };
    },
  },
  { method: 'GET', path: '/api/recurring-tasks/:recurringTaskId', handler: (req) => ({ recurring_task: view(ctx, own(ctx, req.params.recurringTaskId, req.user)) }) },
  {
    method: 'PATCH', path: '/api/recurring-tasks/:recurringTaskId', body: fields,
    handler: (req) => {
      const r = own(ctx, req.params.recurringTaskId, req.user);
      if (r.status === 'ended') throw S.conflict(ctx, say`The series has ended`);
      check(ctx, req.body);
      for (const k of ['frequency', 'preferred_time', 'preferred_day', 'end_date', 'title']) if (req.body[k] !== undefined) r[k] = req.body[k] === '' ? undefined : req.body[k];
      if (req.body.frequency) r.next_run_at = nextRun(r);
      r.updated_at = ctx.now();
      ctx.store.changed();
      return { recurring_task: view(ctx, r) };
    },
  },
  {
    method: 'DELETE', path: '/api/recurring-tasks/:recurringTaskId',
    handler: (req) => {
      const r = own(ctx, req.params.recurringTaskId, req.user);
      S.col(ctx, 'recurring_tasks').delete(r.id);
      ctx.store.changed();
      return { deleted: true };
    },
  },
  {
    method: 'POST', path: '/api/recurring-tasks/:recurringTaskId/pause',
    handler: (req) => {
      const r = own(ctx, req.params.recurringTaskId, req.user);
      if (r.status !== 'active' && r.status !== 'paused') throw S.conflict(ctx, say`The series is ${r.status}`);
      r.status = 'paused';
      delete r.next_run_at;
      ctx.store.changed();
      return { status: 'paused' };
    },
  },
  {
    method: 'POST', path: '/api/recurring-tasks/:recurringTaskId/resume',
    handler: (req) => {
      const r = own(ctx, req.params.recurringTaskId, req.user);
      if (r.status !== 'active' && r.status !== 'paused') throw S.conflict(ctx, say`The series is ${r.status}`);
      r.status = 'active';
      r.next_run_at = nextRun(r);
      ctx.store.changed();
      return { status: 'active' };
    },
  },
  {
    method: 'GET', path: '/api/recurring-tasks/:recurringTaskId/history',
    handler: (req) => {
      const r = own(ctx, req.params.recurringTaskId, req.user);
      const tasks = S.all(ctx, 'tasks').filter((t) => t.id === r.task_id || t.recurring_task_id === r.id).sort(S.newestFirst)
        .map((t) => ({ id: t.id, title: t.title, status: M.taskStatus(ctx, t), created_at: t.created_at }));
      return { tasks, total_created: tasks.length };
    },
  },
];
