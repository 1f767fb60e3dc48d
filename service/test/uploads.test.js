'use strict';
// Uploads are kept and served as the type their bytes are, whatever the
// uploader claimed: a route takes only the kinds of file it is for (415
// otherwise), pictures are served to be shown, anything else only to be
// saved, and no answer may be read by a browser as another type.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { start, call, serveSignedIn } = require('./helpers');

let server;
let helper;
serveSignedIn(['helper'], (s, cookie) => {
  server = s;
  helper = cookie;
});

const picture = (name) => fs.readFileSync(path.join(__dirname, '..', 'sample', 'pictures', name));
const BYTES = {
  png: picture('sample-moving.png'),
  jpeg: picture('sample-fence.jpg'),
  gif: Buffer.concat([Buffer.from('GIF89a'), Buffer.from([1, 0, 1, 0, 0, 0, 0, 0x3b])]),
  webp: Buffer.concat([Buffer.from('RIFF'), Buffer.from([26, 0, 0, 0]), Buffer.from('WEBPVP8 '), Buffer.alloc(18)]),
  heic: Buffer.concat([Buffer.from([0, 0, 0, 24]), Buffer.from('ftypheic'), Buffer.from([0, 0, 0, 0]), Buffer.from('mif1heic')]),
  pdf: Buffer.from('%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n'),
  html: Buffer.from('<!doctype html><html><body><script>fetch("/api/users/me")</script></body></html>'),
  svg: Buffer.from('<svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script></svg>'),
  binary: Buffer.from([0x00, 0x01, 0xfe, 0x7f, 0x10]),
};

// Each route: how to send the file, and where its answer (or the store) says it was kept.
const ROUTES = {
  taskPhoto: { path: '/api/tasks/upload-photo', field: 'photo', kept: (data) => data.photo_url },
  communityImage: { path: '/api/community/upload-image', field: 'photo', kept: (data) => data.url },
  chat: { path: '/api/chat/upload', field: 'file', kept: (data) => data.url },
  profilePhoto: { path: '/api/users/me/photo', field: 'photo', kept: (data) => data.user.photo_url },
  feedback: {
    path: '/api/feedback/with-attachments', field: 'files', fields: { type: 'bug', message: 'See the picture' },
    kept: () => [...server.app.store.collection('feedback').values()].pop().attachments[0].url,
  },
  idDocument: {
    path: '/api/verification/id/upload', field: 'document',
    kept: () => null, // never served back: only its type is kept
    storedType: () => [...server.app.store.collection('id_documents').values()].pop().content_type,
  },
};

async function upload(routeName, claimed, bytes) {
  const route = ROUTES[routeName];
  const form = new FormData();
  for (const [name, value] of Object.entries(route.fields || {})) form.append(name, value);
  form.append(route.field, new Blob([bytes], { type: claimed }), 'upload');
  const res = await fetch(`${server.base}${route.path}`, { method: 'POST', headers: { cookie: helper }, body: form });
  return { status: res.status, json: await res.json() };
}

