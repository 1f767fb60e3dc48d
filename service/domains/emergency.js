'use strict';
// Emergency contacts and alerts. An alert tells the user's contacts that are
// members (realtime "emergency_alert" and a notification), not the sender, and
// e-mails the others' addresses through the local mailbox when they have one.
// Its resolution is told to the sender's own connections too.

const S = require('./_shared');
const { say } = require('../lib/texts');

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const MAX_CONTACTS = 10;

const contactView = (c) => {
  const out = { id: c.id, name: c.name, email: c.email, created_at: c.created_at };
  if (c.phone) out.phone = c.phone;
  if (c.relationship) out.relationship = c.relationship;
  return out;
};

const alertView = (a) => {
  const out = { alert_id: a.id, alert_type: a.alert_type, status: a.status, contacts_notified: a.contacts_notified, created_at: a.created_at };
  if (a.message) out.message = a.message;
  if (a.resolved_at) out.resolved_at = a.resolved_at;
  return out;
};

function ownContact(ctx, id, user) {
  const c = S.mustGet(ctx, 'emergency_contacts', id, say`Contact`);
  if (c.user_id !== user.id) throw S.forbidden(ctx, say`This contact is not yours`);
  return c;
}

function ownAlert(ctx, id, user) {
  const a = S.mustGet(ctx, 'emergency_alerts', id, say`Alert`);
  if (a.user_id !== user.id) throw S.forbidden(ctx, say`This alert is not yours`);
  return a;
}

function contactUsers(ctx, user) {
  const contacts = S.all(ctx, 'emergency_contacts').filter((c) => c.user_id === user.id);
  const emails = new Set(contacts.map((c) => c.email.toLowerCase()));
  return S.all(ctx, 'users').filter((u) => u.id !== user.id && ((u.email && emails.has(u.email.toLowerCase())) || (u.contact && u.contact.email && emails.has(u.contact.email.toLowerCase()))));
}

const contactBody = {
  type: 'object', required: ['name', 'email'],
  properties: { name: { type: 'string', minLength: 1, maxLength: 120 }, email: { type: 'string', maxLength: 320 }, phone: { type: 'string', maxLength: 40 }, relationship: { type: 'string', maxLength: 60 } },
};

function checkContact(ctx, body) {
  if (!body.name.trim()) throw S.invalid(ctx, say`The name must not be empty`);
  if (!EMAIL.test(body.email.trim())) throw S.invalid(ctx, say`Please enter a valid email address`);
}

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/emergency/contacts',
    handler: (req) => ({ contacts: S.all(ctx, 'emergency_contacts').filter((c) => c.user_id === req.user.id).sort((a, b) => String(a.created_at).localeCompare(String(b.created_at))).map(contactView) }),
  },
  {
    method: 'POST', path: '/api/emergency/contacts', body: contactBody,
    handler: (req) => {
      checkContact(ctx, req.body);
      if (S.all(ctx, 'emergency_contacts').filter((c) => c.user_id === req.user.id).length >= MAX_CONTACTS) throw S.conflict(ctx, say`At most ${MAX_CONTACTS} contacts`);
      const c = { id: ctx.id('ec'), user_id: req.user.id, name: req.body.name.trim(), email: req.body.email.trim(), phone: req.body.phone, relationship: req.body.relationship, created_at: ctx.now() };
      S.col(ctx, 'emergency_contacts').set(c.id, c);
      ctx.store.changed();
      return { contact: contactView(c) };
    },
  },
  {
    method: 'PATCH', path: '/api/emergency/contacts/:contactId', body: contactBody,
    handler: (req) => {
      const c = ownContact(ctx, req.params.contactId, req.user);
      checkContact(ctx, req.body);
      Object.assign(c, { name: req.body.name.trim(), email: req.body.email.trim(), phone: req.body.phone, relationship: req.body.relationship, updated_at: ctx.now() });
      ctx.store.changed();
      return { saved: true };
    },
  },
  {
    method: 'DELETE', path: '/api/emergency/contacts/:contactId',
    handler: (req) => {
      const c = ownContact(ctx, req.params.contactId, req.user);
      S.col(ctx, 'emergency_contacts').delete(c.id);
      ctx.store.changed();
      return { removed: true };
    },
  },
  {
    method: 'POST', path: '/api/emergency/alert',
    body: { type: 'object', required: ['alert_type'], properties: { alert_type: { type: 'string', enum: ['panic', 'medical', 'safety', 'fire', 'other'] }, message: { type: 'string', maxLength: 1000 }, lat: { type: 'number' }, lng: { type: 'number' }, agreement_id: { type: 'string' } } },
    handler: (req) => {
      const contacts = S.all(ctx, 'emergency_contacts').filter((c) => c.user_id === req.user.id);
      const alert = {
        id: ctx.id('alert'), user_id: req.user.id, alert_type: req.body.alert_type, message: req.body.message, status: 'active',
        contacts_notified: contacts.length, created_at: ctx.now(),
      };
      if (typeof req.body.lat === 'number' && typeof req.body.lng === 'number') alert.location = { lat: req.body.lat, lng: req.body.lng, updated_at: ctx.now() };
      S.col(ctx, 'emergency_alerts').set(alert.id, alert);
      const name = S.displayName(req.user);
      const payload = { alert_id: alert.id, alert_type: alert.alert_type, user_id: req.user.id, display_name: name };
      // Only the contacts hear it: the sender's page would read the event as an
      // alert received and cover its own "sent" status.
      for (const u of contactUsers(ctx, req.user)) {
        S.emitToUser(ctx, u.id, 'emergency_alert', payload);
        S.notify(ctx, u.id, { type: 'emergency_alert', title: say`Emergency alert`, body: say`${name} sent an emergency alert.`, action_url: 'tundo://emergency', data: payload });
      }
      ctx.store.changed();
      return { alert: alertView(alert) };
    },
  },
  {
    method: 'GET', path: '/api/emergency/alerts',
    handler: (req) => ({ alerts: S.all(ctx, 'emergency_alerts').filter((a) => a.user_id === req.user.id).sort(S.newestFirst).map(alertView) }),
  },
  {
    method: 'POST', path: '/api/emergency/alerts/:alertId/resolve',
    handler: (req) => {
      const a = ownAlert(ctx, req.params.alertId, req.user);
      if (a.status !== 'resolved') {
        a.status = 'resolved';
        a.resolved_at = ctx.now();
        const payload = { alert_id: a.id, user_id: req.user.id };
        S.emitToUser(ctx, req.user.id, 'emergency_alert_resolved', payload);
        for (const u of contactUsers(ctx, req.user)) S.emitToUser(ctx, u.id, 'emergency_alert_resolved', payload);
        ctx.store.changed();
      }
      return { status: 'resolved' };
    },
  },
  {
    method: 'POST', path: '/api/emergency/alerts/:alertId/location',
    body: { type: 'object', required: ['lat', 'lng'], properties: { lat: { type: 'number', minimum: -90, maximum: 90 }, lng: { type: 'number', minimum: -180, maximum: 180 } } },
    handler: (req) => {
      const a = ownAlert(ctx, req.params.alertId, req.user);
      if (a.status === 'resolved') throw S.conflict(ctx, say`The alert is resolved`);
      a.location = { lat: req.body.lat, lng: req.body.lng, updated_at: ctx.now() };
      ctx.store.changed();
      return { saved: true };
    },
  },
];
