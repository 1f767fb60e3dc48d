'use strict';
// Feedback from the app, with at most one attachment: a picture (the app
// attaches a screenshot). Each submission opens a support ticket so the user
// can follow it.

const S = require('./_shared');
const Support = require('./_support');
const { checkTexts, nestedDeeperThan } = require('../lib/validation');
const { say } = require('../lib/texts');

// The app's form offers suggestion, bug, compliment and other.
const TYPES = new Set(['suggestion', 'bug', 'compliment', 'idea', 'feature', 'praise', 'complaint', 'question', 'other', 'general']);
const MAX_BYTES = 10 * 1024 * 1024;

module.exports = (ctx) => [
  {
    method: 'POST', path: '/api/feedback/with-attachments', multipart: { maxBytes: MAX_BYTES },
    handler: (req) => {
      const body = req.body || {};
      const type = String(body.type || 'other');
      if (!TYPES.has(type)) throw S.invalid(ctx, say`Choose what kind of feedback this is`);
      const message = S.text(body.message, 10000);
      let diagnostics = {};
      if (body.diagnostics) {
        if (nestedDeeperThan(body.diagnostics, 16)) throw S.invalid(ctx, say`The device details sent with the feedback could not be read`);
        try {
          const parsed = JSON.parse(body.diagnostics);
          if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) diagnostics = parsed;
        } catch {
          throw S.invalid(ctx, say`The device details sent with the feedback could not be read`);
        }
        if (checkTexts(diagnostics)) throw S.invalid(ctx, say`The device details hold characters that are not valid text`);
      }
      const rating = body.rating !== undefined && body.rating !== '' ? S.intOf(body.rating, NaN) : undefined;
      if (rating !== undefined && !(rating >= 0 && rating <= 5)) throw S.invalid(ctx, say`The rating must be between 0 and 5`);
      const files = (req.files || []).filter((f) => f.field === 'files' || f.field === 'file' || f.field === 'attachments');
      if (files.length > 1) throw S.invalid(ctx, say`At most one attachment`);
      const attachments = files.map((f) => {
        const type = ctx.uploads.accept(f, ctx.uploads.PICTURES, say`The attachment must be a PNG, JPEG, GIF, WebP or HEIC picture`);
        return { filename: f.filename, content_type: type, url: ctx.uploads.save(f) };
      });
      if (!message && !attachments.length) throw S.invalid(ctx, say`The message must not be empty`);
      const ticket = Support.openTicket(ctx, req.user, { subject: S.text(body.subject, 200) || say`Feedback: ${type}`, type: 'feedback', message: message || say`(attachment)` });
      const record = { id: ctx.id('fb'), user_id: req.user.id, type, message, subject: S.text(body.subject, 200), rating, contact_ok: body.contact_ok === 'true', diagnostics, attachments, ticket_id: ticket.id, created_at: ctx.now() };
      S.col(ctx, 'feedback').set(record.id, record);
      ctx.store.changed();
      return { saved: true, status: 'received' };
    },
  },
];
