'use strict';
// Money and times in the texts people read (notifications, mails, titles),
// written as the app writes them on its own screens: "$12.50 USD", "$25 CAD",
// "Tue, Mar 2, 10:00 AM – 12:00 PM".

const SYMBOLS = { EUR: '€', SEK: 'kr', BRL: 'R$', MXN: 'MX$', CHF: 'CHF', GBP: '£', JPY: '¥' };

// The currency's symbol, the amount grouped, whole amounts without decimals
// and the others with two, a space and the code.
function moneyText(amount, currency) {
  const n = Number(amount);
  const code = String(currency || 'CAD').trim();
  const whole = Number.isInteger(n) || Math.abs(n - Math.round(n)) < 1e-9;
  const digits = whole ? 0 : 2;
  const number = (Number.isFinite(n) ? n : 0).toLocaleString('en-US', { minimumFractionDigits: digits, maximumFractionDigits: digits });
  return `${SYMBOLS[code.toUpperCase()] || '$'}${number} ${code}`;
}

// The price a compensation names, as the task page writes it: an amount, or
// a rate by the hour with its cap ("$32 USD/hr · max $160 USD").
function compText(comp) {
  const c = comp || {};
  const currency = c.currency || (c.budget && c.budget.currency);
  if (typeof c.amount !== 'number') return 'new terms';
  if (c.pricing_type !== 'hourly') return moneyText(c.amount, currency);
  const rate = `${moneyText(c.amount, currency)}/hr`;
  return typeof c.max_spend === 'number' ? `${rate} · max ${moneyText(c.max_spend, currency)}` : rate;
}

// The words of a markdown text without its marks: links as their text, no
// stars of bold or italic.
const plainText = (md) => md.replace(/\[([^\]]+)\]\([^)]*\)/g, '$1').replace(/\*\*([^*]+)\*\*/g, '$1').replace(/(^|[^*])\*([^*]+)\*/g, '$1$2').trim();

// The same for an amount in cents.
const centsMoneyText = (cents, currency) => moneyText(Number(cents) / 100, currency);

// The hours from `start` to `end` (milliseconds) on the clocks of `zone`:
// the day, then the short times; a run into the next day names both days.
function hoursText(zone, start, end) {
  const day = (ms) => new Intl.DateTimeFormat('en-US', { timeZone: zone, weekday: 'short', month: 'short', day: 'numeric' }).format(new Date(ms));
  const time = (ms) => new Intl.DateTimeFormat('en-US', { timeZone: zone, hour: 'numeric', minute: '2-digit' }).format(new Date(ms)).replace(/\u202f/g, ' ');
  const to = day(start) === day(end) ? time(end) : `${day(end)}, ${time(end)}`;
  return `${day(start)}, ${time(start)} – ${to}`;
}

module.exports = { moneyText, compText, centsMoneyText, hoursText, plainText };
