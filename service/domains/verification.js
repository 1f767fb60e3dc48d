'use strict';
// Identity, background and insurance checks a helper asks for.
const { say } = require('../lib/texts');

const DOCUMENT_TYPES = ['image/jpeg', 'image/png', 'image/heic', 'application/pdf'];

module.exports = (ctx) => {
  const { s } = ctx;
  const verification = (user) => (user.verification = { id_verified: false, id_verification_requested: false, id_document_uploaded: false, background_check_requested: false, background_check_completed: false, ...(user.verification || {}) });
  const providers = [{ id: 'certn', name: 'Certn', types: ['standard', 'enhanced'] }, { id: 'sterling', name: 'Sterling', types: ['standard'] }];
  const partners = [{ id: 'intact', name: 'Intact' }, { id: 'aviva', name: 'Aviva' }];

  // The stand-in provider answers a background check, and a listed partner
  // confirms a policy, a little while after the request.
  const CHECK_MS = 2000;
  const REVIEW_MS = 2000;
  const later = (ms, fn) => setTimeout(() => { try { fn(); } catch { /* the user may be gone */ } }, ms).unref?.();
  const latest = (name, userId) => [...ctx.store.collection(name).values()].filter((r) => r.user_id === userId)
    .sort((a, b) => String(b.requested_at || b.added_at).localeCompare(String(a.requested_at || a.added_at)))[0] || null;

  function completeCheck(id) {
    const check = ctx.store.collection('background_checks').get(id);
    const user = check && ctx.user(check.user_id);
    if (!check || check.status !== 'pending' || !user) return;
    check.status = 'passed';
    check.completed_at = ctx.now();
    verification(user).background_check_completed = true;
    user.background_check = { ...(user.background_check || {}), status: 'passed', completed_at: check.completed_at };
    ctx.store.changed();
    ctx.notify(user.id, { type: 'verification_background_check', title: say`Background check complete`, body: say`Your ${check.check_type} check with ${check.provider_name} has passed.`, action_url: 'tundo://profile', data: { check_id: check.id } });
  }

  function confirmPolicy(id) {
    const policy = ctx.store.collection('insurance_policies').get(id);
    const user = policy && ctx.user(policy.user_id);
    if (!policy || policy.status !== 'pending_review' || !user) return;
    policy.status = 'verified';
    policy.verified_at = ctx.now();
    if (user.insurance && user.insurance.policy_number === policy.policy_number) user.insurance.status = 'verified';
    const profile = ctx.store.collection('helper_profiles').get(user.id);
    if (profile && profile.insurance && profile.insurance.policy_number === policy.policy_number) profile.insurance.verified = true;
    ctx.store.changed();
    ctx.notify(user.id, { type: 'verification_insurance', title: say`Insurance confirmed`, body: say`${policy.provider} confirmed policy ${policy.policy_number}.`, action_url: 'tundo://profile', data: { policy_id: policy.id } });
  }

  // What was still waiting when the server last stopped is answered now.
  setTimeout(() => {
    for (const c of ctx.store.collection('background_checks').values()) if (c.status === 'pending') completeCheck(c.id);
    for (const p of ctx.store.collection('insurance_policies').values()) if (p.status === 'pending_review' && p.partner_id) confirmPolicy(p.id);
  }, 0).unref?.();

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
        if (!file || !file.size) throw ctx.fail(422, 'validation_error', say`Choose a document to upload`);
        const type = ctx.uploads.accept(file, DOCUMENT_TYPES, say`The document must be a JPEG, PNG, HEIC picture or a PDF`);
        // Kept privately: the document is never served back.
        const record = { id: ctx.id('iddoc'), user_id: req.user.id, content_type: type, size: file.size, uploaded_at: ctx.now() };
        ctx.store.collection('id_documents').set(record.id, record);
        const v = verification(req.user);
        v.id_document_uploaded = true;
        v.id_verification_requested = true;
        ctx.store.changed();
        return { saved: true, status: 'in_review' };
      } },
    { method: 'POST', path: '/api/verification/background-check', body: s.strMap(),
      handler: (req) => {
        const provider = String(req.body.provider || 'certn').trim();
        const p = providers.find((x) => x.id === provider);
        if (!p) throw ctx.fail(422, 'validation_error', say`Choose one of the listed check providers`);
        const type = String(req.body.check_type || 'standard').trim();
        if (!p.types.includes(type)) throw ctx.fail(422, 'validation_error', say`${p.name} offers ${p.types.length > 1 ? say`${p.types.slice(0, -1).join(', ')} or ${p.types[p.types.length - 1]}` : p.types[0]} checks`);
        const v = verification(req.user);
        if (v.background_check_completed) return { saved: false, status: 'passed' };
        const open = latest('background_checks', req.user.id);
        if (open && open.status === 'pending') return { saved: false, queued: true, status: 'pending' };
        const check = { id: ctx.id('bgc'), user_id: req.user.id, provider: p.id, provider_name: p.name, check_type: type, status: 'pending', requested_at: ctx.now(), completed_at: null };
        ctx.store.collection('background_checks').set(check.id, check);
        v.background_check_requested = true;
        req.user.background_check = { provider: p.id, check_type: type, requested_at: check.requested_at, status: 'pending' };
        ctx.store.changed();
        later(CHECK_MS, () => completeCheck(check.id));
        return { saved: true, queued: true, status: 'pending' };
      } },
    { method: 'POST', path: '/api/verification/insurance', body: s.strMap(),
      handler: (req) => {
        const partnerText = String(req.body.partner || '').trim();
        const policy = String(req.body.policy_number || '').trim();
        if (!partnerText || !policy) throw ctx.fail(422, 'validation_error', say`The insurer and the policy number are required`);
        if (partnerText.length > 200) throw ctx.fail(422, 'validation_error', say`The insurer must be at most 200 characters`);
        if (policy.length > 100) throw ctx.fail(422, 'validation_error', say`The policy number must be at most 100 characters`);
        const coverage = req.body.coverage_amount;
        const amount = coverage === undefined || String(coverage).trim() === '' ? null : Number(coverage);
        if (amount !== null && (!Number.isFinite(amount) || amount <= 0 || amount > 1e9)) throw ctx.fail(422, 'validation_error', say`The coverage must be more than 0`);
        // A partner of the list by its id, or a company the helper names.
        const known = partners.find((x) => x.id === partnerText || x.name.toLowerCase() === partnerText.toLowerCase());
        const expires = new Date(Date.now() + 365 * 24 * 3600 * 1000).toISOString();
        const policyRecord = { id: ctx.id('ins'), user_id: req.user.id, partner_id: known ? known.id : null, provider: known ? known.name : partnerText, policy_number: policy, coverage_amount: amount, expires_at: expires, status: 'pending_review', added_at: ctx.now() };
        ctx.store.collection('insurance_policies').set(policyRecord.id, policyRecord);
        req.user.insurance = { partner: policyRecord.provider, policy_number: policy, coverage_amount: amount, added_at: policyRecord.added_at, status: 'pending_review' };
        const profiles = ctx.store.collection('helper_profiles');
        const profile = { ...(profiles.get(req.user.id) || { id: req.user.id }), id: req.user.id };
        profile.insurance = { provider: policyRecord.provider, policy_number: policy, coverage_amount: amount, expires_at: expires, verified: false };
        profiles.set(profile.id, profile);
        ctx.store.changed();
        // Only a partner of the list confirms a policy to us.
        if (known) later(REVIEW_MS, () => confirmPolicy(policyRecord.id));
        return { saved: true, queued: Boolean(known), status: 'pending_review' };
      } },
    { method: 'GET', path: '/api/verification/providers', handler: () => ({ providers, insurance_partners: partners }) },
  ];
};
