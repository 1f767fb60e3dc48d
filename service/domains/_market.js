'use strict';
// What the task, offer, request, search, helper and chat modules share: person
// cards, the task as a viewer sees it, agreements made from accepted offers,
// the one conversation between two people about a task and how it reads in a
// list, and the helpers a viewer may find.

const S = require('./_shared');
const T = require('./_trust');
const texts = require('../lib/texts');

const { say } = texts;

const col = (ctx, name) => ctx.store.collection(name);
const all = (ctx, name) => [...col(ctx, name).values()];
const newestFirst = (a, b) => String(b.created_at || '').localeCompare(String(a.created_at || ''));

const ACTIVE = new Set(['open', 'scheduled', 'in_progress']);
const MONEY_MODES = new Set(['fixed', 'hourly', 'budget', 'money', 'cash']);

// Category names and slugs compare alike ("Yard Work", "yard_work", "yard-work").
const categoryKey = (text) => String(text || '').toLowerCase().replace(/[\s_-]+/g, ' ').trim();

// Whether the user's skills or chosen categories cover the category.
function coversCategory(user, category) {
  const wanted = categoryKey(category);
  if (!wanted) return false;
  return [...(user.skills || []), ...(user.helper_category_slugs || [])].some((x) => categoryKey(x) === wanted);
}

function card(ctx, userId) {
  const u = ctx.user(userId);
  if (!u) return null;
  const { completed: jobsCompleted, taken: jobsTotal, completionRate } = S.jobCounts(ctx, u.id);
  // The trust figures the profile and the reviews show: active vouches and the reviews on record.
  const t = T.trustInfo(ctx, u.id);
  const created = Date.parse(u.created_at || '') || Date.now();
  return {
    id: u.id,
    display_name: u.display_name || null,
    username: u.username || null,
    photo_url: u.photo_url || null,
    trust: { vouch_yes: t.vouch_yes, vouch_no: t.vouch_no, avg_rating: t.avg_rating ?? null, review_count: t.review_count },
    vouches: t.vouch_yes,
    jobs_completed: jobsCompleted,
    jobs_total: jobsTotal,
    completion_rate: completionRate,
    tenure_months: Math.max(0, Math.floor((Date.now() - created) / (30.44 * 24 * 3600 * 1000))),
  };
}

function isParticipant(ctx, task, user) {
  if (!user) return false;
  if (task.poster_id === user.id || task.helper_id === user.id) return true;
  if ((task.helper_ids || []).includes(user.id)) return true;
  return all(ctx, 'agreements').some((a) => a.task_id === task.id && (a.helper_id === user.id || a.requester_id === user.id));
}

// Open tasks are for everyone signed in; others for those who take part, and moderators.
function canSee(ctx, task, user) {
  if (!task || task.deleted_at) return false;
  if (isParticipant(ctx, task, user) || ctx.isModerator(user)) return true;
  if (task.status !== 'open') {
    return all(ctx, 'task_requests').some((r) => r.task_id === task.id && r.helper_id === user.id) ||
      all(ctx, 'offers').some((o) => o.task_id === task.id && (o.from_user_id === user.id || o.to_user_id === user.id));
  }
  const poster = ctx.user(task.poster_id);
  return !(poster && (poster.blocked_user_ids || []).includes(user.id));
}

function visibleTask(ctx, id, user) {
  const task = col(ctx, 'tasks').get(String(id));
  if (!task || task.deleted_at) throw ctx.fail(404, 'not_found', say`Task not found`);
  if (!canSee(ctx, task, user)) throw ctx.fail(403, 'forbidden', say`You do not have access to this task`);
  return task;
}

function ownTask(ctx, id, user) {
  const task = col(ctx, 'tasks').get(String(id));
  if (!task || task.deleted_at) throw ctx.fail(404, 'not_found', say`Task not found`);
  if (task.poster_id !== user.id) throw ctx.fail(403, 'forbidden', say`Only the poster can do this`);
  return task;
}

