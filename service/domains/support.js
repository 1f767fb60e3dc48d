'use strict';
// Support tickets: the user's own tickets and their replies. Feedback opens a
// ticket too; the support team's answers arrive as replies by "support".

const S = require('./_shared');
const { say } = require('../lib/texts');

function ticketView(t) {
  const out = { id: t.id, subject: t.subject, type: t.type, status: t.status, message: t.message, created_at: t.created_at, updated_at: t.updated_at || t.created_at, unread: !!t.unread };
  if (t.resolution) out.resolution = t.resolution;
  if (t.last_reply_at) out.last_reply_at = t.last_reply_at;
  return out;
}

function own(ctx, id, user) {
  const t = S.mustGet(ctx, 'support_tickets', id, say`Ticket`);
  if (t.user_id !== user.id && !S.isModerator(user)) throw S.forbidden(ctx, say`This ticket is not yours`);
  return t;
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/support/tickets',
    handler: (req) => {
      const list = S.all(ctx, 'support_tickets').filter((t) => t.user_id === req.user.id && (!req.query.status || t.status === req.query.status)).sort(S.newestFirst);
      const page = S.intOf(req.query.page, 1, 1);
      const perPage = S.intOf(req.query.per_page, 20, 1, 100);
      return { tickets: list.slice((page - 1) * perPage, page * perPage).map(ticketView), page, per_page: perPage, total: list.length };
    },
  },
  {
    method: 'GET', path: '/api/support/tickets/:ticketId',
    handler: (req) => {
      const t = own(ctx, req.params.ticketId, req.user);
      if (t.user_id === req.user.id && t.unread) { t.unread = false; ctx.store.changed(); }
      const replies = S.all(ctx, 'support_replies').filter((r) => r.ticket_id === t.id).sort((a, b) => String(a.created_at).localeCompare(String(b.created_at)))
        .map((r) => ({ id: r.id, author: r.author, message: r.message, created_at: r.created_at }));
      return { ticket: ticketView(t), replies };
    },
  },
  {
    method: 'POST', path: '/api/support/tickets/:ticketId/reply',
    body: { type: 'object', required: ['message'], properties: { message: { type: 'string', maxLength: 5000 } } },
    handler: (req) => {
      const t = own(ctx, req.params.ticketId, req.user);
      const message = req.body.message.trim();
      if (!message) throw S.invalid(ctx, say`The message must not be empty`);
      if (t.status === 'closed') throw S.conflict(ctx, say`The ticket is closed`);
      const staff = t.user_id !== req.user.id;
      const r = { id: ctx.id('rep'), ticket_id: t.id, author: staff ? 'support' : 'user', author_id: req.user.id, message, created_at: ctx.now() };
      S.col(ctx, 'support_replies').set(r.id, r);
      t.updated_at = r.created_at;
      t.last_reply_at = r.created_at;
      if (staff) {
        t.unread = true;
        t.status = 'answered';
        S.notify(ctx, t.user_id, { type: 'support_reply', title: say`Support replied`, body: t.subject, action_url: `tundo://support/tickets/${t.id}`, data: { ticket_id: t.id } });
      } else if (t.status === 'answered' || t.status === 'resolved') {
        t.status = 'open';
      }
      ctx.store.changed();
      return { saved: true };
    },
  },
];
