'use strict';
// Conversations between two people (about a task or not), their messages,
// read marks and typing signals. Messages reach the other side live.
const M = require('./_market');
const { say } = require('../lib/texts');

const ATTACHMENT_TYPES = ['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/heic', 'application/pdf', 'text/plain'];

function messageView(m) {
  return { id: m.id, conversation_id: m.conversation_id, from_user_id: m.from_user_id, text: m.is_removed ? '' : m.text, attachments: m.is_removed ? [] : m.attachments || [], created_at: m.created_at, type: m.type || 'text', is_removed: Boolean(m.is_removed) };
}

// Sends a message as `fromId`; used by other modules that write into a conversation too.
function postMessage(ctx, c, fromId, { text, type = 'text', attachments = [] }) {
  const m = { id: ctx.id('msg'), conversation_id: c.id, from_user_id: fromId, text, type, attachments, created_at: ctx.now(), is_removed: false };
  ctx.store.collection('messages').set(m.id, m);
  c.last_message_at = m.created_at;
  c.last_read = { ...(c.last_read || {}), [fromId]: m.created_at };
  ctx.store.changed();
  const payload = { ...messageView(m), conversation_id: c.id, message: messageView(m) };
  ctx.emitToRoom(`conversation:${c.id}`, 'new_message', payload);
  for (const p of c.participants) {
    if (p === fromId) continue;
    // Those not looking at the conversation get it in their own room as well.
    const sockets = ctx.realtime.io.of('/').sockets;
    const inRoom = [...sockets.values()].some((s) => s.data.userId === p && s.rooms.has(`conversation:${c.id}`));
    if (!inRoom) ctx.emitToUser(p, 'new_message', payload);
    const sender = ctx.user(fromId);
    const recipient = ctx.user(p);
    if (!inRoom && !(recipient && recipient.notification_settings && recipient.notification_settings.new_message === false)) {
      ctx.push.send(p, { title: sender ? sender.display_name : say`New message`, body: text ? text.slice(0, 140) : say`Sent an attachment`, action_url: `tundo://inbox/${c.id}`, badge: 0, data: { type: 'new_message', conversation_id: c.id } });
    }
  }
  return m;
}

