'use strict';
// The in-app mailbox's addresses, and mail the server itself delivers to a
// local user's inbox (receipts, reports).

const S = require('./_shared');
const texts = require('../lib/texts');

const DOMAIN = 'tundo.local';

function addressOf(user) {
  const local = String(user.username || user.id).toLowerCase().replace(/[^a-z0-9._-]/g, '') || user.id;
  return `${local}@${DOMAIN}`;
}

// Puts a message in a local user's inbox and tells them; what the server
// writes itself is written in the recipient's saved language, as a mail is
// written once.
function deliver(ctx, { to_user_id, from_name, from_email, subject, body_text, to }) {
  const user = S.userById(ctx, to_user_id);
  if (!user) return undefined;
  const language = texts.languageOfUser(user);
  const m = {
    id: ctx.id('mail'), owner_id: user.id, folder: 'inbox', from_name, from_email, to: to || [addressOf(user)],
    subject: S.text(texts.render(subject, language), 300), body_text: S.text(texts.render(body_text, language), 100000), is_read: false, created_at: ctx.now(),
  };
  S.col(ctx, 'emails').set(m.id, m);
  ctx.store.changed();
  S.emitToUser(ctx, user.id, 'email_received', { id: m.id, subject: m.subject });
  return m;
}

module.exports = { addressOf, deliver };
