'use strict';
// What the server offers: its locales.

module.exports = () => [
  { method: 'GET', path: '/api/meta/locales', auth: false,
    handler: () => ({ saved: true, locales: [{ code: 'en', name: 'English' }, { code: 'fr', name: 'Français' }, { code: 'es', name: 'Español' }], default: 'en' }) },
];