module.exports = (ctx) => {
  const { s } = ctx;

  function party(req) {
    const c = ctx.store.collection('conversations').get(req.params.conversationId);
    if (!c) throw ctx.fail(404, 'not_found', say`Conversation not found`);
    if (!c.participants.includes(req.user.id)) throw ctx.fail(403, 'forbidden', say`This conversation is not yours`);
    return c;
  }

  ctx.realtime.guard('conversation', (user, id) => {
    const c = ctx.store.collection('conversations').get(id);
    return Boolean(c && c.participants.includes(user.id));
  });

  const mine = (req) => M.all(ctx, 'conversations').filter((c) => c.participants.includes(req.user.id));

  return [
    { method: 'GET', path: '/api/chat/conversations', query: s.obj({ limit: s.int(), page: s.int() }),
      handler: (req) => {
        const list = mine(req).filter((c) => c.last_message_at || c.task_id)
          .sort((a, b) => String(b.last_message_at || b.created_at).localeCompare(String(a.last_message_at || a.created_at)));
        const limit = Number(req.query.limit) > 0 ? Math.min(100, Number(req.query.limit)) : 20;
        const page = Math.max(1, Number(req.query.page) || 1);
        const slice = list.slice((page - 1) * limit, page * limit);
        return { conversations: slice.map((c) => M.conversationView(ctx, c, req.user)), current_user_id: req.user.id, page, has_more: page * limit < list.length };
      } },
    { method: 'GET', path: '/api/chat/conversations/exists', query: s.obj({ other_user_id: s.str(100) }),
      handler: (req) => {
        const other = req.query.other_user_id || '';
        const c = mine(req).find((x) => !x.task_id && x.participants.includes(other) && other !== req.user.id) || mine(req).find((x) => x.participants.includes(other) && other !== req.user.id);
        return { exists: Boolean(c), conversation_id: c ? c.id : null };
      } },
    { method: 'POST', path: '/api/chat/conversations', body: ctx.schema('ConversationBootstrapRequest'),
      handler: (req) => {
        const other = ctx.user(req.body.other_user_id);
        if (!other || other.deleted_at) throw ctx.fail(404, 'not_found', say`User not found`);
        if (other.id === req.user.id) throw ctx.fail(422, 'validation_error', say`You cannot start a conversation with yourself`);
        if ((other.blocked_user_ids || []).includes(req.user.id) || (req.user.blocked_user_ids || []).includes(other.id)) throw ctx.fail(403, 'forbidden', say`You cannot message this person`);
        if (req.body.task_id) {
          const task = M.visibleTask(ctx, req.body.task_id, req.user);
          if (task.poster_id !== req.user.id && task.poster_id !== other.id) throw ctx.fail(403, 'forbidden', say`A task conversation includes its poster`);
        }
        const c = M.ensureConversation(ctx, req.user.id, other.id, req.body.task_id || null);
        return { conversation_id: c.id, conversation: M.conversationView(ctx, c, req.user) };
      } },
    { method: 'GET', path: '/api/chat/conversations/:conversationId/messages',
      handler: (req) => {
        const c = party(req);
        const messages = M.all(ctx, 'messages').filter((m) => m.conversation_id === c.id).sort((a, b) => String(a.created_at).localeCompare(String(b.created_at)));
        return { conversation: M.conversationView(ctx, c, req.user), current_user_id: req.user.id, messages: messages.map(messageView) };
      } },
    { method: 'POST', path: '/api/chat/conversations/:conversationId/messages', body: ctx.schema('SendMessageRequest'),
      handler: (req) => {
        const c = party(req);
        const b = req.body;
        const text = String(b.text || '');
        const attachments = b.attachments || [];
        if (!text.trim() && !attachments.length) throw ctx.fail(422, 'validation_error', say`The message must not be empty`);
        if (text.length > 5000) throw ctx.fail(422, 'validation_error', say`The message must be at most 5,000 characters`);
        if (attachments.length > 10 || attachments.some((a) => typeof a !== 'string' || a.length > 2000)) throw ctx.fail(422, 'validation_error', say`A message can carry at most 10 attachments`);
        const type = b.type || 'text';
        if (!['text', 'image', 'file', 'system'].includes(type) || type === 'system') throw ctx.fail(422, 'validation_error', say`The message type must be text, image or file`);
        const other = c.participants.find((p) => p !== req.user.id);
        const otherUser = ctx.user(other);
        if (otherUser && (otherUser.blocked_user_ids || []).includes(req.user.id)) throw ctx.fail(403, 'forbidden', say`You cannot message this person`);
        if (otherUser && otherUser.deleted_at) throw ctx.fail(409, 'recipient_deleted', say`This person has left Tundo`);
        const m = postMessage(ctx, c, req.user.id, { text, type, attachments });
        return { message_id: m.id, message: messageView(m) };
      } },
    { method: 'POST', path: '/api/chat/conversations/:conversationId/mark-read',
      handler: (req) => {
        const c = party(req);
        const n = M.unreadFor(ctx, c, req.user.id);
        // Read up to now, and past every message there is (sample messages may be dated later today).
        const newest = M.all(ctx, 'messages').filter((m) => m.conversation_id === c.id).reduce((at, m) => (m.created_at > at ? m.created_at : at), '');
        const now = ctx.now();
        c.last_read = { ...(c.last_read || {}), [req.user.id]: newest > now ? newest : now };
        ctx.store.changed();
        return { marked_count: n };
      } },
    { method: 'GET', path: '/api/chat/unread-count',
      handler: (req) => ({ count: mine(req).reduce((sum, c) => sum + M.unreadFor(ctx, c, req.user.id), 0) }) },
    { method: 'POST', path: '/api/chat/conversations/:conversationId/typing',
      handler: (req) => {
        const c = party(req);
        ctx.emitToRoom(`conversation:${c.id}`, 'typing', { conversation_id: c.id, user_id: req.user.id, typing: true });
        return { saved: true };
      } },
    { method: 'POST', path: '/api/chat/upload', multipart: { maxBytes: 10 * 1024 * 1024 },
      handler: (req) => {
        const file = req.files.find((f) => f.field === 'file') || req.files[0];
        if (!file || !file.size) throw ctx.fail(422, 'validation_error', say`Choose a file to send`);
        ctx.uploads.accept(file, ATTACHMENT_TYPES, say`Pictures, PDFs and text files can be sent`);
        const url = ctx.uploads.save(file);
        return { saved: true, status: url, url, file_url: url };
      } },
  ];
};
