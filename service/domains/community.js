'use strict';
// The community board: posts (with polls, events, images, tags and mentions),
// drafts, comments, reactions, RSVPs, saves, mutes, streaks and the
// moderators' pin and removal. Realtime events go to the post's room and to
// its neighbourhood's room.

const S = require('./_shared');
const Community = require('./_community');
const { plainText } = require('./_words');
const { say } = require('../lib/texts');

// The app's composer offers the first nine; the others are older slugs posts may carry.
const CATEGORIES = new Set(['discussion', 'event', 'activity', 'announcement', 'news', 'ask', 'offer', 'lost_found', 'recommendation',
  'general', 'question', 'poll', 'lost-found', 'alert', 'for-sale', 'free', 'safety', 'introduction']);
const LABELS = { discussion: say`Discussion`, activity: say`Activity`, announcement: say`Announcement`, ask: say`Ask`, offer: say`Offer`, lost_found: say`Lost & found`,
  general: say`General`, question: say`Question`, recommendation: say`Recommendation`, event: say`Event`, poll: say`Poll`, 'lost-found': say`Lost & found`, alert: say`Alert`, 'for-sale': say`For sale`, free: say`Free`, news: say`News`, safety: say`Safety`, introduction: say`Introduction` };
const RSVP = new Set(['going', 'interested', 'not_going']);

// ---- text -------------------------------------------------------------------

function escapeHtml(text) {
  return text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}

// A small, safe Markdown: the text is escaped first, so no markup from the
// author reaches the page; only bold, italics and http(s) links are made.
function renderMarkdown(md) {
  let html = escapeHtml(md);
  html = html.replace(/\[([^\]]+)\]\((https?:\/\/[^\s)]+)\)/g, (m, label, url) => `<a href="${url}" rel="nofollow noopener">${label}</a>`);
  html = html.replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>').replace(/(^|[^*])\*([^*]+)\*/g, '$1<em>$2</em>');
  return html.split(/\n{2,}/).map((p) => `<p>${p.replace(/\n/g, '<br>')}</p>`).join('');
}