test('an upload is taken and served by what its bytes are, not by the type claimed', async () => {
  // route, claimed type, bytes, status, the type it is served (or kept) as; non-pictures are served as attachments.
  const cases = [
    ['taskPhoto', 'image/jpeg', 'png', 200, 'image/png'],
    ['taskPhoto', 'application/octet-stream', 'jpeg', 200, 'image/jpeg'],
    ['taskPhoto', 'image/png', 'html', 415],
    ['communityImage', 'image/gif', 'gif', 200, 'image/gif'],
    ['communityImage', 'image/jpeg', 'html', 415],
    ['communityImage', 'image/svg+xml', 'svg', 415],
    ['chat', 'image/webp', 'webp', 200, 'image/webp'],
    ['chat', 'text/plain', 'html', 200, 'text/plain; charset=utf-8'],
    ['chat', 'image/jpeg', 'pdf', 200, 'application/pdf'],
    ['chat', 'application/pdf', 'binary', 415],
    ['profilePhoto', 'image/jpeg', 'heic', 200, 'image/heic'],
    ['profilePhoto', 'image/png', 'html', 415],
    ['feedback', 'image/jpeg', 'jpeg', 200, 'image/jpeg'],
    ['feedback', 'text/html', 'html', 415],
    ['feedback', 'image/svg+xml', 'svg', 415],
    ['feedback', 'application/pdf', 'pdf', 415],
    ['idDocument', 'image/png', 'pdf', 200, 'application/pdf'],
    ['idDocument', 'application/pdf', 'html', 415],
  ];
  for (const [routeName, claimed, bytesName, status, servedType] of cases) {
    const name = `${routeName}: ${bytesName} sent as ${claimed}`;
    const res = await upload(routeName, claimed, BYTES[bytesName]);
    assert.equal(res.status, status, `${name}: ${JSON.stringify(res.json)}`);
    if (status !== 200) {
      assert.equal(res.json.error.code, 'unsupported_media_type', name);
      continue;
    }
    const route = ROUTES[routeName];
    const url = route.kept(res.json.data);
    if (!url) {
      assert.equal(route.storedType(), servedType, name);
      continue;
    }
    const served = await fetch(new URL(url, server.base));
    assert.equal(served.status, 200, name);
    assert.equal(served.headers.get('content-type'), servedType, name);
    assert.equal(served.headers.get('x-content-type-options'), 'nosniff', name);
    const picture = servedType.startsWith('image/');
    assert.equal(/^attachment/.test(served.headers.get('content-disposition') || ''), !picture, `${name}: ${served.headers.get('content-disposition')}`);
    assert.deepEqual(Buffer.from(await served.arrayBuffer()), BYTES[bytesName], name);
  }
});

test('every answer says its type is not to be sniffed, and each request is answered once', async () => {
  const logged = [];
  const own = await start({ log: (line) => logged.push(line) });
  try {
    const polling = await fetch(`${own.base}/socket.io/?EIO=4&transport=polling`);
    assert.equal(polling.status, 200);
    assert.equal(polling.headers.get('x-content-type-options'), 'nosniff');
    assert.match(await polling.text(), /^0\{"sid"/);
  } finally {
    await own.close();
  }
  assert.deepEqual(logged, [], 'the realtime channel\'s requests are not answered a second time');

  const answers = [
    await fetch(`${server.base}/api/auth/me`, { headers: { cookie: helper } }),
    await fetch(`${server.base}/api/auth/me`),
    await fetch(`${server.base}/api/no/such/route`),
    await fetch(`${server.base}/uploads/sample-fence.jpg`),
    await fetch(`${server.base}/uploads/%zz`),
    await fetch(`${server.base}/payment-service/v1/confirm`, { method: 'POST', body: '{}' }),
    await fetch(`${server.base}/device/push?token=none`),
    await fetch(`${server.base}/socket.io/?EIO=4&transport=polling`),
  ];
  for (const res of answers) assert.equal(res.headers.get('x-content-type-options'), 'nosniff', `${res.url} (${res.status})`);
});

// Files kept under --data by an earlier server, under the name the claimed
// type gave them, are served as what they are too.
test('a file kept in the data folder is served by its bytes, whatever its name says', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tundo-uploads-'));
  try {
    fs.mkdirSync(path.join(dir, 'uploads'));
    fs.writeFileSync(path.join(dir, 'uploads', 'kept.png'), BYTES.html);
    fs.writeFileSync(path.join(dir, 'uploads', 'photo.bin'), BYTES.jpeg);
    const other = await start({ dataDir: dir });
    try {
      const html = await call(other.base, 'GET', '/uploads/kept.png');
      assert.deepEqual([html.status, html.headers.get('content-type'), html.headers.get('content-disposition')], [200, 'text/plain; charset=utf-8', 'attachment; filename="kept.png"']);
      const jpeg = await call(other.base, 'GET', '/uploads/photo.bin');
      assert.deepEqual([jpeg.status, jpeg.headers.get('content-type'), jpeg.headers.get('content-disposition')], [200, 'image/jpeg', null]);
    } finally {
      await other.close();
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
