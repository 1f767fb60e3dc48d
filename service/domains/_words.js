'use strict';
// Money and times in the texts people read (notifications, mails, titles),
// written as the app writes them on its own screens: "$12.50 USD", "$25 CAD",
// "Tue, Mar 2, 10:00 AM – 12:00 PM". These are the English; a text that is
// kept or sent takes t.money and t.hours (lib/texts.js), written out in its
// reader's language.
const texts = require('../lib/texts');

const moneyText = (amount, currency) => texts.moneyText(amount, currency, 'en');

// The same for an amount in cents.
const centsMoneyText = (cents, currency) => moneyText(Number(cents) / 100, currency);

const hoursText = (zone, start, end) => texts.hoursText(zone, start, end, 'en');

module.exports = { moneyText, centsMoneyText, hoursText };
