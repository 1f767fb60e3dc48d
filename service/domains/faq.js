'use strict';
// The help centre's questions and answers.

const ITEMS = [
  { id: 'faq_post', category: 'Getting started', question: 'How do I post a task?', answer: 'Tap the plus button, describe the task, set a price and post it. Helpers nearby can then send offers.' },
  { id: 'faq_pay', category: 'Payments', question: 'When am I charged?', answer: 'Fixed-price tasks are charged when you confirm completion; hourly tasks after the helper checks out, for the billed time.' },
  { id: 'faq_hourly', category: 'Payments', question: 'How is hourly work billed?', answer: 'Worked time is rounded up to the helper\'s rounding step, with the helper\'s minimum, and never above the agreed cap.' },
  { id: 'faq_refund', category: 'Payments', question: 'How do I ask for a refund?', answer: 'Open the agreement and choose Request refund. A moderator looks at every request.' },
  { id: 'faq_vouch', category: 'Trust and safety', question: 'What is a vouch?', answer: 'A vouch says you trust a neighbour. Vouches show on profiles and help others choose.' },
  { id: 'faq_emergency', category: 'Trust and safety', question: 'What does the emergency button do?', answer: 'It alerts your emergency contacts at once and shares where you are until you resolve the alert.' },
  { id: 'faq_payout', category: 'Helpers', question: 'How do I get paid?', answer: 'Earnings land in your wallet; request a payout to your payout method at any time.' },
];

module.exports = () => [
  {
    method: 'GET', path: '/api/help/faq', auth: false,
    handler: (req) => {
      const q = typeof req.query.q === 'string' ? req.query.q.toLowerCase() : '';
      const items = ITEMS.filter((i) => (!req.query.category || i.category === req.query.category) && (!q || `${i.question} ${i.answer}`.toLowerCase().includes(q)));
      return { items, categories: [...new Set(ITEMS.map((i) => i.category))] };
    },
  },
];
