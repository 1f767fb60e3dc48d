'use strict';
// The short tip of the day the app shows. (A tip for a helper is paid through
// the payments and agreements routes and recorded by the ledger.)
const { say } = require('../lib/texts');

const TIPS_OF_THE_DAY = [
  say`Agree on the exact time in the chat before the work starts.`,
  say`Add photos to a task: helpers answer sooner.`,
  say`Vouch for neighbours you trust; it helps others choose.`,
  say`Share your exact address only once the agreement is made.`,
  say`Check in when you arrive so the time is billed right.`,
];

module.exports = (ctx) => [
  {
    method: 'GET', path: '/api/tips/random', auth: false,
    handler: () => ({ status: TIPS_OF_THE_DAY[Math.floor(Math.random() * TIPS_OF_THE_DAY.length)] }),
  },
];