// The text the rendered body shows: only the markup renderMarkdown reads (links,
// bold, emphasis) goes; hashtags, underscores and quote marks are the author's.
const tagsIn = (md) => [...new Set([...md.matchAll(/(^|\s)#([\p{L}\p{N}_-]{2,40})/gu)].map((m) => m[2].toLowerCase()))];

function mentionsIn(ctx, md) {
  const names = [...new Set([...md.matchAll(/(^|\s)@([A-Za-z0-9._-]{2,40})/g)].map((m) => m[2].toLowerCase()))];
  return S.all(ctx, 'users').filter((u) => u.username && names.includes(u.username.toLowerCase())).map((u) => u.id);
}

// ---- views -----------------------------------------------------------------

function author(ctx, id) {
  const c = S.card(ctx, id);
  return { ...c, is_admin: S.isModerator(S.userById(ctx, id)) };
}

function reactionCounts(ctx, type, id) {
  const counts = {};
  for (const r of S.all(ctx, 'community_reactions')) if (r.target_type === type && r.target_id === id) counts[r.emoji] = (counts[r.emoji] || 0) + 1;
  return counts;
}

function myReaction(ctx, type, id, user) {
  const r = user && S.col(ctx, 'community_reactions').get(`rx_${type}_${id}_${user.id}`);
  return r ? r.emoji : undefined;
}

function pollView(ctx, post) {
  if (!post.poll) return undefined;
  const votes = S.all(ctx, 'community_poll_votes').filter((v) => v.post_id === post.id);
  const closed = !!(post.poll.expires_at && Date.parse(post.poll.expires_at) <= Date.now());
  const out = {
    question: post.poll.question, allow_multiple: !!post.poll.allow_multiple, closed, total_votes: votes.length,
    options: post.poll.options.map((o) => ({ id: o.id, text: o.text, votes: votes.filter((v) => v.option_ids.includes(o.id)).length })),
  };
  if (post.poll.expires_at) out.expires_at = post.poll.expires_at;
  return out;
}

function postView(ctx, post, viewer) {
  const rsvps = S.all(ctx, 'community_rsvps').filter((r) => r.post_id === post.id);
  const vote = viewer && S.col(ctx, 'community_poll_votes').get(`pv_${post.id}_${viewer.id}`);
  const rsvp = viewer && S.col(ctx, 'community_rsvps').get(`rsvp_${post.id}_${viewer.id}`);
  const out = {
    id: post.id, author_id: post.author_id, author: author(ctx, post.author_id), category: post.category, category_label: LABELS[post.category] || post.category,
    body_md: post.body_md, body_text: plainText(post.body_md), body_html: renderMarkdown(post.body_md), images: post.images || [], tags: post.tags || [], mentions: post.mentions || [],
    pinned_by_author: !!post.pinned_by_author, created_at: post.created_at, reaction_counts: reactionCounts(ctx, 'post', post.id),
    comment_count: S.all(ctx, 'community_comments').filter((c) => c.post_id === post.id && c.status === 'active').length,
    rsvp_going_count: rsvps.filter((r) => r.status === 'going').length, rsvp_interested_count: rsvps.filter((r) => r.status === 'interested').length,
    view_count: post.view_count || 0, status: post.status, my_poll_vote: vote ? vote.option_ids : [],
    is_saved: !!(viewer && S.col(ctx, 'community_saves').get(`save_${post.id}_${viewer.id}`)), visibility: post.visibility || 'public',
  };
  for (const k of ['neighborhood_id', 'title', 'event_start_at', 'event_end_at', 'event_location_name', 'event_lat', 'event_lng', 'event_address', 'pinned_by_admin_at', 'edited_at', 'circle_id']) {
    if (post[k] !== undefined && post[k] !== null) out[k] = post[k];
  }
  const poll = pollView(ctx, post);
  if (poll) out.poll = poll;
  const mine = myReaction(ctx, 'post', post.id, viewer);
  if (mine) out.my_reaction = mine;
  if (rsvp) out.my_rsvp = rsvp.status;
  return out;
}

function commentView(ctx, c, viewer) {
  const out = {
    id: c.id, post_id: c.post_id, author_id: c.author_id, author: author(ctx, c.author_id), body_md: c.status === 'active' ? c.body_md : '',
    body_html: c.status === 'active' ? renderMarkdown(c.body_md) : '', body_text: c.status === 'active' ? plainText(c.body_md) : '',
    created_at: c.created_at, reaction_counts: reactionCounts(ctx, 'comment', c.id), status: c.status,
  };
  if (c.parent_comment_id) out.parent_comment_id = c.parent_comment_id;
  if (c.edited_at) out.edited_at = c.edited_at;
  const mine = myReaction(ctx, 'comment', c.id, viewer);
  if (mine) out.my_reaction = mine;
  return out;
}

// ---- access ----------------------------------------------------------------

function inCircle(ctx, circleId, user) {
  return !!user && S.all(ctx, 'circle_members').some((m) => m.circle_id === circleId && m.user_id === user.id);
}

function canSee(ctx, post, user) {
  if (post.author_id === (user && user.id)) return post.status !== 'deleted';
  if (S.isModerator(user) && post.status !== 'deleted' && post.status !== 'draft') return true;
  if (post.status !== 'published') return false;
  if (post.visibility === 'circle') return inCircle(ctx, post.circle_id, user);
  return true;
}

function mustSee(ctx, id, user) {
  const post = S.col(ctx, 'community_posts').get(id);
  if (!post || !canSee(ctx, post, user)) throw ctx.fail(404, 'not_found', say`Post not found`);
  return post;
}

function mustOwn(ctx, id, user) {
  const post = mustSee(ctx, id, user);
  if (post.author_id !== user.id) throw S.forbidden(ctx, say`Only the author may do that`);
  return post;
}

function notRestricted(ctx, user) {
  if (user.community_restricted_at) throw S.forbidden(ctx, say`You cannot post in the community right now`);
}

function mutedOut(ctx, user) {
  const m = S.col(ctx, 'community_mutes').get(`mute_${user.id}`) || { tags: [], categories: [] };
  return (post) => post.author_id === user.id || (!m.categories.includes(post.category) && !(post.tags || []).some((t) => m.tags.includes(t)));
}

function cursorPage(list, query, fallback = 20) {
  const limit = S.limitOf(query, fallback, 100);
  const offset = /^\d+$/.test(String(query.cursor || '')) ? Number(query.cursor) : 0;
  const items = list.slice(offset, offset + limit);
  return { items, next: offset + limit < list.length ? String(offset + limit) : undefined };
}

// A post's comments, oldest first, each followed by its replies: the list is
// flat and the app indents a reply under the row before it, so a reply must
// not land after a later comment. A reply whose parent is gone stands alone.
function commentsOf(ctx, post) {
  const all = S.all(ctx, 'community_comments').filter((c) => c.post_id === post.id && c.status !== 'removed')
    .sort((a, b) => String(a.created_at).localeCompare(String(b.created_at)));
  const ids = new Set(all.map((c) => c.id));
  const replies = new Map();
  const roots = [];
  for (const c of all) {
    if (c.parent_comment_id && ids.has(c.parent_comment_id)) {
      if (!replies.has(c.parent_comment_id)) replies.set(c.parent_comment_id, []);
      replies.get(c.parent_comment_id).push(c);
    } else {
      roots.push(c);
    }
  }
  const out = [];
  const visit = (c) => { out.push(c); for (const r of replies.get(c.id) || []) visit(r); };
  roots.forEach(visit);
  return out;
}

// The neighbourhood whose feed a user reads: the active one, else their home.
const ownNeighborhood = (user) => user.active_neighborhood_id || user.home_neighborhood_id || undefined;

const newest = (a, b) => String(b.created_at).localeCompare(String(a.created_at));
const pinnedFirst = (a, b) => (b.pinned_by_admin_at ? 1 : 0) - (a.pinned_by_admin_at ? 1 : 0) || newest(a, b);

function feed(ctx, req, list, { sort = pinnedFirst } = {}) {
  const page = cursorPage(list.sort(sort), req.query);
  const out = { posts: page.items.map((p) => postView(ctx, p, req.user)) };
  if (page.next) out.next_cursor = page.next;
  return out;
}

function published(ctx, user) {
  return S.all(ctx, 'community_posts').filter((p) => p.status === 'published' && canSee(ctx, p, user));
}

// ---- bodies ----------------------------------------------------------------

const image = { type: 'object', required: ['url'], properties: { url: { type: 'string', minLength: 1, maxLength: 2000 }, width: { type: 'integer', minimum: 0 }, height: { type: 'integer', minimum: 0 } } };
const postBody = {
  type: 'object', required: ['body_md', 'category'],
  properties: {
    body_md: { type: 'string', maxLength: 10000 }, title: { type: 'string', maxLength: 200 }, category: { type: 'string' }, images: { type: 'array', maxItems: 10, items: image },
    neighborhood_id: { type: 'string' },
    poll: { type: 'object', required: ['question', 'options'], properties: { question: { type: 'string', maxLength: 300 }, options: { type: 'array', minItems: 2, maxItems: 10, items: { type: 'object', required: ['text'], properties: { text: { type: 'string', minLength: 1, maxLength: 200 } } } }, allow_multiple: { type: 'boolean' }, expires_at: { type: 'string' } } },
    event_start_at: { type: 'string' }, event_end_at: { type: 'string' }, event_location_name: { type: 'string', maxLength: 200 }, event_lat: { type: 'number', minimum: -90, maximum: 90 }, event_lng: { type: 'number', minimum: -180, maximum: 180 }, event_address: { type: 'string', maxLength: 300 },
    event_attendees_visible_to_attendees: { type: 'boolean' }, save_as_draft: { type: 'boolean' }, visibility: { type: 'string', enum: ['public', 'circle'] }, circle_id: { type: 'string' },
  },
};

function applyPost(ctx, user, post, b) {
  if (!CATEGORIES.has(b.category)) throw S.invalid(ctx, say`The category is not one of the choices`);
  const bodyMd = b.body_md.trim();
  if (!bodyMd && !(b.images || []).length && !b.poll) throw S.invalid(ctx, say`The text must not be empty`);
  for (const img of b.images || []) if (!/^(https?:\/\/|\/)/.test(img.url)) throw S.invalid(ctx, say`A picture must be uploaded from the app or be a web address`);
  for (const k of ['event_start_at', 'event_end_at']) if (b[k] !== undefined && Number.isNaN(Date.parse(b[k]))) throw S.invalid(ctx, k === 'event_start_at' ? say`The event's start is not a valid time` : say`The event's end is not a valid time`);
  if (b.event_start_at && b.event_end_at && Date.parse(b.event_end_at) < Date.parse(b.event_start_at)) throw S.invalid(ctx, say`The event must end after it starts`);
  if (b.category === 'event' && !b.event_start_at) throw S.invalid(ctx, say`An event needs a start time`);
  if (b.category === 'poll' && !b.poll && !post.poll) throw S.invalid(ctx, say`A poll post needs a poll`);
  const visibility = b.visibility || 'public';
  if (visibility === 'circle') {
    if (!b.circle_id) throw S.invalid(ctx, say`Choose the circle to post in`);
    S.mustGet(ctx, 'circles', b.circle_id, say`Circle`);
    if (!inCircle(ctx, b.circle_id, user)) throw S.forbidden(ctx, say`You are not in that circle`);
  }
  const neighborhood = b.neighborhood_id || post.neighborhood_id || user.active_neighborhood_id || user.home_neighborhood_id;
  Object.assign(post, {
    body_md: bodyMd, title: b.title ? b.title.trim() : undefined, category: b.category, images: b.images || [], neighborhood_id: neighborhood,
    event_start_at: b.event_start_at, event_end_at: b.event_end_at, event_location_name: b.event_location_name, event_lat: b.event_lat, event_lng: b.event_lng, event_address: b.event_address,
    event_attendees_visible_to_attendees: !!b.event_attendees_visible_to_attendees, visibility, circle_id: visibility === 'circle' ? b.circle_id : undefined,
    tags: tagsIn(bodyMd), mentions: mentionsIn(ctx, bodyMd).filter((id) => id !== user.id),
  });
  if (b.poll) {
    if (b.poll.expires_at !== undefined && Number.isNaN(Date.parse(b.poll.expires_at))) throw S.invalid(ctx, say`The poll's end must be a time`);
    const votes = S.all(ctx, 'community_poll_votes').filter((v) => v.post_id === post.id);
    if (post.poll && votes.length) throw S.conflict(ctx, say`A poll with votes cannot be changed`);
    post.poll = { question: b.poll.question.trim(), options: b.poll.options.map((o, i) => ({ id: `opt_${i + 1}`, text: o.text.trim() })), allow_multiple: !!b.poll.allow_multiple, expires_at: b.poll.expires_at };
  }
}

function publish(ctx, post, user, wasPublished) {
  if (wasPublished) return;
  post.published_at = ctx.now();
  Community.announce(ctx, post, 'community_post_created', { post_id: post.id, neighborhood_id: post.neighborhood_id });
  for (const id of post.mentions || []) {
    S.notify(ctx, id, { type: 'community_mention', title: say`${S.displayName(user)} mentioned you`, body: plainText(post.body_md).slice(0, 140), action_url: `tundo://community/posts/${post.id}`, data: { post_id: post.id } });
  }
}

function streak(ctx, userId) {
  const days = [...new Set(S.all(ctx, 'community_posts').filter((p) => p.author_id === userId && p.status === 'published').map((p) => String(p.published_at || p.created_at).slice(0, 10)))].sort();
  let longest = 0;
  let run = 0;
  let prev = null;
  for (const d of days) {
    run = prev && Date.parse(`${d}T00:00:00Z`) - Date.parse(`${prev}T00:00:00Z`) === 86400000 ? run + 1 : 1;
    longest = Math.max(longest, run);
    prev = d;
  }
  const today = new Date().toISOString().slice(0, 10);
  const yesterday = new Date(Date.now() - 86400000).toISOString().slice(0, 10);
  const current = prev === today || prev === yesterday ? run : 0;
  return { current, longest };
}

function target(ctx, type, id, user) {
  if (type === 'post') return mustSee(ctx, id, user);
  if (type === 'comment') {
    const c = S.col(ctx, 'community_comments').get(id);
    if (!c || c.status !== 'active') throw ctx.fail(404, 'not_found', say`Comment not found`);
    mustSee(ctx, c.post_id, user);
    return c;
  }
  throw ctx.fail(404, 'not_found', say`Unknown reaction target`);
}

function pollPost(ctx, id, user) {
  const post = mustSee(ctx, id, user);
  if (!post.poll) throw ctx.fail(404, 'not_found', say`This post has no poll`);
  return post;
}

function eventPost(ctx, id, user) {
  const post = mustSee(ctx, id, user);
  if (!post.event_start_at) throw S.conflict(ctx, say`This post is not an event`);
  return post;
}

function saveResponse(saved, extra) {
  return { saved, ...extra };
}

module.exports = (ctx) => {
  // Only who may read a post may listen to its room.
  if (ctx.realtime && typeof ctx.realtime.guard === 'function') {
    ctx.realtime.guard('community_post', (user, id) => {
      const post = S.col(ctx, 'community_posts').get(id);
      return !!post && canSee(ctx, post, user);
    });
  }
  return [
  {
    method: 'GET', path: '/api/community/posts',
    handler: (req) => {
      const q = req.query;
      let list;
      if (q.drafts === 'true') list = S.all(ctx, 'community_posts').filter((p) => p.author_id === req.user.id && p.status === 'draft');
      else list = published(ctx, req.user).filter(mutedOut(ctx, req.user));
      // Without a neighbourhood asked for, the feed is the caller's own
      // neighbourhood's; their saves and drafts are theirs wherever posted.
      const nb = q.neighborhood_id || (q.drafts === 'true' || q.saved === 'true' ? undefined : ownNeighborhood(req.user));
      if (nb) list = list.filter((p) => p.neighborhood_id === nb);
      if (q.category) list = list.filter((p) => p.category === q.category);
      if (q.tag) list = list.filter((p) => (p.tags || []).includes(String(q.tag).toLowerCase()));
      if (q.author_id) list = list.filter((p) => p.author_id === q.author_id);
      if (q.saved === 'true') list = list.filter((p) => S.col(ctx, 'community_saves').get(`save_${p.id}_${req.user.id}`));
      if (q.upcoming_events === 'true') {
        list = list.filter((p) => p.event_start_at && Date.parse(p.event_end_at || p.event_start_at) >= Date.now());
        return feed(ctx, req, list, { sort: (a, b) => String(a.event_start_at).localeCompare(String(b.event_start_at)) });
      }
      return feed(ctx, req, list);
    },
  },
  {
    method: 'POST', path: '/api/community/posts', body: postBody,
    handler: (req) => {
      notRestricted(ctx, req.user);
      const key = req.headers && req.headers['idempotency-key'];
      if (key) {
        const earlier = S.all(ctx, 'community_posts').find((p) => p.author_id === req.user.id && p.idempotency_key === key);
        if (earlier) return { post: postView(ctx, earlier, req.user), streak: streak(ctx, req.user.id) };
      }
      const post = { id: ctx.id('post'), author_id: req.user.id, created_at: ctx.now(), view_count: 0, pinned_by_author: false, idempotency_key: key || undefined };
      applyPost(ctx, req.user, post, req.body);
      post.status = req.body.save_as_draft ? 'draft' : 'published';
      S.col(ctx, 'community_posts').set(post.id, post);
      if (post.status === 'published') publish(ctx, post, req.user, false);
      ctx.store.changed();
      return { post: postView(ctx, post, req.user), streak: streak(ctx, req.user.id) };
    },
  },
  {
    method: 'GET', path: '/api/community/posts/:postId',
    handler: (req) => {
      const post = mustSee(ctx, req.params.postId, req.user);
      if (post.author_id !== req.user.id) { post.view_count = (post.view_count || 0) + 1; ctx.store.changed(); }
      const comments = commentsOf(ctx, post);
      const page = cursorPage(comments, { limit: 50 });
      const list = { comments: page.items.map((c) => commentView(ctx, c, req.user)) };
      if (page.next) list.next_cursor = page.next;
      return { post: postView(ctx, post, req.user), comments: list };
    },
  },
  {
    method: 'PATCH', path: '/api/community/posts/:postId', body: postBody,
    handler: (req) => {
      notRestricted(ctx, req.user);
      const post = mustOwn(ctx, req.params.postId, req.user);
      if (post.status === 'removed' || post.status === 'hidden') throw S.conflict(ctx, say`This post was taken down`);
      const wasPublished = post.status === 'published';
      applyPost(ctx, req.user, post, req.body);
      if (wasPublished) post.edited_at = ctx.now();
      else if (!req.body.save_as_draft) post.status = 'published';
      publish(ctx, post, req.user, wasPublished || post.status === 'draft');
      ctx.store.changed();
      return { post: postView(ctx, post, req.user) };
    },
  },
  {
    method: 'DELETE', path: '/api/community/posts/:postId',
    handler: (req) => {
      const post = mustSee(ctx, req.params.postId, req.user);
      if (post.author_id !== req.user.id && !S.isModerator(req.user)) throw S.forbidden(ctx, say`Only the author may delete the post`);
      const wasPublished = post.status === 'published';
      post.status = 'deleted';
      post.deleted_at = ctx.now();
      if (wasPublished) Community.announce(ctx, post, 'community_post_removed');
      ctx.store.changed();
      return { deleted: true };
    },
  },
  {
    method: 'POST', path: '/api/community/posts/:postId/pin',
    handler: (req) => {
      const post = mustOwn(ctx, req.params.postId, req.user);
      if (post.status !== 'published') throw S.conflict(ctx, say`Only a published post can be pinned`);
      // One pinned post per author.
      for (const other of S.all(ctx, 'community_posts')) if (other.author_id === req.user.id && other.id !== post.id) other.pinned_by_author = false;
      post.pinned_by_author = true;
      Community.announce(ctx, post, 'community_post_pinned');
      ctx.store.changed();
      return { saved: true };
    },
  },
  {
    method: 'DELETE', path: '/api/community/posts/:postId/pin',
    handler: (req) => {
      const post = mustOwn(ctx, req.params.postId, req.user);
      post.pinned_by_author = false;
      ctx.store.changed();
      return { removed: true };
    },
  },
  {
    method: 'GET', path: '/api/community/drafts',
    handler: (req) => ({ drafts: S.all(ctx, 'community_posts').filter((p) => p.author_id === req.user.id && p.status === 'draft').sort(newest).map((p) => postView(ctx, p, req.user)) }),
  },
  {
    method: 'GET', path: '/api/community/posts/:postId/comments',
    handler: (req) => {
      const post = mustSee(ctx, req.params.postId, req.user);
      const comments = commentsOf(ctx, post);
      const page = cursorPage(comments, req.query);
      const out = { comments: page.items.map((c) => commentView(ctx, c, req.user)) };
      if (page.next) out.next_cursor = page.next;
      return out;
    },
  },
  {
    method: 'POST', path: '/api/community/posts/:postId/comments',
    body: { type: 'object', required: ['body_md'], properties: { body_md: { type: 'string', maxLength: 5000 }, parent_comment_id: { type: 'string' } } },
    handler: (req) => {
      notRestricted(ctx, req.user);
      const post = mustSee(ctx, req.params.postId, req.user);
      if (post.status !== 'published') throw S.conflict(ctx, say`Comments are for published posts`);
      const bodyMd = req.body.body_md.trim();
      if (!bodyMd) throw S.invalid(ctx, say`The text must not be empty`);
      if (req.body.parent_comment_id) {
        const parent = S.col(ctx, 'community_comments').get(req.body.parent_comment_id);
        if (!parent || parent.post_id !== post.id) throw S.invalid(ctx, say`The comment you reply to is not on this post`);
      }
      const c = { id: ctx.id('cmt'), post_id: post.id, parent_comment_id: req.body.parent_comment_id, author_id: req.user.id, body_md: bodyMd, status: 'active', created_at: ctx.now() };
      S.col(ctx, 'community_comments').set(c.id, c);
      S.emitToRoom(ctx, `community_post:${post.id}`, 'community_comment_created', { post_id: post.id, comment_id: c.id });
      if (post.author_id !== req.user.id) {
        S.notify(ctx, post.author_id, { type: 'community_comment', title: say`${S.displayName(req.user)} commented`, body: plainText(bodyMd).slice(0, 140), action_url: `tundo://community/posts/${post.id}`, data: { post_id: post.id, comment_id: c.id } });
      }
      for (const id of mentionsIn(ctx, bodyMd)) {
        if (id !== req.user.id) S.notify(ctx, id, { type: 'community_mention', title: say`${S.displayName(req.user)} mentioned you`, body: plainText(bodyMd).slice(0, 140), action_url: `tundo://community/posts/${post.id}`, data: { post_id: post.id, comment_id: c.id } });
      }
      ctx.store.changed();
      return { comment: commentView(ctx, c, req.user) };
    },
  },
  {
    method: 'PATCH', path: '/api/community/comments/:commentId',
    body: { type: 'object', required: ['body_md'], properties: { body_md: { type: 'string', maxLength: 5000 } } },
    handler: (req) => {
      const c = S.col(ctx, 'community_comments').get(req.params.commentId);
      if (!c || c.status !== 'active') throw ctx.fail(404, 'not_found', say`Comment not found`);
      mustSee(ctx, c.post_id, req.user);
      if (c.author_id !== req.user.id) throw S.forbidden(ctx, say`Only the author may edit the comment`);
      const bodyMd = req.body.body_md.trim();
      if (!bodyMd) throw S.invalid(ctx, say`The text must not be empty`);
      c.body_md = bodyMd;
      c.edited_at = ctx.now();
      ctx.store.changed();
      return { comment: commentView(ctx, c, req.user) };
    },
  },
  {
    method: 'DELETE', path: '/api/community/comments/:commentId',
    handler: (req) => {
      const c = S.col(ctx, 'community_comments').get(req.params.commentId);
      if (!c || c.status === 'deleted') throw ctx.fail(404, 'not_found', say`Comment not found`);
      if (c.author_id !== req.user.id && !S.isModerator(req.user)) throw S.forbidden(ctx, say`Only the author may delete the comment`);
      c.status = 'deleted';
      c.deleted_at = ctx.now();
      ctx.store.changed();
      return { deleted: true };
    },
  },
  {
    method: 'PUT', path: '/api/community/reactions/:targetType/:targetId',
    body: { type: 'object', required: ['emoji'], properties: { emoji: { type: 'string', minLength: 1, maxLength: 16 } } },
    handler: (req) => {
      const { targetType, targetId } = req.params;
      const t = target(ctx, targetType, targetId, req.user);
      const id = `rx_${targetType}_${targetId}_${req.user.id}`;
      S.col(ctx, 'community_reactions').set(id, { id, target_type: targetType, target_id: targetId, user_id: req.user.id, emoji: req.body.emoji, created_at: ctx.now() });
      const postId = targetType === 'post' ? t.id : t.post_id;
      S.emitToRoom(ctx, `community_post:${postId}`, 'community_reaction_changed', { target_type: targetType, target_id: targetId, post_id: postId });
      ctx.store.changed();
      return { saved: true };
    },
  },
  {
    method: 'DELETE', path: '/api/community/reactions/:targetType/:targetId',
    handler: (req) => {
      const { targetType, targetId } = req.params;
      const t = target(ctx, targetType, targetId, req.user);
      const removed = S.col(ctx, 'community_reactions').delete(`rx_${targetType}_${targetId}_${req.user.id}`);
      const postId = targetType === 'post' ? t.id : t.post_id;
      if (removed) S.emitToRoom(ctx, `community_post:${postId}`, 'community_reaction_changed', { target_type: targetType, target_id: targetId, post_id: postId });
      ctx.store.changed();
      return { removed };
    },
  },
  {
    method: 'GET', path: '/api/community/reactions/:targetType/:targetId',
    handler: (req) => {
      const { targetType, targetId } = req.params;
      target(ctx, targetType, targetId, req.user);
      const rows = S.all(ctx, 'community_reactions').filter((r) => r.target_type === targetType && r.target_id === targetId);
      const counts = {};
      const sample = {};
      for (const r of rows) {
        counts[r.emoji] = (counts[r.emoji] || 0) + 1;
        sample[r.emoji] = sample[r.emoji] || [];
        if (sample[r.emoji].length < 5) sample[r.emoji].push(author(ctx, r.user_id));
      }
      return { counts, sample };
    },
  },
  {
    method: 'PUT', path: '/api/community/posts/:postId/rsvp',
    body: { type: 'object', required: ['status'], properties: { status: { type: 'string', enum: [...RSVP] } } },
    handler: (req) => {
      const post = eventPost(ctx, req.params.postId, req.user);
      const id = `rsvp_${post.id}_${req.user.id}`;
      S.col(ctx, 'community_rsvps').set(id, { id, post_id: post.id, user_id: req.user.id, status: req.body.status, created_at: ctx.now() });
      Community.announce(ctx, post, 'community_rsvp_changed');
      if (post.author_id !== req.user.id && req.body.status === 'going') {
        S.notify(ctx, post.author_id, { type: 'community_rsvp', title: say`${S.displayName(req.user)} is going`, body: post.title || plainText(post.body_md).slice(0, 80), action_url: `tundo://community/posts/${post.id}`, data: { post_id: post.id } });
      }
      ctx.store.changed();
      return { saved: true, status: req.body.status };
    },
  },
  {
    method: 'DELETE', path: '/api/community/posts/:postId/rsvp',
    handler: (req) => {
      const post = eventPost(ctx, req.params.postId, req.user);
      const removed = S.col(ctx, 'community_rsvps').delete(`rsvp_${post.id}_${req.user.id}`);
      if (removed) Community.announce(ctx, post, 'community_rsvp_changed');
      ctx.store.changed();
      return { removed };
    },
  },
  {
    method: 'GET', path: '/api/community/posts/:postId/rsvps',
    handler: (req) => {
      const post = eventPost(ctx, req.params.postId, req.user);
      const mine = S.col(ctx, 'community_rsvps').get(`rsvp_${post.id}_${req.user.id}`);
      const attendee = mine && mine.status !== 'not_going';
      // The author sees who comes; others only when the author allowed attendees to.
      if (post.author_id !== req.user.id && !S.isModerator(req.user) && !(post.event_attendees_visible_to_attendees && attendee)) {
        throw S.forbidden(ctx, say`The guest list is visible to the organiser only`);
      }
      const rows = S.all(ctx, 'community_rsvps').filter((r) => r.post_id === post.id && (!req.query.status || r.status === req.query.status)).sort(newest);
      const page = cursorPage(rows, req.query, 50);
      const out = { rsvps: page.items.map((r) => ({ user: author(ctx, r.user_id), status: r.status, created_at: r.created_at })) };
      if (page.next) out.next_cursor = page.next;
      return out;
    },
  },
  {
    method: 'PUT', path: '/api/community/posts/:postId/poll/vote',
    body: { type: 'object', required: ['option_ids'], properties: { option_ids: { type: 'array', minItems: 1, maxItems: 10, items: { type: 'string' } } } },
    handler: (req) => {
      const post = pollPost(ctx, req.params.postId, req.user);
      const poll = pollView(ctx, post);
      if (poll.closed) throw S.conflict(ctx, say`The poll is closed`);
      const ids = [...new Set(req.body.option_ids)];
      if (!poll.allow_multiple && ids.length > 1) throw S.invalid(ctx, say`This poll takes one answer`);
      const known = new Set(post.poll.options.map((o) => o.id));
      if (ids.some((id) => !known.has(id))) throw S.invalid(ctx, say`Choose among the poll's options`);
      const id = `pv_${post.id}_${req.user.id}`;
      S.col(ctx, 'community_poll_votes').set(id, { id, post_id: post.id, user_id: req.user.id, option_ids: ids, created_at: ctx.now() });
      Community.announce(ctx, post, 'community_poll_voted');
      ctx.store.changed();
      return { saved: true };
    },
  },
  {
    method: 'DELETE', path: '/api/community/posts/:postId/poll/vote',
    handler: (req) => {
      const post = pollPost(ctx, req.params.postId, req.user);
      if (pollView(ctx, post).closed) throw S.conflict(ctx, say`The poll is closed`);
      const removed = S.col(ctx, 'community_poll_votes').delete(`pv_${post.id}_${req.user.id}`);
      if (removed) Community.announce(ctx, post, 'community_poll_voted');
      ctx.store.changed();
      return { removed };
    },
  },
  {
    method: 'GET', path: '/api/community/posts/:postId/poll/results',
    handler: (req) => {
      const post = pollPost(ctx, req.params.postId, req.user);
      const vote = S.col(ctx, 'community_poll_votes').get(`pv_${post.id}_${req.user.id}`);
      return { poll: pollView(ctx, post), my_vote: vote ? vote.option_ids : [] };
    },
  },
  {
    method: 'GET', path: '/api/community/tags/trending',
    handler: (req) => {
      const hours = S.intOf(req.query.window_hours, 168, 1, 24 * 90);
      const since = Date.now() - hours * 3600000;
      const counts = new Map();
      const nb = req.query.neighborhood_id || ownNeighborhood(req.user);
      for (const p of published(ctx, req.user)) {
        if (Date.parse(p.published_at || p.created_at) < since) continue;
        if (nb && p.neighborhood_id !== nb) continue;
        for (const t of p.tags || []) counts.set(t, (counts.get(t) || 0) + 1);
      }
      return { tags: [...counts.entries()].sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0])).slice(0, S.limitOf(req.query, 10, 50)).map(([tag, n]) => ({ tag, post_count: n })) };
    },
  },
  {
    method: 'GET', path: '/api/community/tags/:tag/posts',
    handler: (req) => feed(ctx, req, published(ctx, req.user).filter((p) => (p.tags || []).includes(req.params.tag.toLowerCase()))),
  },
  {
    method: 'GET', path: '/api/community/mention-search',
    handler: (req) => {
      const q = String(req.query.q || '').trim().toLowerCase().replace(/^@/, '');
      const users = S.all(ctx, 'users').filter((u) => !u.deleted_at && !u.deactivated_at && u.id !== req.user.id && (!q || String(u.username || '').toLowerCase().startsWith(q) || S.displayName(u).toLowerCase().includes(q)));
      return { users: users.slice(0, S.limitOf(req.query, 8, 20)).map((u) => { const c = S.card(ctx, u.id); return c; }) };
    },
  },
  {
    method: 'GET', path: '/api/community/search',
    handler: (req) => {
      const q = String(req.query.q || '').trim().toLowerCase();
      const list = published(ctx, req.user).filter((p) => (!q || `${p.title || ''} ${p.body_md}`.toLowerCase().includes(q))
        && (!req.query.category || p.category === req.query.category) && (!req.query.tag || (p.tags || []).includes(String(req.query.tag).toLowerCase())));
      return feed(ctx, req, list, { sort: newest });
    },
  },
  {
    method: 'POST', path: '/api/community/posts/:postId/save',
    handler: (req) => {
      const post = mustSee(ctx, req.params.postId, req.user);
      const id = `save_${post.id}_${req.user.id}`;
      const isNew = !S.col(ctx, 'community_saves').get(id);
      if (isNew) S.col(ctx, 'community_saves').set(id, { id, post_id: post.id, user_id: req.user.id, created_at: ctx.now() });
      ctx.store.changed();
      return saveResponse(true, { new: isNew });
    },
  },
  {
    method: 'DELETE', path: '/api/community/posts/:postId/save',
    handler: (req) => {
      const removed = S.col(ctx, 'community_saves').delete(`save_${req.params.postId}_${req.user.id}`);
      ctx.store.changed();
      return saveResponse(false, { removed });
    },
  },
  {
    method: 'GET', path: '/api/community/saves',
    handler: (req) => {
      const saves = S.all(ctx, 'community_saves').filter((s) => s.user_id === req.user.id).sort(newest);
      const posts = saves.map((s) => S.col(ctx, 'community_posts').get(s.post_id)).filter((p) => p && canSee(ctx, p, req.user));
      return feed(ctx, req, posts, { sort: () => 0 });
    },
  },
  {
    method: 'GET', path: '/api/community/mutes',
    handler: (req) => {
      const m = S.col(ctx, 'community_mutes').get(`mute_${req.user.id}`) || { tags: [], categories: [] };
      return { tags: m.tags, categories: m.categories };
    },
  },
  {
    method: 'PUT', path: '/api/community/mutes',
    body: { type: 'object', required: ['tags', 'categories'], properties: { tags: { type: 'array', maxItems: 100, items: { type: 'string', maxLength: 40 } }, categories: { type: 'array', maxItems: 50, items: { type: 'string', maxLength: 40 } } } },
    handler: (req) => {
      const m = { id: `mute_${req.user.id}`, user_id: req.user.id, tags: [...new Set(req.body.tags.map((t) => t.replace(/^#/, '').toLowerCase()))], categories: [...new Set(req.body.categories)] };
      S.col(ctx, 'community_mutes').set(m.id, m);
      ctx.store.changed();
      return { tags: m.tags, categories: m.categories };
    },
  },
  {
    method: 'GET', path: '/api/community/users/:userId/streak',
    handler: (req) => { S.mustUser(ctx, req.params.userId); return streak(ctx, req.params.userId); },
  },
  {
    method: 'GET', path: '/api/community/users/:userId/posts',
    handler: (req) => { S.mustUser(ctx, req.params.userId); return feed(ctx, req, published(ctx, req.user).filter((p) => p.author_id === req.params.userId), { sort: newest }); },
  },
  {
    method: 'POST', path: '/api/community/upload-image', multipart: { maxBytes: 10 * 1024 * 1024 },
    handler: (req) => {
      notRestricted(ctx, req.user);
      const file = (req.files || []).find((f) => f.field === 'photo' || f.field === 'image' || f.field === 'file');
      if (!file) throw S.invalid(ctx, say`Send the picture in the field "photo"`);
      if (!file.size) throw S.invalid(ctx, say`The picture is empty`);
      ctx.uploads.accept(file, ctx.uploads.PICTURES, say`Only JPEG, PNG, WebP, GIF or HEIC pictures`);
      return { url: ctx.uploads.save(file) };
    },
  },
  {
    method: 'POST', path: '/api/admin/community/posts/:postId/pin',
    handler: (req) => {
      S.requireModerator(ctx, req.user);
      const post = mustSee(ctx, req.params.postId, req.user);
      if (post.status !== 'published') throw S.conflict(ctx, say`Only a published post can be pinned`);
      post.pinned_by_admin_at = ctx.now();
      post.pinned_by_admin = req.user.id;
      Community.announce(ctx, post, 'community_post_pinned');
      if (post.author_id !== req.user.id) S.notify(ctx, post.author_id, { type: 'community_post_pinned', title: say`Your post was pinned`, body: post.title || plainText(post.body_md).slice(0, 80), action_url: `tundo://community/posts/${post.id}`, data: { post_id: post.id } });
      ctx.store.changed();
      return { saved: true };
    },
  },
  {
    method: 'DELETE', path: '/api/admin/community/posts/:postId/pin',
    handler: (req) => {
      S.requireModerator(ctx, req.user);
      const post = mustSee(ctx, req.params.postId, req.user);
      delete post.pinned_by_admin_at;
      delete post.pinned_by_admin;
      ctx.store.changed();
      return { removed: true };
    },
  },
  {
    method: 'POST', path: '/api/admin/community/posts/:postId/remove',
    body: { type: 'object', properties: { reason: { type: 'string', maxLength: 1000 } } },
    handler: (req) => {
      S.requireModerator(ctx, req.user);
      const post = mustSee(ctx, req.params.postId, req.user);
      post.status = 'removed';
      post.removed_by = req.user.id;
      post.removed_at = ctx.now();
      post.removal_reason = req.body.reason;
      Community.announce(ctx, post, 'community_post_removed');
      S.notify(ctx, post.author_id, { type: 'moderation', title: say`Your post was removed`, body: req.body.reason || say`It breaks the community guidelines.`, action_url: 'tundo://community', data: { post_id: post.id } });
      ctx.store.changed();
      return { removed: true, status: 'removed' };
    },
  },
];
};
