'use strict';
// Identity, background and insurance checks a helper asks for.

const DOCUMENT_TYPES = new Set(['image/jpeg', 'image/png', 'image/heic', 'application/pdf']);

module.exports = (ctx) => {
  const { s } = ctx;
  const verification = (user) => (user.verification = { id_verified: false, id_verification_requested: false, id_document_uploaded: false, background_check_requested: false, background_check_completed: false, ...(user.verification || {}) });
  const providers = [{ id: 'certn', name: 'Certn', types: ['standard', 'enhanced'] }, { id: 'sterling', name: 'Sterling', types: ['standard'] }];
  const partners = [{ id: 'intact', name: 'Intact' }, { id: 'aviva', name: 'Aviva' }];

  return [
    { method: 'POST', path: '/api/verification/id',
      handler: (req) => {
        const v = verification(req.user);
        if (v.id_verified) return { saved: true, status: 'verified' };
        v.id_verification_requested = true;
        ctx.store.changed();
        return { saved: true, queued: true, status: v.id_document_uploaded ? 'in_review' : 'awaiting_document' };
      } },
    { method: 'POST', path: '/api/verification/id/upload', multipart: { maxBytes: 10 * 1024 * 1024 },
      handler: (req) => {
        const file = req.files.find((f) => f.field === 'document') || req.files[0];
        if (!file || !file.bytes.length) throw ctx.fail(422, 'validation_error', 'document is required');
        if (!DOCUMENT_TYPES.has(file.contentType.toLowerCase())) throw ctx.fail(415, 'unsupported_media_type', 'The document must be a JPEG, PNG, HEIC picture or a PDF');
        // Kept privately: the document is never served back.
        const record = { id: ctx.id('iddoc'), user_id: req.user.id, content_type: file.contentType, size: file.bytes.length, uploaded_at: ctx.now() };
        ctx.store.collection('id_documents').set(record.id, record);
        const v = verification(req.user);
        v.id_document_uploaded = true;
        v.id_verification_requested = true;
        ctx.store.changed();
        return { saved: true, status: 'in_review' };
      } },
    { method: 'POST', path: '/api/verification/background-check', body: s.strMap(),
      handler: (req) => {
        const provider = req.body.provider || 'certn';
        const p = providers.find((x) => x.id === provider);
        if (!p) throw ctx.fail(422, 'validation_error', 'provider is not known');
        const type = req.body.check_type || 'standard';
        if (!p.types.includes(type)) throw ctx.fail(422, 'validation_error', `check_type must be one of ${p.types.join(', ')}`);
        verification(req.user).background_check_requested = true;
        req.user.background_check = { provider, check_type: type, requested_at: ctx.now(), status: 'pending' };
        ctx.store.changed();
        return { saved: true, queued: true, status: 'pending' };
      } },
    { method: 'POST', path: '/api/verification/insurance', body: s.strMap(),
      handler: (req) => {
        const { partner, policy_number: policy, coverage_amount: coverage } = req.body;
        if (!partner || !policy) throw ctx.fail(422, 'validation_error', 'partner and policy_number are required');
        const amount = coverage === undefined ? null : Number(coverage);
        if (amount !== null && (!Number.isFinite(amount) || amount < 0)) throw ctx.fail(422, 'validation_error', 'coverage_amount must be a number');
        req.user.insurance = { partner, policy_number: policy.slice(0, 100), coverage_amount: amount, added_at: ctx.now(), status: 'pending_review' };
        ctx.store.changed();
        return { saved: true, status: 'pending_review' };
      } },
    { method: 'GET', path: '/api/verification/providers', handler: () => ({ providers, insurance_partners: partners }) },
  ];
};