// A task reads as its hired helper's agreement stands: booked but waiting for
// the poster's card it is "pending_payment" (the agreement's "Waiting for
// payment"), and "scheduled" once the payment is held. Lists still file it
// under the status it is stored with.
function taskStatus(ctx, task) {
  if (task.status !== 'scheduled' || (task.team && task.team.enabled) || !task.helper_id) return task.status;
  const waiting = all(ctx, 'agreements').some((a) => a.task_id === task.id && a.helper_id === task.helper_id && a.status === 'pending_payment');
  return waiting ? 'pending_payment' : task.status;
}

function taskView(ctx, task, viewer) {
  const location = { ...(task.location || {}) };
  const addressShared = viewer && (task.poster_id === viewer.id || (location.exact_shared && isParticipant(ctx, task, viewer)));
  if (!addressShared) delete location.address;
  const out = {
    id: task.id,
    title: task.title,
    description: task.description || null,
    category: task.category || null,
    status: taskStatus(ctx, task),
    photos: task.photos || [],
    location,
    time: task.time || null,
    comp: task.comp || null,
    team: task.team || { enabled: false },
    city: task.city || null,
    region: task.region || null,
    helper_id: task.helper_id || null,
    helper: task.helper_id ? card(ctx, task.helper_id) : null,
    posted_by: task.poster_id,
    urgent: Boolean(task.urgent),
    created_at: task.created_at,
    completed_at: task.completed_at || null,
    expires_at: task.expires_at || null,
    schedule_pool: task.schedule_pool || null,
  };
  return out;
}

function taskSummary(ctx, task) {
  if (!task) return null;
  return { id: task.id, title: task.title, category: task.category || null, status: taskStatus(ctx, task), urgent: Boolean(task.urgent), comp: task.comp || null, city: task.city || null };
}

function conversationBetween(ctx, a, b, taskId = null) {
  return all(ctx, 'conversations').find((c) => (c.task_id || null) === (taskId || null) && c.participants.length === 2 && c.participants.includes(a) && c.participants.includes(b)) || null;
}

function ensureConversation(ctx, a, b, taskId = null) {
  let c = conversationBetween(ctx, a, b, taskId);
  if (!c) {
    c = { id: ctx.id('conv'), participants: [a, b], task_id: taskId || null, created_at: ctx.now(), last_message_at: null, last_read: {} };
    col(ctx, 'conversations').set(c.id, c);
    ctx.store.changed();
  }
  return c;
}

function isMoneyComp(comp) {
  return Boolean(comp && (MONEY_MODES.has(comp.mode) || comp.pricing_type === 'hourly') && (Number(comp.amount) > 0 || Number(comp.budget && comp.budget.max) > 0));
}

// The helper hired for a task does it: a single-helper task is theirs and
// scheduled, a team task keeps its first helper and gains this one.
function assignTask(ctx, task, helperId) {
  task.helper_id = task.team && task.team.enabled ? task.helper_id || helperId : helperId;
  task.helper_ids = [...new Set([...(task.helper_ids || []), helperId])];
  if (!(task.team && task.team.enabled)) task.status = 'scheduled';
  task.updated_at = ctx.now();
}

// A task whose helper is no longer coming: a posted task is open to helpers
// again, without that helper; one made for a booking ends with it.
function releaseTask(ctx, task, helperId) {
  if (task.made_for) {
    task.status = 'cancelled';
  } else {
    task.status = 'open';
    // The place the helper held in the task's time is free again.
    for (const slot of (task.schedule_pool && task.schedule_pool.slots) || []) {
      const before = slot.claims.length;
      slot.claims = slot.claims.filter((c) => c.helper_id !== helperId);
      slot.remaining_workers += before - slot.claims.length;
    }
    if (task.helper_id === helperId) task.helper_id = null;
    task.helper_ids = (task.helper_ids || []).filter((id) => id !== helperId);
    if (!task.helper_id && task.helper_ids.length) task.helper_id = task.helper_ids[0];
  }
  task.updated_at = ctx.now();
}

