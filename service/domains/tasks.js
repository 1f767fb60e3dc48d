'use strict';
// Tasks: posting, listing, reading, editing and closing them; helpers asking
// to do them; offers from the poster to a helper; photos; claimable slots.
const A = require('./_agreements');
const M = require('./_market');
const O = require('./_offers');
const Places = require('./_places');
const S = require('./_shared');
const Tasks = require('./_tasks');
const { say } = require('../lib/texts');

const WINDOWS = new Set(['flexible', 'today', 'this_week', 'this_weekend', 'next_week', 'specific']);
const MAX_PHOTOS = 10;
// The posting and edit forms take descriptions up to this length.
const MAX_DESCRIPTION = 10000;

module.exports = (ctx) => {
  const { s } = ctx;
  const tasks = () => ctx.store.collection('tasks');
  const changed = () => ctx.store.changed();

  function checkPhotos(photos) {
    if (photos == null) return;
    if (photos.length > MAX_PHOTOS) throw ctx.fail(422, 'validation_error', say`A task can have at most ${MAX_PHOTOS} photos`);
    // An upload of this server arrives as its "/uploads/…" path (bodies are stored relative).
    for (const p of photos) if (!/^(https?:\/\/\S+|\/uploads\/\S+)$/.test(p) || p.length > 2000) throw ctx.fail(422, 'validation_error', say`Each photo must be a picture uploaded from the app`);
  }

  function checkComp(comp) {
    if (!comp) return;
    for (const f of ['amount', 'max_spend', 'max_billable_hours', 'estimated_hours']) {
      if (comp[f] != null && (!Number.isFinite(comp[f]) || comp[f] < 0 || comp[f] > 1000000)) throw ctx.fail(422, 'validation_error', say`${S.COMP_NAMES[f]} must be between 0 and 1,000,000`);
    }
    if (comp.credits != null && comp.credits < 0) throw ctx.fail(422, 'validation_error', say`The credits must not be negative`);
    // A budget is money too: a "$-5" task would be offered to helpers as posted.
    for (const f of ['min', 'max']) {
      const v = comp.budget ? comp.budget[f] : null;
      if (v != null && (!Number.isFinite(v) || v < 0 || v > 1000000)) throw ctx.fail(422, 'validation_error', say`The budget must be between 0 and 1,000,000`);
    }
    if (comp.budget && comp.budget.min != null && comp.budget.max != null && comp.budget.min > comp.budget.max) throw ctx.fail(422, 'validation_error', say`The lowest budget must not be more than the highest`);
  }

  // `label` names the slots as the person sees them, so that a refusal says
  // which one to fix ("Time slot 2").
  function slotsFrom(inputs, userId, label) {
    return (inputs || []).map((x, i) => {
      const start = Date.parse(x.start_at);
      const end = Date.parse(x.end_at);
      if (!Number.isFinite(start) || !Number.isFinite(end)) throw ctx.fail(422, 'validation_error', say`${label} ${i + 1} needs a start and an end time`);
      if (end <= start) throw ctx.fail(422, 'validation_error', say`${label} ${i + 1} must end after it starts`);
      const workers = x.required_workers == null ? 1 : x.required_workers;
      if (workers < 1 || workers > 50) throw ctx.fail(422, 'validation_error', say`The number of helpers must be 1 to 50`);
      // Stored as the server writes a date-time, whatever form of it came in.
      return { id: ctx.id('slot'), start_at: new Date(start).toISOString(), end_at: new Date(end).toISOString(), note: x.note || null, required: x.required !== false, required_workers: workers, remaining_workers: workers, claims: [], created_by: userId };
    });
  }

  // "all" asks for every status.
  function statusFilter(text, fallback) {
    const list = String(text ?? fallback).split(',').map((x) => x.trim()).filter(Boolean);
    return list.length && !list.includes('all') ? new Set(list) : null;
  }

  function requestView(r, viewer) {
    const task = tasks().get(r.task_id);
    return { id: r.id, task_id: r.task_id, helper_id: r.helper_id, helper: M.card(ctx, r.helper_id), task: M.taskSummary(ctx, task), message: r.message || null, status: r.status, requested_amount: r.requested_amount ?? null, requested_currency: r.requested_currency || null, agreement_id: r.agreement_id || null, created_at: r.created_at };
  }

  function near(task, lat, lng, radiusKm) {
    const loc = task.location || {};
    if (typeof loc.lat !== 'number' || typeof loc.lng !== 'number') return false;
    return Places.distanceKm({ lat, lng }, { lat: loc.lat, lng: loc.lng }) <= radiusKm;
  }

  function neighbourhoodPoint(neighborhoodId) {
    const n = ctx.store.collection('neighborhoods').get(neighborhoodId);
    return n && typeof n.lat === 'number' && typeof n.lng === 'number' ? { lat: n.lat, lng: n.lng } : null;
  }

  function postTask(req) {
    const b = req.body;
    const title = b.title.trim();
    if (!title) throw ctx.fail(422, 'validation_error', say`The title must be 1 to 200 characters`);
    if (title.length > 200) throw ctx.fail(422, 'validation_error', say`The title must be 1 to 200 characters`);
    if ((b.description || '').length > MAX_DESCRIPTION) throw ctx.fail(422, 'validation_error', say`The description must be at most ${say.number(MAX_DESCRIPTION)} characters`);
    if (b.time_window && !WINDOWS.has(b.time_window)) throw ctx.fail(422, 'validation_error', say`The time window is not one of the choices`);
    if (b.estimated_minutes != null && (b.estimated_minutes < 0 || b.estimated_minutes > 60 * 24 * 30)) throw ctx.fail(422, 'validation_error', say`The estimated time must be between 0 and ${say.number(60 * 24 * 30)} minutes`);
    checkPhotos(b.photos);
    checkComp(b.comp);
    const categories = [...ctx.store.collection('categories').values()];
    if (b.category && categories.length && !categories.some((c) => c.slug === b.category || c.id === b.category || c.name === b.category))
      throw ctx.fail(422, 'validation_error', say`The category is not one of the categories`);
    const neighborhoodId = b.neighborhood_id || req.user.active_neighborhood_id || req.user.home_neighborhood_id || null;
    const point = neighbourhoodPoint(neighborhoodId);
    const now = ctx.now();
    const task = {
      id: ctx.id('task'),
      title,
      description: b.description || '',
      category: b.category || null,
      status: 'open',
      photos: b.photos || [],
      location: { approx_area: b.approx_area || req.user.active_neighborhood_name || null, exact_shared: false, lat: point ? point.lat : null, lng: point ? point.lng : null },
      time: { window: b.time_window || 'flexible', flexible: !b.time_window || b.time_window === 'flexible', estimated_minutes: b.estimated_minutes ?? null },
      comp: b.comp ? { currency: req.user.preferred_currency || 'USD', ...b.comp } : null,
      team: { enabled: Boolean(b.team_enabled) },
      city: b.city || req.user.city || null,
      region: b.region || req.user.region || null,
      neighborhood_id: neighborhoodId,
      poster_id: req.user.id,
      helper_id: null,
      urgent: Boolean(b.is_urgent),
      created_at: now,
      updated_at: now,
      expires_at: new Date(Date.now() + 30 * 24 * 3600 * 1000).toISOString(),
      schedule_pool: b.schedule_slots && b.schedule_slots.length ? { slots: slotsFrom(b.schedule_slots, req.user.id, say`Time slot`) } : null,
      recurring: b.recurring || null,
      auto_accept: b.auto_accept ? { enabled: b.auto_accept.enabled, max_amount: b.auto_accept.max_amount ?? null, auto_share_address: Boolean(b.auto_accept.auto_share_address) } : null,
    };
    if (b.auto_accept && b.auto_accept.exact_address) task.location.address = String(b.auto_accept.exact_address).slice(0, 500);
    tasks().set(task.id, task);
    changed();
    Tasks.announceNewTask(ctx, task);
    return { task_id: task.id };
  }

  function detail(req) {
    const task = M.visibleTask(ctx, req.params.taskId, req.user);
    const me = req.user;
    const isOwner = task.poster_id === me.id;
    const requests = M.all(ctx, 'task_requests').filter((r) => r.task_id === task.id && r.status !== 'withdrawn');
    const mine = requests.find((r) => r.helper_id === me.id) || null;
    const agreements = M.all(ctx, 'agreements').filter((a) => a.task_id === task.id && (isOwner || a.helper_id === me.id || ctx.isModerator(me)));
    let agreement = null;
    if (req.query.agreement_id) {
      agreement = agreements.find((a) => a.id === req.query.agreement_id) || null;
      if (!agreement && M.col(ctx, 'agreements').has(req.query.agreement_id)) throw ctx.fail(403, 'forbidden', say`You are not part of this agreement`);
    } else {
      agreement = agreements.filter((a) => !['cancelled', 'refunded'].includes(a.status)).sort(M.newestFirst)[0] || agreements[0] || null;
    }
    const partners = isOwner
      ? [...new Set([...agreements.map((a) => a.helper_id), ...M.all(ctx, 'conversations').filter((c) => c.task_id === task.id && c.participants.includes(me.id)).flatMap((c) => c.participants)])].filter((id) => id !== me.id)
      : [task.poster_id];
    const vouch = agreement ? M.all(ctx, 'vouches').find((v) => v.agreement_id === agreement.id && v.from_user_id === me.id) : null;
    const review = agreement ? M.all(ctx, 'reviews').find((r) => r.agreement_id === agreement.id && r.reviewer_id === me.id) : null;
    const role = isOwner ? 'owner' : task.helper_id === me.id || (task.helper_ids || []).includes(me.id) ? 'assigned_helper' : mine ? 'requester' : ctx.isModerator(me) ? 'moderator' : 'viewer';
    const out = {
      task: M.taskView(ctx, task, me),
      poster: M.card(ctx, task.poster_id),
      is_owner: isOwner,
      current_user_id: me.id,
      viewer_role: role,
      has_requested: Boolean(mine),
      request_count: requests.filter((r) => r.status === 'pending').length,
      assigned_helper: task.helper_id ? M.card(ctx, task.helper_id) : null,
      agreements: agreements.map((a) => A.view(ctx, a, me)),
      chat_partners: partners.map((id) => M.card(ctx, id)).filter(Boolean),
    };
    if (mine) out.my_request = requestView(mine, me);
    // The poster answers only the requests still waiting for an answer.
    if (isOwner) out.interested = requests.filter((r) => r.status === 'pending').map((r) => requestView(r, me));
    if (agreement) out.agreement = A.view(ctx, agreement, me);
    if (!isOwner) out.chat_partner = M.card(ctx, task.poster_id);
    else if (agreement) out.chat_partner = M.card(ctx, agreement.helper_id);
    if (vouch) out.my_vouch = vouch;
    if (review) out.my_review = { rating: review.rating, comment: review.comment || null };
    return out;
  }

  return [
    { method: 'GET', path: '/api/tasks',
      query: s.obj({ status: s.str(200), category: s.str(100), city: s.str(100), lat: s.num(), lng: s.num(), radius_km: s.num(), q: s.str(200), limit: s.int() }),
      handler: (req) => {
        const q = req.query;
        const statuses = statusFilter(q.status, 'open');
        const text = String(q.q || '').trim().toLowerCase();
        // A point without a radius looks 25 km around it.
        const hasPoint = typeof q.lat === 'number' && typeof q.lng === 'number';
        const radius = q.radius_km > 0 ? q.radius_km : 25;
        const limit = Number(q.limit) > 0 ? Math.min(100, Number(q.limit)) : 20;
        // Asked for no place and no words, the list is the caller's local feed:
        // the tasks of their active neighbourhood, else their home one.
        const local = req.user && !q.city && !hasPoint && !text ? (req.user.active_neighborhood_id || req.user.home_neighborhood_id || null) : null;
        const list = M.all(ctx, 'tasks').filter((t) => !t.deleted_at && (!statuses || statuses.has(t.status)) &&
          (!local || t.neighborhood_id === local) &&
          (!q.category || t.category === q.category) && (!q.city || String(t.city || '').toLowerCase() === q.city.toLowerCase()) &&
          (!text || `${t.title} ${t.description || ''} ${t.category || ''}`.toLowerCase().includes(text)) &&
          (!hasPoint || near(t, q.lat, q.lng, radius)) && M.canSee(ctx, t, req.user))
          .sort((a, b) => Number(Boolean(b.urgent)) - Number(Boolean(a.urgent)) || M.newestFirst(a, b));
        return { tasks: list.slice(0, limit).map((t) => M.taskView(ctx, t, req.user)) };
      } },
    { method: 'GET', path: '/api/tasks/mine', query: s.obj({ status: s.str(200) }),
      handler: (req) => {
        const statuses = statusFilter(req.query.status, '');
        const list = M.all(ctx, 'tasks').filter((t) => !t.deleted_at && (t.poster_id === req.user.id || t.helper_id === req.user.id || (t.helper_ids || []).includes(req.user.id)) && S.inStatuses(statuses, t))
          .sort(M.newestFirst);
        return { tasks: list.map((t) => M.taskView(ctx, t, req.user)) };
      } },
    { method: 'GET', path: '/api/matching-tasks',
      handler: (req) => {
        const me = req.user;
        const hasSkills = (me.skills || []).length + (me.helper_category_slugs || []).length > 0;
        const list = M.all(ctx, 'tasks').filter((t) => t.status === 'open' && !t.deleted_at && t.poster_id !== me.id && M.canSee(ctx, t, me) &&
          (M.coversCategory(me, t.category) || (!hasSkills && t.neighborhood_id === me.active_neighborhood_id)))
          .sort(M.newestFirst);
        return { tasks: list.slice(0, 50).map((t) => M.taskView(ctx, t, me)) };
      } },
    { method: 'POST', path: '/api/tasks/upload-photo', multipart: { maxBytes: 10 * 1024 * 1024 },
      handler: (req) => {
        const file = req.files.find((f) => f.field === 'photo') || req.files[0];
        if (!file || !file.size) throw ctx.fail(422, 'validation_error', say`Choose a photo to upload`);
        ctx.uploads.accept(file, ctx.uploads.PICTURES, say`The photo must be a PNG, JPEG, GIF, WebP or HEIC picture`);
        return { photo_url: ctx.uploads.save(file) };
      } },
    { method: 'POST', path: '/api/tasks', body: ctx.schema('CreateTaskRequest'), handler: (req) => O.idempotent(ctx, req, 'task', () => postTask(req)) },
    { method: 'GET', path: '/api/tasks/:taskId', handler: (req) => ({ task: M.taskView(ctx, M.visibleTask(ctx, req.params.taskId, req.user), req.user) }) },
    { method: 'GET', path: '/api/tasks/:taskId/detail', query: s.obj({ agreement_id: s.str(100) }), handler: detail },
    { method: 'PATCH', path: '/api/tasks/:taskId', body: ctx.schema('TaskEditPayload'),
      handler: (req) => {
        const stored = M.ownTask(ctx, req.params.taskId, req.user);
        if (!['open', 'scheduled'].includes(stored.status)) throw ctx.fail(409, 'task_not_editable', say`A ${stored.status} task cannot be edited`);
        // The edit is made on a copy and kept only when all of it passes, so a
        // refused edit leaves the task as it was.
        const task = ctx.store.copy(stored);
        const b = req.body;
        if (b.title != null) {
          if (!b.title.trim() || b.title.length > 200) throw ctx.fail(422, 'validation_error', say`The title must be 1 to 200 characters`);
          task.title = b.title.trim();
        }
        if (b.description != null) task.description = String(b.description).slice(0, MAX_DESCRIPTION);
        if (b.category != null) task.category = b.category;
        if (b.city != null) task.city = b.city;
        if (b.region != null) task.region = b.region;
        if (b.approx_area != null) task.location = { ...(task.location || {}), approx_area: b.approx_area };
        if (b.time_window != null) {
          if (!WINDOWS.has(b.time_window)) throw ctx.fail(422, 'validation_error', say`The time window is not one of the choices`);
          task.time = { ...(task.time || {}), window: b.time_window, flexible: b.time_window === 'flexible' };
        }
        if (b.estimated_minutes != null) task.time = { ...(task.time || {}), estimated_minutes: b.estimated_minutes };
        if (b.team_enabled != null) task.team = { enabled: b.team_enabled };
        if (b.is_urgent != null) task.urgent = b.is_urgent;
        if (b.photos != null) { checkPhotos(b.photos); task.photos = b.photos; }
        const comp = { ...(task.comp || {}) };
        if (b.comp_mode != null) comp.mode = b.comp_mode;
        if (b.budget_min != null || b.budget_max != null) comp.budget = { ...(comp.budget || {}), ...(b.budget_min != null ? { min: b.budget_min } : {}), ...(b.budget_max != null ? { max: b.budget_max } : {}) };
        for (const f of ['trade', 'pricing_type', 'billing_mode', 'amount', 'max_spend']) if (b[f] != null) comp[f] = b[f];
        checkComp(comp);
        task.comp = Object.keys(comp).length ? comp : task.comp;
        if (b.schedule_slots_remove && b.schedule_slots_remove.length && task.schedule_pool) {
          const gone = new Set(b.schedule_slots_remove);
          if (task.schedule_pool.slots.some((x) => gone.has(x.id) && x.claims.length)) throw ctx.fail(409, 'slot_claimed', say`A slot that a helper claimed cannot be removed`);
          task.schedule_pool.slots = task.schedule_pool.slots.filter((x) => !gone.has(x.id));
        }
        if (b.schedule_slots_add && b.schedule_slots_add.length) {
          task.schedule_pool = { slots: [...((task.schedule_pool && task.schedule_pool.slots) || []), ...slotsFrom(b.schedule_slots_add, req.user.id, say`New time slot`)] };
        }
        task.updated_at = ctx.now();
        Object.assign(stored, task);
        changed();
        return { saved: true, changed: true };
      } },
    { method: 'DELETE', path: '/api/tasks/:taskId',
      handler: (req) => {
        const task = M.ownTask(ctx, req.params.taskId, req.user);
        const live = M.all(ctx, 'agreements').some((a) => a.task_id === task.id && ['scheduled', 'in_progress', 'completion_payment_pending'].includes(a.status));
        if (live) throw ctx.fail(409, 'task_has_agreement', say`A task with a running agreement cannot be deleted; cancel the agreement first`);
        task.deleted_at = ctx.now();
        task.status = 'cancelled';
        for (const r of M.all(ctx, 'task_requests')) if (r.task_id === task.id && r.status === 'pending') { r.status = 'declined'; ctx.notify(r.helper_id, { type: 'task_cancelled', title: say`Task removed`, body: say`“${task.title}” was removed by its poster.`, data: { task_id: task.id } }); }
        changed();
        return { deleted: true, removed: true };
      } },
    { method: 'POST', path: '/api/tasks/:taskId/close',
      handler: (req) => {
        const task = M.ownTask(ctx, req.params.taskId, req.user);
        if (task.status !== 'open') throw ctx.fail(409, 'task_not_open', say`The task is ${task.status}`);
        task.status = 'closed';
        task.closed_at = ctx.now();
        for (const r of M.all(ctx, 'task_requests')) if (r.task_id === task.id && r.status === 'pending') r.status = 'declined';
        changed();
        return { saved: true, status: 'closed' };
      } },
    { method: 'POST', path: '/api/tasks/:taskId/repost',
      handler: (req) => {
        const task = M.ownTask(ctx, req.params.taskId, req.user);
        // Every final state may be posted again; a refunded job is as finished
        // as a completed one, while a disputed one is still being decided.
        if (!Tasks.FINAL.has(task.status)) throw ctx.fail(409, 'task_not_repostable', say`The task is still live (${task.status})`);
        // A task closed or run out before anyone was hired opens again as it is,
        // which the poster's screen shows when it loads the task again; one
        // with a history (agreements, a removal) is posted as a new copy.
        const hired = M.all(ctx, 'agreements').some((a) => a.task_id === task.id);
        if (['closed', 'expired'].includes(task.status) && !hired && !task.deleted_at) {
          Object.assign(task, { status: 'open', closed_at: null, updated_at: ctx.now(), expires_at: new Date(Date.now() + 30 * 24 * 3600 * 1000).toISOString() });
          if (task.schedule_pool) task.schedule_pool.slots = task.schedule_pool.slots.map((x) => ({ ...x, claims: [], remaining_workers: x.required_workers }));
          changed();
          return { saved: true, status: 'open', offer_id: null, changed: true, task_id: task.id };
        }
        const copy = Tasks.postCopy(ctx, task);
        return { saved: true, status: 'open', offer_id: null, changed: true, task_id: copy.id };
      } },
    { method: 'POST', path: '/api/tasks/:taskId/buyer-offers', body: ctx.schema('BuyerOfferCreateRequest'),
      handler: (req) => {
        const task = M.ownTask(ctx, req.params.taskId, req.user);
        if (task.status !== 'open') throw ctx.fail(409, 'task_not_open', say`The task is ${task.status}`);
        const helper = ctx.user(req.body.helper_id);
        if (!helper || helper.deleted_at || helper.deactivated_at) throw ctx.fail(404, 'not_found', say`Helper not found`);
        if (helper.id === req.user.id) throw ctx.fail(422, 'validation_error', say`You cannot make an offer to yourself`);
        if ((helper.blocked_user_ids || []).includes(req.user.id)) throw ctx.fail(403, 'forbidden', say`This person does not take offers from you`);
        checkComp(req.body.comp);
        const offer = { id: ctx.id('offer'), task_id: task.id, from_user_id: req.user.id, to_user_id: helper.id, helper_id: helper.id, requester_id: req.user.id, direction: 'buyer_to_helper', kind: 'task', message: req.body.message || null, status: 'pending', proposal: { comp: req.body.comp }, start: req.body.start || null, end: req.body.end || null, created_at: ctx.now() };
        ctx.store.collection('offers').set(offer.id, offer);
        changed();
        ctx.notify(helper.id, { type: 'new_offer', title: say`New offer`, body: say`${req.user.display_name} offered you “${task.title}”.`, action_url: 'tundo://offers', data: { offer_id: offer.id, task_id: task.id } });
        return { saved: true, offer_id: offer.id };
      } },
    { method: 'POST', path: '/api/tasks/:taskId/request', body: s.strMap(),
      handler: (req) => {
        const task = M.visibleTask(ctx, req.params.taskId, req.user);
        if (task.poster_id === req.user.id) throw ctx.fail(422, 'cannot_request_own_task', say`You cannot ask to do your own task`);
        if (task.status !== 'open') throw ctx.fail(409, 'task_not_open', say`The task is ${task.status}`);
        const amount = req.body.amount === undefined || req.body.amount === '' ? null : Number(req.body.amount);
        if (amount !== null && (!Number.isFinite(amount) || amount < 0 || amount > 1000000)) throw ctx.fail(422, 'validation_error', say`The amount must be between 0 and 1,000,000`);
        const message = String(req.body.message || '').slice(0, 2000);
        let r = M.all(ctx, 'task_requests').find((x) => x.task_id === task.id && x.helper_id === req.user.id && x.status === 'pending');
        if (r) throw ctx.fail(409, 'already_requested', say`You already asked to do this task`);
        r = { id: ctx.id('treq'), task_id: task.id, helper_id: req.user.id, poster_id: task.poster_id, message, status: 'pending', requested_amount: amount, requested_currency: (task.comp && task.comp.currency) || req.user.preferred_currency || 'USD', created_at: ctx.now() };
        ctx.store.collection('task_requests').set(r.id, r);
        const conversation = M.ensureConversation(ctx, task.poster_id, req.user.id, task.id);
        changed();
        ctx.notify(task.poster_id, { type: 'new_bid', title: say`Someone can help`, body: say`${req.user.display_name} asked to do “${task.title}”.`, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id, request_id: r.id } });
        // An auto-accepting task takes the first request within its limit.
        if (task.auto_accept && task.auto_accept.enabled && (task.auto_accept.max_amount == null || amount == null || amount <= task.auto_accept.max_amount)) {
          const agreement = M.createAgreement(ctx, { task, requesterId: task.poster_id, helperId: req.user.id, comp: amount != null ? { ...(task.comp || {}), amount } : task.comp, source: 'task_request', sourceId: r.id });
          r.status = 'accepted';
          r.agreement_id = agreement.id;
          O.closeOthers(ctx, task, null, req.user.id);
          if (task.auto_accept.auto_share_address) {
            task.location = { ...(task.location || {}), exact_shared: true };
            // Shared as the poster's own share would, so both see it in the agreement.
            if (task.location.address) agreement.terms.location = { ...(agreement.terms.location || {}), exact_address: task.location.address };
          }
          changed();
        }
        return { saved: true, conversation_id: conversation.id, status: r.status };
      } },
    { method: 'DELETE', path: '/api/tasks/:taskId/request',
      handler: (req) => {
        const task = ctx.store.collection('tasks').get(req.params.taskId);
        if (!task) throw ctx.fail(404, 'not_found', say`Task not found`);
        const r = M.all(ctx, 'task_requests').find((x) => x.task_id === task.id && x.helper_id === req.user.id && x.status === 'pending');
        if (!r) throw ctx.fail(404, 'not_found', say`You have no request for this task`);
        r.status = 'withdrawn';
        r.withdrawn_at = ctx.now();
        changed();
        return { removed: true };
      } },
    { method: 'POST', path: '/api/tasks/:taskId/request-completion',
      handler: (req) => {
        const task = M.visibleTask(ctx, req.params.taskId, req.user);
        const agreement = M.all(ctx, 'agreements').find((a) => a.task_id === task.id && a.helper_id === req.user.id && ['scheduled', 'in_progress'].includes(a.status));
        if (!agreement) throw ctx.fail(403, 'forbidden', say`Only the helper doing this task can ask for it to be completed`);
        agreement.completion_requested = true;
        agreement.updated_at = ctx.now();
        changed();
        ctx.notify(task.poster_id, { type: 'completion_requested', title: say`Job done?`, body: say`${req.user.display_name} says “${task.title}” is done.`, action_url: `tundo://agreements/${agreement.id}`, data: { task_id: task.id, agreement_id: agreement.id } });
        return { saved: true, queued: true };
      } },
    { method: 'GET', path: '/api/tasks/:taskId/conversations',
      handler: (req) => {
        const task = M.visibleTask(ctx, req.params.taskId, req.user);
        const list = M.all(ctx, 'conversations').filter((c) => c.task_id === task.id && c.participants.includes(req.user.id)).sort((a, b) => String(b.last_message_at || b.created_at).localeCompare(String(a.last_message_at || a.created_at)));
        return { conversations: list.map((c) => M.conversationView(ctx, c, req.user)), current_user_id: req.user.id, page: 1, has_more: false };
      } },
    { method: 'GET', path: '/api/tasks/:taskId/offers',
      handler: (req) => {
        const task = M.visibleTask(ctx, req.params.taskId, req.user);
        const list = M.all(ctx, 'offers').filter((o) => o.task_id === task.id && (task.poster_id === req.user.id || o.from_user_id === req.user.id || o.to_user_id === req.user.id)).sort(M.newestFirst);
        return { offers: list.map((o) => O.offerView(ctx, o, req.user)) };
      } },
    { method: 'GET', path: '/api/search/bundle-suggestions/:taskId', query: s.obj({ limit: s.int() }),
      handler: (req) => {
        const task = M.visibleTask(ctx, req.params.taskId, req.user);
        const limit = Number(req.query.limit) > 0 ? Math.min(20, Number(req.query.limit)) : 5;
        const others = M.all(ctx, 'tasks').filter((t) => t.id !== task.id && t.status === 'open' && !t.deleted_at && t.category && t.category === task.category && t.neighborhood_id === task.neighborhood_id && M.canSee(ctx, t, req.user)).sort(M.newestFirst);
        return {
          suggestions: others.slice(0, limit).map((t) => ({ id: t.id, title: t.title, comp: t.comp || null, posted_by: M.card(ctx, t.poster_id), created_at: t.created_at })),
          count: others.length, category: task.category || null,
          message: others.length ? say.count(others.length, say`${others.length} more ${task.category} task nearby could be done in the same trip.`, say`${others.length} more ${task.category} tasks nearby could be done in the same trip.`) : null,
        };
      } },
    { method: 'POST', path: '/api/tasks/:taskId/slots/:slotId/claim',
      handler: (req) => {
        const task = M.visibleTask(ctx, req.params.taskId, req.user);
        if (task.poster_id === req.user.id) throw ctx.fail(422, 'validation_error', say`You cannot claim a slot of your own task`);
        const slot = ((task.schedule_pool && task.schedule_pool.slots) || []).find((x) => x.id === req.params.slotId);
        if (!slot) throw ctx.fail(404, 'not_found', say`Slot not found`);
        if (slot.claims.some((c) => c.helper_id === req.user.id)) return { saved: true, changed: false };
        if (slot.remaining_workers <= 0) throw ctx.fail(409, 'slot_full', say`This slot is already taken`);
        // A helper is held to one thing at a time, as a booking of their hours
        // is: a chosen agreement slot, a request not yet answered or another
        // claim. The same hours chosen on this task's own agreement are this job.
        const start = Date.parse(slot.start_at);
        const end = Date.parse(slot.end_at);
        const clash = O.bookedIntervals(ctx, req.user.id).some((i) => i.start < end && i.end > start
          && !(i.agreement && i.agreement.task_id === task.id && i.start === start && i.end === end));
        if (clash) throw ctx.fail(409, 'slot_unavailable', say`You already have hours booked at that time`);
        slot.claims.push({ helper_id: req.user.id });
        slot.remaining_workers -= 1;
        changed();
        ctx.notify(task.poster_id, { type: 'slot_claimed', title: say`A slot was claimed`, body: say`${req.user.display_name} claimed a slot of “${task.title}”.`, action_url: `tundo://tasks/${task.id}`, data: { task_id: task.id, slot_id: slot.id } });
        return { saved: true, changed: true };
      } },
    { method: 'POST', path: '/api/tasks/:taskId/slots/:slotId/unclaim',
      handler: (req) => {
        const task = M.visibleTask(ctx, req.params.taskId, req.user);
        const slot = ((task.schedule_pool && task.schedule_pool.slots) || []).find((x) => x.id === req.params.slotId);
        if (!slot) throw ctx.fail(404, 'not_found', say`Slot not found`);
        const before = slot.claims.length;
        slot.claims = slot.claims.filter((c) => c.helper_id !== req.user.id);
        if (slot.claims.length === before) throw ctx.fail(404, 'not_found', say`You have not claimed this slot`);
        slot.remaining_workers += 1;
        changed();
        return { saved: true, removed: true };
      } },
  ];
};
