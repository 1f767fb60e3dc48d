'use strict';
// Announcements from the service: each user sees the active ones they have
// not dismissed.

const S = require('./_shared');
const { say } = require('../lib/texts');

const active = (a) => (!a.starts_at || Date.parse(a.starts_at) <= Date.now()) && (!a.ends_at || Date.parse(a.ends_at) > Date.now());

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/announcements',
    handler: (req) => {
      const dismissed = new Set(S.all(ctx, 'announcement_dismissals').filter((d) => d.user_id === req.user.id).map((d) => d.announcement_id));
      return {
        announcements: S.all(ctx, 'announcements').filter((a) => active(a) && !dismissed.has(a.id)).sort(S.newestFirst)
          .map((a) => { const o = { id: a.id, title: a.title, content: a.content, type: a.type, priority: a.priority, created_at: a.created_at }; if (a.link) o.link = a.link; return o; }),
      };
    },
  },
  {
    method: 'DELETE', path: '/api/announcements/:announcementId',
    handler: (req) => {
      S.mustGet(ctx, 'announcements', req.params.announcementId, say`Announcement`);
      const id = `dis_${req.user.id}_${req.params.announcementId}`;
      S.col(ctx, 'announcement_dismissals').set(id, { id, user_id: req.user.id, announcement_id: req.params.announcementId, created_at: ctx.now() });
      ctx.store.changed();
      return { removed: true };
    },
  },
];
