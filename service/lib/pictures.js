'use strict';
// The sample pictures: drawn once by sample/make-pictures (ImageMagick) and
// committed, so the server only reads them.
const fs = require('node:fs');
const path = require('node:path');

const FOLDER = path.join(__dirname, '..', 'sample', 'pictures');
const PICTURE_FILE = /\.(png|jpg)$/;

// Registers every sample picture with the uploads as /uploads/<name>.<ext>
// (the uploads tell the type by the bytes).
function registerSamplePictures(uploads) {
  for (const file of fs.readdirSync(FOLDER).sort()) {
    if (!PICTURE_FILE.test(file)) continue;
    uploads.save(fs.readFileSync(path.join(FOLDER, file)), { name: path.basename(file, path.extname(file)), memoryOnly: true });
  }
}

module.exports = { registerSamplePictures };
