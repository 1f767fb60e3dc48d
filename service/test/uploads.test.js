'use strict';
// Uploads are kept and served as the type their bytes are, whatever the
// uploader claimed: a route takes only the kinds of file it is for (415
// otherwise), pictures are served to be shown, anything else only to be
// saved, and no answer may be read by a browser as another type.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const http = require('node:http');
const { start, call, serveSignedIn, tinyPictures, eventually, inADataFolder } = require('./helpers');

let server;
let helper;
serveSignedIn(['helper'], (s, cookie) => {
  server = s;
  helper = cookie;
});

const BYTES = {
  png: tinyPictures.png(),
  jpeg: tinyPictures.jpeg(),
  gif: tinyPictures.gif(),
  webp: tinyPictures.webp(),
  heic: tinyPictures.heic(),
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
  await inADataFolder(async (other) => {
    const html = await call(other.base, 'GET', '/uploads/kept.png');
    assert.deepEqual([html.status, html.headers.get('content-type'), html.headers.get('content-disposition')], [200, 'text/plain; charset=utf-8', 'attachment; filename="kept.png"']);
    const jpeg = await call(other.base, 'GET', '/uploads/photo.bin');
    assert.deepEqual([jpeg.status, jpeg.headers.get('content-type'), jpeg.headers.get('content-disposition')], [200, 'image/jpeg', null]);
  }, (dir) => {
    fs.mkdirSync(path.join(dir, 'uploads'));
    fs.writeFileSync(path.join(dir, 'uploads', 'kept.png'), BYTES.html);
    fs.writeFileSync(path.join(dir, 'uploads', 'photo.bin'), BYTES.jpeg);
  });
});

// A server of its own in a data folder, the helper signed in: what an upload
// leaves behind shows in its uploads folder.
const inAFolder = (body) => inADataFolder(async (own, dir) => {
  const cookie = (await call(own.base, 'POST', '/api/auth/login', { body: { username: 'hectorh', password: 'helper-pass-1' } })).headers.get('set-cookie').split(';')[0];
  return body(own, cookie, path.join(dir, 'uploads'));
});

const CRLF = '\r\n';
const part = (name, filename, type, content) =>
  `--XB${CRLF}Content-Disposition: form-data; name="${name}"${filename ? `; filename="${filename}"` : ''}${CRLF}${type ? `Content-Type: ${type}${CRLF}` : ''}${CRLF}${content}${CRLF}`;

