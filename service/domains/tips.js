'use strict';
// The short tip of the day the app shows. (A tip for a helper is paid through
// the payments and agreements routes and recorded by the ledger.)

const TIPS_OF_THE_DAY = [
  'Agree on the exact time in the chat before the work starts.',
  'Add photos to a task: helpers answer sooner.',
  'Vouch for neighbours you trust; it helps others choose.',
  'Share your exact address only once the agreement is made.',
  'Check in when you arrive so the time is billed right.',
];

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/tips/random', auth: false,
    handler: () => ({ status: TIPS_OF_THE_DAY[Math.floor(Math.random() * TIPS_OF_THE_DAY.length)] }),
  },
];
