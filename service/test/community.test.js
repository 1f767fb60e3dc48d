'use strict';
// The order of a post's comments: the list is flat and the app indents a
// reply under the row above it, so each reply has to follow its own comment.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { dataOf, serveSignedIn } = require('./helpers');

let server;
let poster;
let helper;
serveSignedIn(['poster', 'helper'], (...got) => {
  [server, poster, helper] = got;
});

const data = (cookie, method, path, body) => dataOf(server.base, cookie, method, path, body);
const comment = async (cookie, postId, bodyMd, parent) =>
  (await data(cookie, 'POST', `/api/community/posts/${postId}/comments`, parent ? { body_md: bodyMd, parent_comment_id: parent } : { body_md: bodyMd })).comment.id;

test('a reply written after a later comment is listed under its own comment, in the post and in its comment pages', async () => {
  const post = (await data(poster, 'POST', '/api/community/posts', { body_md: 'Lost a grey cat near the park', category: 'general' })).post;
  const first = await comment(helper, post.id, 'Seen one on Elm St');
  const second = await comment(poster, post.id, 'Thanks all');
  const late = await comment(poster, post.id, 'Which end of Elm?', first);
  // A deleted comment stays as an empty row, and its reply under it.
  const gone = await comment(helper, post.id, 'Try the shelter');
  const answer = await comment(poster, post.id, 'Called them', gone);
  await data(helper, 'DELETE', `/api/community/comments/${gone}`);

  const expected = [first, late, second, gone, answer];
  const detail = await data(helper, 'GET', `/api/community/posts/${post.id}`);
  assert.deepEqual(detail.comments.comments.map((c) => c.id), expected);
  const pages = [];
  let cursor = '';
  do {
    const page = await data(helper, 'GET', `/api/community/posts/${post.id}/comments?limit=3${cursor ? `&cursor=${cursor}` : ''}`);
    pages.push(...page.comments.map((c) => c.id));
    cursor = page.next_cursor;
  } while (cursor);
  assert.deepEqual(pages, expected);
});

test('without a neighbourhood asked for, the feed and its trending tags are those of the caller\'s active neighbourhood; saves are kept wherever posted', async () => {
  await data(helper, 'POST', '/api/community/posts/post_welcome/save');
  await data(helper, 'POST', '/api/users/me/active-neighborhood', { neighborhood_id: 'nb_cedar' });
  const cedar = (await data(helper, 'POST', '/api/community/posts', { body_md: 'Leaf swap on Saturday #cedar', category: 'general' })).post;
  const ids = async (query) => (await data(helper, 'GET', `/api/community/posts?${query}`)).posts.map((p) => p.id);

  assert.deepEqual(await ids('limit=20'), [cedar.id]);
  assert.deepEqual(await ids('limit=20&upcoming_events=true'), [], 'the Maple Grove event is not an event of Cedar Hills');
  assert.deepEqual(await ids('limit=20&saved=true'), ['post_welcome']);
  assert.ok((await ids('limit=20&neighborhood_id=nb_maple')).includes('post_ladder'), 'a neighbourhood asked for is read');
  const trending = await data(helper, 'GET', '/api/community/tags/trending?window_hours=24&limit=8');
  assert.deepEqual(trending.tags.map((t) => t.tag), ['cedar']);

  // Back in Maple Grove, its posts are the feed again.
  await data(helper, 'POST', '/api/users/me/active-neighborhood', { neighborhood_id: 'nb_maple' });
  const maple = await ids('limit=20');
  assert.ok(maple.includes('post_ladder') && !maple.includes(cedar.id), maple.join(', '));
});

test('each category the composer offers comes back with its display name, not its slug', async () => {
  const cases = [
    ['discussion', 'Discussion'], ['activity', 'Activity'], ['announcement', 'Announcement'], ['news', 'News'], ['ask', 'Ask'],
    ['offer', 'Offer'], ['lost_found', 'Lost & found'], ['recommendation', 'Recommendation'],
  ];
  for (const [category, label] of cases) {
    const post = (await data(poster, 'POST', '/api/community/posts', { body_md: `A ${category} post`, category })).post;
    assert.equal(post.category_label, label, category);
  }
});
