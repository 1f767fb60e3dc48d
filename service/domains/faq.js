'use strict';
// The help centre's questions and answers.
const texts = require('../lib/texts');

const { say } = texts;

const ITEMS = [
  { id: 'faq_post', category: say`Getting started`, question: say`How do I post a task?`, answer: say`Tap the plus button, describe the task, set a price and post it. Helpers nearby can then send offers.` },
  { id: 'faq_pay', category: say`Payments`, question: say`When am I charged?`, answer: say`Fixed-price tasks are charged when you confirm completion; hourly tasks after the helper checks out, for the billed time.` },
  { id: 'faq_hourly', category: say`Payments`, question: say`How is hourly work billed?`, answer: say`Worked time is rounded up to the helper's rounding step, with the helper's minimum, and never above the agreed cap.` },
  { id: 'faq_refund', category: say`Payments`, question: say`How do I ask for a refund?`, answer: say`Open the agreement and choose Request refund. A moderator looks at every request.` },
  { id: 'faq_vouch', category: say`Trust and safety`, question: say`What is a vouch?`, answer: say`A vouch says you trust a neighbour. Vouches show on profiles and help others choose.` },
  { id: 'faq_emergency', category: say`Trust and safety`, question: say`What does the emergency button do?`, answer: say`It alerts your emergency contacts at once and shares where you are until you resolve the alert.` },
  { id: 'faq_payout', category: say`Helpers`, question: say`How do I get paid?`, answer: say`Earnings land in your wallet; request a payout to your payout method at any time.` },
];

module.exports = () => [
  {
    method: 'GET', path: '/api/help/faq', auth: false,
    handler: (req) => {
      // Searched and filtered in the language they are read in.
      const q = typeof req.query.q === 'string' ? req.query.q.toLowerCase() : '';
      const items = texts.localize(ITEMS, texts.languageOf(req)).filter((i) => (!req.query.category || i.category === req.query.category) && (!q || `${i.question} ${i.answer}`.toLowerCase().includes(q)));
      return { items, categories: [...new Set(texts.localize(ITEMS, texts.languageOf(req)).map((i) => i.category))] };
    },
  },
];
