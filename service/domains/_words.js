'use strict';
// Money and times in the texts people read (notifications, mails, titles),
// written as the app writes them on its own screens: "$12.50 USD", "$25 CAD",
// "Tue, Mar 2, 10:00 AM – 12:00 PM". These are the English; a text that is
// kept or sent takes t.money and t.hours (lib/texts.js), written out in its
// reader's language.
const texts = require('../lib/texts');

const { say } = texts;

const moneyText = (amount, currency) => texts.moneyText(amount, currency, 'en');

// The price a compensation names, as the task page writes it: an amount, or
// a rate by the hour with its cap ("$32 USD/hr · max $160 USD").
// A text, written out in its reader's language.
function compSay(comp) {
  const c = comp || {};
  const currency = c.currency || (c.budget && c.budget.currency);
  if (typeof c.amount !== 'number') return say`new terms`;
  if (c.pricing_type !== 'hourly') return say.money(c.amount, currency);
  const rate = say`${say.money(c.amount, currency)}/hr`;
  return typeof c.max_spend === 'number' ? say`${rate} · max ${say.money(c.max_spend, currency)}` : rate;
}

// The words of a markdown text without its marks: links as their text, no
// stars of bold or italic.
const plainText = (md) => md.replace(/\[([^\]]+)\]\([^)]*\)/g, '$1').replace(/\*\*([^*]+)\*\*/g, '$1').replace(/(^|[^*])\*([^*]+)\*/g, '$1$2').trim();

// The same for an amount in cents.
const centsMoneyText = (cents, currency) => moneyText(Number(cents) / 100, currency);

const hoursText = (zone, start, end) => texts.hoursText(zone, start, end, 'en');

module.exports = { moneyText, compSay, centsMoneyText, hoursText, plainText };
