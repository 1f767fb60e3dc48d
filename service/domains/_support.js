'use strict';
// A support ticket opened for a user (from the support screens or with
// feedback sent from the app).

const S = require('./_shared');
const { say } = require('../lib/texts');

function openTicket(ctx, user, { subject, type, message }) {
  const t = { id: ctx.id('tkt'), user_id: user.id, subject: subject || say`Feedback`, type: type || 'general', status: 'open', message, created_at: ctx.now(), unread: false };
  S.col(ctx, 'support_tickets').set(t.id, t);
  ctx.store.changed();
  return t;
}

module.exports = { openTicket };
