'use strict';
// The sample pictures: drawn once by sample/make-pictures (ImageMagick) and
// committed, so the server only reads them.
const fs = require('node:fs');
const path = require('node:path');

const FOLDER = path.join(__dirname, '..', 'sample', 'pictures');
const TYPES = { png: 'image/png', jpg: 'image/jpeg' };

// Registers every sample picture with the uploads as /uploads/<name>.<ext>.
function registerSamplePictures(uploads) {
  for (const file of fs.readdirSync(FOLDER).sort()) {
    const ext = path.extname(file).slice(1);
    if (!TYPES[ext]) continue;
    uploads.save(fs.readFileSync(path.join(FOLDER, file)), TYPES[ext],
      { name: path.basename(file, `.${ext}`), memoryOnly: true });
  }
}

module.exports = { registerSamplePictures };