// The task of a job agreed without a posted one (a booking of a helper's
// hours): the agreement screens show a job inside its task. It is the
// poster's, never open to other helpers, and ends with its agreement.
// The category of a job made without a task: the first of the helper's skills
// that is a category of work, else the general one.
function jobCategory(ctx, helperId) {
  const helper = helperId && ctx.user(helperId);
  const categories = all(ctx, 'categories').filter((c) => c.active !== false);
  for (const skill of [...((helper && helper.skills) || []), ...((helper && helper.helper_category_slugs) || [])]) {
    const found = categories.find((c) => categoryKey(c.name) === categoryKey(skill) || categoryKey(c.slug) === categoryKey(skill));
    if (found) return found.name;
  }
  return 'Other';
}

function jobTask(ctx, { requesterId, helperId, title, description = '', comp = null, earliest = null, latest = null, when = null, source }) {
  const poster = ctx.user(requesterId) || {};
  const neighborhoodId = poster.active_neighborhood_id || poster.home_neighborhood_id || null;
  const n = neighborhoodId && col(ctx, 'neighborhoods').get(neighborhoodId);
  const now = ctx.now();
  const minutes = earliest && latest ? Math.round((Date.parse(latest) - Date.parse(earliest)) / 60000) : null;
  // The poster's task: its generated title and hours in the poster's language.
  const language = texts.languageOfUser(poster);
  const task = {
    id: ctx.id('task'), title: texts.render(title, language), description: description || '', category: jobCategory(ctx, helperId), status: 'scheduled', photos: [],
    location: { approx_area: poster.active_neighborhood_name || poster.home_neighborhood_name || null, exact_shared: false, lat: n && typeof n.lat === 'number' ? n.lat : null, lng: n && typeof n.lng === 'number' ? n.lng : null },
    // The window is what the task's timing line reads: the agreed hours.
    time: earliest ? { window: texts.render(when, language), earliest, latest, flexible: false, estimated_minutes: minutes } : { window: 'flexible', flexible: true, estimated_minutes: null },
    comp, team: { enabled: false }, city: poster.city || null, region: poster.region || null, neighborhood_id: neighborhoodId,
    poster_id: requesterId, helper_id: null, helper_ids: [], urgent: false, created_at: now, updated_at: now, expires_at: null, schedule_pool: null,
    made_for: source,
  };
  col(ctx, 'tasks').set(task.id, task);
  return task;
}

// A budget settles on one amount once a helper's price is taken: the
// agreement is for that price, not the range the task asked within.
function agreedComp(comp) {
  if (!comp || comp.mode !== 'budget' || typeof comp.amount !== 'number') return comp;
  const { budget, ...rest } = comp;
  const currency = rest.currency || (budget && budget.currency);
  return currency ? { ...rest, mode: 'fixed', currency } : { ...rest, mode: 'fixed' };
}

// The time the poster set for the task, which the hired helper takes: the
// slot the helper claimed, else the task's only slot while it has a place.
function takenSlot(task, helperId) {
  const slots = (task && task.schedule_pool && task.schedule_pool.slots) || [];
  const claimed = slots.find((x) => (x.claims || []).some((c) => c.helper_id === helperId));
  if (claimed) return claimed;
  return slots.length === 1 && slots[0].remaining_workers > 0 ? slots[0] : undefined;
}

