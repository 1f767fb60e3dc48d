'use strict';
// What the server offers: locales, and whether it answers.

module.exports = () => [
  { method: 'GET', path: '/api/meta/locales', auth: false,
    handler: () => ({ saved: true, locales: [{ code: 'en', name: 'English' }, { code: 'fr', name: 'Français' }, { code: 'es', name: 'Español' }], default: 'en' }) },
  { method: 'GET', path: '/api/meta/health', auth: false, handler: () => ({ status: 'ok' }) },
];