test('a malformed upload is refused with a 4xx, leaves nothing behind, and the server goes on answering', async () => {
  await inAFolder(async (own, cookie, uploads) => {
    const photo = tinyPictures.png().toString('latin1');
    // name, Content-Type, body, status
    const cases = [
      ['no closing boundary', 'multipart/form-data; boundary=XB', `--XB${CRLF}Content-Disposition: form-data; name="photo"; filename="a.png"${CRLF}Content-Type: image/png${CRLF}${CRLF}${photo}`, 400],
      ['no boundary in the type', 'multipart/form-data', part('photo', 'a.png', 'image/png', photo), 400],
      ['a body without its boundary', 'multipart/form-data; boundary=XB', 'just some bytes, no parts at all', 400],
      ['a part header never ended', 'multipart/form-data; boundary=XB', `--XB${CRLF}Content-Disposition: form-data; name="photo"; filename="a.png"${CRLF}Content-Type: image/png`, 400],
      ['a part header too long', 'multipart/form-data; boundary=XB', `--XB${CRLF}X-Filler: ${'a'.repeat(100 * 1024)}${CRLF}${CRLF}x${CRLF}--XB--${CRLF}`, 400],
      ['two files where one is taken', 'multipart/form-data; boundary=XB', `${part('photo', 'a.png', 'image/png', photo)}${part('photo', 'b.png', 'image/png', photo)}--XB--${CRLF}`, 413],
      ['a form field over 64 KB', 'multipart/form-data; boundary=XB', `${part('note', null, null, 'n'.repeat(65 * 1024))}${part('photo', 'a.png', 'image/png', photo)}--XB--${CRLF}`, 413],
      ['more than 100 fields', 'multipart/form-data; boundary=XB', `${Array.from({ length: 101 }, (_, i) => part(`f${i}`, null, null, 'v')).join('')}--XB--${CRLF}`, 413],
      ['the file part missing', 'multipart/form-data; boundary=XB', `${part('note', null, null, 'hello')}--XB--${CRLF}`, 422],
    ];
    for (const [name, type, body, status] of cases) {
      const res = await call(own.base, 'POST', '/api/tasks/upload-photo', { cookie, raw: Buffer.from(body, 'latin1'), headers: { 'content-type': type } });
      assert.equal(res.status, status, `${name}: ${res.text}`);
      assert.equal(res.json.ok, false, name);
      assert.equal((await call(own.base, 'GET', '/api/auth/me', { cookie })).status, 200, `the server answers after ${name}`);
    }
    // A body declared larger than any upload is refused before it is read.
    const declared = await new Promise((resolve, reject) => {
      const req = http.request(`${own.base}/api/tasks/upload-photo`, { method: 'POST', headers: { cookie, 'content-type': 'multipart/form-data; boundary=XB', 'content-length': 1024 * 1024 * 1024 } }, (res) => {
        res.resume();
        resolve(res.statusCode);
        req.destroy();
      });
      req.on('error', reject);
      req.write(`--XB${CRLF}`);
    });
    assert.equal(declared, 413);
    // A client gone in the middle of its file.
    await new Promise((resolve) => {
      const req = http.request(`${own.base}/api/tasks/upload-photo`, { method: 'POST', headers: { cookie, 'content-type': 'multipart/form-data; boundary=XB' } });
      req.on('error', () => resolve());
      // It leaves once the server is keeping its file, so the check below
      // cannot run before the server has met it.
      req.write(`--XB${CRLF}Content-Disposition: form-data; name="photo"; filename="a.png"${CRLF}Content-Type: image/png${CRLF}${CRLF}${photo}`, async () => {
        await eventually(() => fs.readdirSync(uploads).some((n) => n.endsWith('.tmp')), 'the server to keep the coming file');
        req.destroy();
        resolve();
      });
    });
    assert.equal((await call(own.base, 'GET', '/api/auth/me', { cookie })).status, 200, 'the server answers after a client left mid-upload');
    // Temporary files are removed as their request ends, however it ends.
    await eventually(() => !fs.readdirSync(uploads).some((n) => n.endsWith('.tmp')), 'the files of the left upload to go');
    assert.deepEqual(fs.readdirSync(uploads), [], 'nothing refused was kept');
  });
});

test('a picture declaring more pixels than the app decodes is refused before it is kept, on every route that takes pictures', async () => {
  await inAFolder(async (own, cookie, uploads) => {
    const send = async (route, field, bytes) => {
      const form = new FormData();
      form.append(field, new Blob([bytes], { type: 'image/png' }), 'photo');
      const res = await fetch(`${own.base}${route}`, { method: 'POST', headers: { cookie }, body: form });
      return { status: res.status, json: await res.json() };
    };
    const jpegOf = (width, height) => {
      // The frame header of the sample photo, made to say another size.
      const jpeg = Buffer.from(tinyPictures.jpeg());
      for (let i = 2; i < jpeg.length - 9;) {
        const marker = jpeg[i + 1];
        if (marker >= 0xc0 && marker <= 0xc2) {
          jpeg.writeUInt16BE(height, i + 5);
          jpeg.writeUInt16BE(width, i + 7);
          return jpeg;
        }
        i += 2 + jpeg.readUInt16BE(i + 2);
      }
      throw new Error('no frame header');
    };
    // The bytes, the status, the message.
    const cases = [
      ['png 50000 × 50000', tinyPictures.png(50000, 50000), 422, 'The picture is too large (50,000 × 50,000 pixels); it can have at most 40 million pixels'],
      ['png 8000 × 5001', tinyPictures.png(8000, 5001), 422],
      ['png 8000 × 5000', tinyPictures.png(8000, 5000), 200],
      ['jpeg 9000 × 9000', jpegOf(9000, 9000), 422],
      ['gif 65535 × 65535', tinyPictures.gif(65535, 65535), 422],
      ['webp 16384 × 16384', tinyPictures.webp(16384, 16384), 422],
      ['heic 20000 × 20000', tinyPictures.heic(20000, 20000), 422],
      ['png 0 × 0', tinyPictures.png(0, 0), 415],
      ['png cut after its signature', tinyPictures.png().subarray(0, 12), 415],
      ['jpeg without a frame header', Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 0x00, 0x00, 0xff, 0xd9]), 415],
    ];
    const routes = [['/api/tasks/upload-photo', 'photo'], ['/api/users/me/photo', 'photo'], ['/api/community/upload-image', 'photo'], ['/api/chat/upload', 'file']];
    for (const [route, field] of routes) {
      for (const [name, bytes, status, message] of cases) {
        const before = fs.readdirSync(uploads).length;
        const res = await send(route, field, bytes);
        assert.equal(res.status, status, `${route}, ${name}: ${JSON.stringify(res.json)}`);
        if (message) assert.equal(res.json.error.message, message);
        if (status !== 200) assert.equal(fs.readdirSync(uploads).length, before, `${route}, ${name}: nothing kept`);
      }
    }
  });
});