// The agreement an accepted offer or request becomes, for both sides.
// The two talk in the task's conversation, or in the one the offer was made in
// (`chatTaskId`) when the task was made for the job.
function createAgreement(ctx, { task, requesterId, helperId, comp, source, sourceId, notes = null, chatTaskId }) {
  const now = ctx.now();
  const terms = { comp: agreedComp(comp || (task && task.comp) || null), location: task ? { approx_area: task.location?.approx_area || null } : null, notes };
  // The task's time becomes the agreement's chosen one, and the helper holds
  // a place in it.
  const schedule = { proposals: [], selected_slot_ids: [] };
  const slot = takenSlot(task, helperId);
  if (slot) {
    if (!slot.claims.some((c) => c.helper_id === helperId)) {
      slot.claims.push({ helper_id: helperId });
      slot.remaining_workers -= 1;
    }
    const chosen = { id: ctx.id('slot'), start_at: slot.start_at, end_at: slot.end_at, created_by: slot.created_by || requesterId, required_workers: 1, remaining_workers: 1, claims: [] };
    if (slot.note) chosen.note = slot.note;
    schedule.proposals.push(chosen);
    schedule.selected_slot_ids.push(chosen.id);
  }
  const agreement = {
    id: ctx.id('agr'),
    task_id: task ? task.id : null,
    task_title: task ? task.title : null,
    requester_id: requesterId,
    helper_id: helperId,
    status: isMoneyComp(terms.comp) ? 'pending_payment' : 'scheduled',
    terms,
    payment: { status: 'unpaid' },
    schedule,
    extensions: [],
    completion_requested: false,
    source, source_id: sourceId,
    created_at: now,
    updated_at: now,
  };
  col(ctx, 'agreements').set(agreement.id, agreement);
  if (task) assignTask(ctx, task, helperId);
  ensureConversation(ctx, requesterId, helperId, chatTaskId !== undefined ? chatTaskId : task ? task.id : null);
  ctx.store.changed();
  const title = task ? task.title : say`your job`;
  ctx.notify(helperId, { type: 'offer_accepted', title: say`You got the job`, body: say`Your offer for “${title}” was accepted.`, action_url: `tundo://agreements/${agreement.id}`, data: { agreement_id: agreement.id, task_id: agreement.task_id } });
  ctx.notify(requesterId, { type: 'agreement_created', title: say`Agreement ready`, body: agreement.status === 'pending_payment' ? say`Add a payment method to confirm “${title}”.` : say`“${title}” is scheduled.`, action_url: `tundo://agreements/${agreement.id}`, data: { agreement_id: agreement.id, task_id: agreement.task_id } });
  return agreement;
}

// The helpers a viewer may find, and whether one does the work of a category.
function helpers(ctx, viewer) {
  return S.all(ctx, 'users').filter((u) => S.isHelper(u) && !u.deleted_at && !u.deactivated_at && !(viewer && hiddenFrom(u, viewer)));
}

// A directory leaves out its reader and the helpers who blocked them (whose
// profile the reader cannot open).
function hiddenFrom(helper, viewer) {
  return helper.id === viewer.id || (helper.blocked_user_ids || []).includes(viewer.id);
}

function skillMatch(user, category) {
  if (!category) return true;
  const want = category.toLowerCase();
  const skills = [...(user.skills || []), ...(user.custom_skills || []), ...(user.helper_categories || [])].map((s) => String(s).toLowerCase());
  return skills.some((s) => s === want || s.includes(want) || want.includes(s));
}

// A conversation as one of its two people sees it in their list.
function unreadFor(ctx, c, userId) {
  const since = (c.last_read && c.last_read[userId]) || '';
  return all(ctx, 'messages').filter((m) => m.conversation_id === c.id && m.from_user_id !== userId && !m.is_removed && m.created_at > since).length;
}

function chatUser(ctx, id) {
  const u = ctx.user(id);
  return u ? { id: u.id, display_name: u.display_name || null, username: u.username || null, photo_url: u.photo_url || null } : null;
}

function conversationView(ctx, c, viewer) {
  const messages = all(ctx, 'messages').filter((m) => m.conversation_id === c.id && !m.is_removed).sort((a, b) => String(a.created_at).localeCompare(String(b.created_at)));
  const last = messages[messages.length - 1];
  const task = c.task_id ? ctx.store.collection('tasks').get(c.task_id) : null;
  const other = c.participants.find((p) => p !== viewer.id) || viewer.id;
  return {
    id: c.id,
    participants: c.participants,
    task_id: c.task_id || null,
    last_message: last ? { text: last.text, from_user_id: last.from_user_id, created_at: last.created_at, attachments: last.attachments || [] } : null,
    last_message_at: last ? last.created_at : c.last_message_at || null,
    created_at: c.created_at,
    other_user: chatUser(ctx, other),
    task: task ? { id: task.id, title: task.title, status: taskStatus(ctx, task), category: task.category || null } : null,
    unread_count: unreadFor(ctx, c, viewer.id),
  };
}

module.exports = { categoryKey, coversCategory, col, all, newestFirst, ACTIVE, card, canSee, visibleTask, ownTask, taskStatus, taskView, taskSummary, isParticipant, conversationBetween, ensureConversation, createAgreement, assignTask, releaseTask, jobTask, isMoneyComp, helpers, skillMatch, conversationView, unreadFor };
