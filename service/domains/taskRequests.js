'use strict';
// A helper's requests to do tasks: listed by the helper, accepted or declined
// by the poster, changed by the helper while pending.
const M = require('./_market');
const O = require('./_offers');
const { say } = require('../lib/texts');

module.exports = (ctx) => {
  const requests = () => ctx.store.collection('task_requests');

  function view(r) {
    const task = ctx.store.collection('tasks').get(r.task_id);
    return { id: r.id, task_id: r.task_id, helper_id: r.helper_id, helper: M.card(ctx, r.helper_id), task: M.taskSummary(ctx, task), message: r.message || null, status: r.status, requested_amount: r.requested_amount ?? null, requested_currency: r.requested_currency || null, agreement_id: r.agreement_id || null, created_at: r.created_at };
  }

  function forPoster(req) {
    const r = requests().get(req.params.requestId);
    if (!r) throw ctx.fail(404, 'not_found', say`Request not found`);
    const task = ctx.store.collection('tasks').get(r.task_id);
    if (!task || task.poster_id !== req.user.id) throw ctx.fail(403, 'forbidden', say`Only the task’s poster can answer this request`);
    if (r.status !== 'pending') throw ctx.fail(409, 'request_not_pending', say`The request is ${r.status}`);
    return { r, task };
  }

  return [
    { method: 'GET', path: '/api/task-requests/mine',
      handler: (req) => ({ requests: M.all(ctx, 'task_requests').filter((r) => r.helper_id === req.user.id).sort(M.newestFirst).map(view) }) },
    { method: 'POST', path: '/api/task-requests/:requestId/accept',
      handler: (req) => {
        const { r, task } = forPoster(req);
        if (r.status !== 'pending') throw ctx.fail(409, 'request_not_pending', say`The request is ${r.status}`);
        if (task.status !== 'open' && !(task.team && task.team.enabled)) throw ctx.fail(409, 'task_not_open', say`The task is ${task.status}`);
        const comp = r.requested_amount != null ? { ...(task.comp || {}), amount: r.requested_amount, currency: r.requested_currency || (task.comp && task.comp.currency) } : task.comp;
        const agreement = M.createAgreement(ctx, { task, requesterId: task.poster_id, helperId: r.helper_id, comp, source: 'task_request', sourceId: r.id, notes: r.message || null });
        r.status = 'accepted';
        r.agreement_id = agreement.id;
        if (!(task.team && task.team.enabled)) {
          for (const other of M.all(ctx, 'task_requests')) if (other.task_id === task.id && other.id !== r.id && other.status === 'pending') {
            other.status = 'declined';
            ctx.notify(other.helper_id, { type: 'bid_declined', title: say`Task taken`, body: say`“${task.title}” went to someone else.`, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id } });
          }
          // Offers on it close too, as when an offer is the one taken.
          O.closeOthers(ctx, task, null, r.helper_id);
        }
        ctx.store.changed();
        const conversation = M.ensureConversation(ctx, task.poster_id, r.helper_id, task.id);
        return { saved: true, status: 'accepted', conversation_id: conversation.id, agreement_id: agreement.id };
      } },
    { method: 'POST', path: '/api/task-requests/:requestId/decline',
      handler: (req) => {
        const { r, task } = forPoster(req);
        if (r.status !== 'pending') throw ctx.fail(409, 'request_not_pending', say`The request is ${r.status}`);
        r.status = 'declined';
        ctx.store.changed();
        ctx.notify(r.helper_id, { type: 'bid_declined', title: say`Request declined`, body: say`Your request for “${task.title}” was declined.`, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id, request_id: r.id } });
        return { saved: true, status: 'declined' };
      } },
    { method: 'PATCH', path: '/api/task-requests/:requestId', body: ctx.schema('UpdateTaskRequestBody'),
      handler: (req) => {
        const r = requests().get(req.params.requestId);
        if (!r) throw ctx.fail(404, 'not_found', say`Request not found`);
        if (r.helper_id !== req.user.id) throw ctx.fail(403, 'forbidden', say`This request is not yours`);
        if (r.status !== 'pending') throw ctx.fail(409, 'request_not_pending', say`The request is ${r.status}`);
        if (req.body.amount != null) {
          if (req.body.amount < 0 || req.body.amount > 1000000) throw ctx.fail(422, 'validation_error', say`The amount must be between 0 and 1,000,000`);
          r.requested_amount = req.body.amount;
        }
        if (req.body.message != null) r.message = String(req.body.message).slice(0, 2000);
        r.updated_at = ctx.now();
        ctx.store.changed();
        const task = ctx.store.collection('tasks').get(r.task_id);
        if (task) ctx.notify(task.poster_id, { type: 'bid_updated', title: say`Request changed`, body: say`${req.user.display_name} changed their request for “${task.title}”.`, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id, request_id: r.id } });
        return { request: view(r) };
      } },
  ];
};