test('an upload carries one file, and one person has at most two uploads under way at once', async () => {
  await inAFolder(async (own, cookie, uploads) => {
    // Twenty files in one request, as a client that ignores the form might send them.
    const form = new FormData();
    for (let i = 0; i < 20; i += 1) form.append('files', new Blob([tinyPictures.png()], { type: 'image/png' }), `shot-${i}.png`);
    form.append('type', 'bug');
    form.append('message', 'Twenty screenshots');
    const many = await fetch(`${own.base}/api/feedback/with-attachments`, { method: 'POST', headers: { cookie }, body: form });
    assert.deepEqual([many.status, (await many.json()).error.message], [413, 'Send one file at a time']);
    assert.deepEqual(fs.readdirSync(uploads), []);

    // Two uploads left open: a third waits for them, another person does not.
    const open = () => {
      const req = http.request(`${own.base}/api/tasks/upload-photo`, { method: 'POST', headers: { cookie, 'content-type': 'multipart/form-data; boundary=XB' } });
      const answered = new Promise((resolve, reject) => {
        req.on('response', (res) => {
          let text = '';
          res.on('data', (c) => { text += c; });
          res.on('end', () => resolve({ status: res.statusCode, text }));
        });
        req.on('error', reject);
      });
      answered.catch(() => {});
      // The file's first bytes: the upload is then being read into the folder.
      req.write(`--XB${CRLF}Content-Disposition: form-data; name="photo"; filename="a.png"${CRLF}Content-Type: image/png${CRLF}${CRLF}`);
      req.write(picture.subarray(0, 16));
      return { req, answered };
    };
    const picture = tinyPictures.png();
    const first = open();
    const second = open();
    try {
      await eventually(() => fs.readdirSync(uploads).filter((n) => n.endsWith('.tmp')).length === 2, 'both uploads to be read');
    } catch (e) {
      for (const { req } of [first, second]) req.destroy();
      throw e;
    }
    const third = await call(own.base, 'POST', '/api/tasks/upload-photo', { cookie, raw: part('photo', 'c.png', 'image/png', 'x'), headers: { 'content-type': 'multipart/form-data; boundary=XB' } });
    assert.deepEqual([third.status, third.json.error.code], [429, 'too_many_uploads']);
    const poster = (await call(own.base, 'POST', '/api/auth/login', { body: { username: 'paula@tundo.test', password: 'poster-pass-1' } })).headers.get('set-cookie').split(';')[0];
    const theirs = new FormData();
    theirs.append('photo', new Blob([tinyPictures.png()], { type: 'image/png' }), 'theirs.png');
    assert.equal((await fetch(`${own.base}/api/tasks/upload-photo`, { method: 'POST', headers: { cookie: poster }, body: theirs })).status, 200);
    for (const { req } of [first, second]) req.end(Buffer.concat([picture.subarray(16), Buffer.from(`${CRLF}--XB--${CRLF}`)]));
    assert.deepEqual((await Promise.all([first.answered, second.answered])).map((r) => r.status), [200, 200]);
    const again = new FormData();
    again.append('photo', new Blob([tinyPictures.png()], { type: 'image/png' }), 'again.png');
    assert.equal((await fetch(`${own.base}/api/tasks/upload-photo`, { method: 'POST', headers: { cookie }, body: again })).status, 200, 'the next one is taken');
  });
});
