'use strict';
// The in-app mailbox: every user has an address on the local domain. Mail
// between local addresses is delivered at once ("email_received"); mail to
// other addresses is kept in the sender's Sent folder only. Answers are bare
// records, without the envelope.

const S = require('./_shared');
const Mail = require('./_mail');
const { say } = require('../lib/texts');

const ADDRESS = /^[^\s@<>(),;:"]+@[^\s@<>(),;:"]+\.[^\s@<>(),;:"]+$/;

function userByAddress(ctx, address) {
  const wanted = address.toLowerCase();
  return S.all(ctx, 'users').find((u) => !u.deleted_at && Mail.addressOf(u) === wanted);
}

function view(m) {
  const out = {
    // The sender's bare address, which a reply is sent to; the name goes apart.
    id: m.id, subject: m.subject, from: m.from_email, from_email: m.from_email,
    from_name: m.from_name, to: m.to, to_email: m.to[0], body: m.body_text, body_text: m.body_text, is_read: !!m.is_read,
    is_starred: !!m.is_starred, created_at: m.created_at,
  };
  if (m.body_html) out.body_html = m.body_html;
  if (m.folder === 'inbox') out.received_at = m.created_at;
  else out.sent_at = m.created_at;
  for (const k of Object.keys(out)) if (out[k] === undefined || out[k] === null) delete out[k];
  return out;
}

function own(ctx, id, user) {
  const m = S.col(ctx, 'emails').get(id);
  if (!m || m.deleted) throw ctx.fail(404, 'not_found', say`Message not found`);
  if (m.owner_id !== user.id) throw S.forbidden(ctx, say`This message is not yours`);
  return m;
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/email/account',
    handler: (req) => ctx.raw({ success: true, account: { id: `mbx_${req.user.id}`, email: Mail.addressOf(req.user), display_name: S.displayName(req.user) } }),
  },
  {
    method: 'GET', path: '/api/email/inbox',
    handler: (req) => {
      const folder = ['inbox', 'sent', 'drafts'].includes(req.query.folder) ? req.query.folder : 'inbox';
      const page = S.intOf(req.query.page, 1, 1);
      const perPage = S.intOf(req.query.per_page, 50, 1, 100);
      const list = S.all(ctx, 'emails').filter((m) => m.owner_id === req.user.id && m.folder === folder && !m.deleted).sort(S.newestFirst);
      const rows = list.slice((page - 1) * perPage, page * perPage);
      return ctx.raw({
        success: true, emails: rows.map(view),
        pagination: { page, per_page: perPage, total: list.length, has_next: page * perPage < list.length, has_prev: page > 1 },
      });
    },
  },
  { method: 'GET', path: '/api/email/messages/:emailId', handler: (req) => ctx.raw(view(own(ctx, req.params.emailId, req.user))) },
  {
    method: 'POST', path: '/api/email/send',
    body: { type: 'object', required: ['to', 'subject', 'body'], properties: { to: { type: 'string', maxLength: 2000 }, subject: { type: 'string', maxLength: 300 }, body: { type: 'string', maxLength: 100000 } } },
    handler: (req) => {
      const named = req.body.to.split(/[,;]/).map((a) => a.trim()).filter(Boolean);
      if (!named.length) throw S.invalid(ctx, say`Name at least one recipient`);
      if (named.length > 20) throw S.invalid(ctx, say`A message can go to at most 20 recipients`);
      // The mail client also takes a neighbour's user name for their address here.
      const to = named.map((a) => {
        if (a.includes('@')) return a;
        const user = S.all(ctx, 'users').find((u) => !u.deleted_at && String(u.username || '').toLowerCase() === a.toLowerCase());
        if (!user) throw S.invalid(ctx, say`No Tundo user is called ${a}`);
        return Mail.addressOf(user);
      });
      const bad = to.find((a) => !ADDRESS.test(a));
      if (bad) throw S.invalid(ctx, say`Not an e-mail address: ${bad}`);
      const from = Mail.addressOf(req.user);
      const sent = { id: ctx.id('mail'), owner_id: req.user.id, folder: 'sent', from_name: S.displayName(req.user), from_email: from, to, subject: req.body.subject.trim(), body_text: req.body.body, is_read: true, created_at: ctx.now() };
      S.col(ctx, 'emails').set(sent.id, sent);
      for (const address of new Set(to.map((a) => a.toLowerCase()))) {
        const local = userByAddress(ctx, address);
        if (local) Mail.deliver(ctx, { to_user_id: local.id, from_name: sent.from_name, from_email: from, subject: sent.subject, body_text: sent.body_text, to });
      }
      ctx.store.changed();
      return ctx.raw({ success: true, message: say`Message sent` });
    },
  },
  {
    method: 'POST', path: '/api/email/messages/:emailId/read',
    body: { type: 'object', required: ['is_read'], properties: { is_read: { type: 'boolean' } } },
    handler: (req) => {
      const m = own(ctx, req.params.emailId, req.user);
      m.is_read = req.body.is_read;
      ctx.store.changed();
      return ctx.raw({ success: true, message: m.is_read ? say`Marked read` : say`Marked unread` });
    },
  },
  {
    method: 'DELETE', path: '/api/email/messages/:emailId',
    handler: (req) => {
      const m = own(ctx, req.params.emailId, req.user);
      S.col(ctx, 'emails').delete(m.id);
      ctx.store.changed();
      return ctx.raw({ success: true, message: say`Message deleted` });
    },
  },
  {
    method: 'GET', path: '/api/email/unread-count',
    handler: (req) => ctx.raw({ count: S.all(ctx, 'emails').filter((m) => m.owner_id === req.user.id && m.folder === 'inbox' && !m.is_read).length }),
  },
];
