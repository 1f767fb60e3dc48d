'use strict';
// The texts people read (notifications, error messages, the descriptions of
// money records, mails), in their language. A text is made where it is said,
// as its English with a tag: say`${name} sent an offer for “${title}”.` gives
// { $t: '{0} sent an offer for “{1}”.', args: [name, title] }, kept as it is
// in records and written out in the reader's language only when it leaves
// the server: an answer in its request's Accept-Language, a realtime event or
// a push in the recipient's saved language. The English is the key; the
// other languages' texts are in texts-<language>.json beside this file.
const CATALOGUES = { fr: require('./texts-fr.json') };
const LANGUAGES = ['en', ...Object.keys(CATALOGUES)];
const LOCALES = { en: 'en-US', fr: 'fr-CA' };

const KINDS = ['$money', '$hours', '$number', '$join'];

function isText(value) {
  return Boolean(value) && typeof value === 'object' && !Array.isArray(value) &&
    (typeof value.$t === 'string' || KINDS.some((kind) => value[kind] !== undefined));
}

// Plain objects, so that a stored text reads back as the one that was kept;
// a text just made also reads as its English where code joins it into
// another string.
function made(value) {
  Object.defineProperty(value, 'toString', { value() { return render(value, 'en'); }, enumerable: false });
  return value;
}

function text(key, args = []) {
  return made(args.length ? { $t: key, args } : { $t: key });
}

// The tag: the template's literal parts, with {0}, {1}… where its values go,
// are the key.
function say(strings, ...args) {
  let key = strings[0];
  for (let i = 0; i < args.length; i += 1) key += `{${i}}${strings[i + 1]}`;
  return text(key, args.map((a) => (a === undefined || a === null ? '' : a)));
}

// A count's text in the form its number takes: say.count(n, say`${n} star`,
// say`${n} stars`). French counts 0 and 1 as one.
say.count = (n, one, other) => made({ $t: other.$t, args: other.args || [], one: one.$t, n: Number(n) });
// A number grouped in the language's way ("1,000", "1 000"), with exactly
// `digits` decimals when given, else up to two.
say.number = (n, digits) => made(digits === undefined ? { $number: Number(n) } : { $number: Number(n), digits });
// Texts (or strings) one after the other, `separator` between them.
say.joined = (items, separator) => made({ $join: items, separator });
// An amount of money as the app writes it ("$12.50 USD", "$12,50 USD" in French).
say.money = (amount, currency) => made({ $money: Number(amount), currency: String(currency || 'CAD').trim() });
say.cents = (cents, currency) => say.money(Number(cents) / 100, currency);
// The hours from `start` to `end` (milliseconds) on the clocks of `zone`.
say.hours = (zone, start, end) => made({ $hours: [Number(start), Number(end)], zone });

// The language of a request: the best of Accept-Language's languages that has
// texts, English when none has.
function languageOf(req) {
  const header = req && req.headers ? req.headers['accept-language'] : undefined;
  return languageOfHeader(header);
}

function languageOfHeader(header) {
  let best = 'en';
  let bestQ = -1;
  for (const part of String(header || '').split(',')) {
    const [tag, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const weight = q ? Number(q.slice(2)) : 1;
    const language = supported(tag);
    if (language && Number.isFinite(weight) && weight > bestQ) {
      best = language;
      bestQ = weight;
    }
  }
  return best;
}

// "fr-CA", "fr_CA", "FR" -> "fr"; a language without texts -> null.
function supported(tag) {
  const language = String(tag || '').trim().toLowerCase().split(/[-_]/)[0];
  return LANGUAGES.includes(language) ? language : null;
}

// The language a person saved in their profile, for what reaches them outside
// a request of theirs.
function languageOfUser(user) {
  return (user && supported(user.preferred_language)) || 'en';
}

function pluralOne(language, n) {
  const x = Math.abs(Number(n));
  return language === 'fr' ? x < 2 : x === 1;
}

function numberText(n, digits, language) {
  const x = Number(n);
  if (!Number.isFinite(x)) return String(n);
  const fraction = digits === undefined ? { maximumFractionDigits: 2 } : { minimumFractionDigits: digits, maximumFractionDigits: digits };
  return x.toLocaleString(LOCALES[language] || LOCALES.en, fraction).replace(/[\u202f\u00a0]/g, ' ');
}

// A value in a text: a text of its own, else as a template literal writes it.
function argText(arg, language, depth) {
  if (isText(arg)) return render(arg, language, depth + 1);
  return String(arg);
}

function render(value, language = 'en', depth = 0) {
  if (!isText(value)) return value;
  if (depth > 8) return '';
  if (value.$money !== undefined) return moneyText(value.$money, value.currency, language);
  if (value.$hours !== undefined) return hoursText(value.zone, value.$hours[0], value.$hours[1], language);
  if (value.$number !== undefined) return numberText(value.$number, value.digits, language);
  if (value.$join !== undefined) return (Array.isArray(value.$join) ? value.$join : []).map((item) => argText(item, language, depth)).join(String(value.separator ?? ''));
  const args = Array.isArray(value.args) ? value.args : [];
  const catalogue = CATALOGUES[language] || {};
  let pattern = catalogue[value.$t] ?? value.$t;
  if (value.one !== undefined) {
    // A count's text: the form its language's plural rules pick, each form a
    // text of its own; the English forms by English rules where one is missing.
    const one = pluralOne(language, value.n);
    const key = one ? value.one : value.$t;
    pattern = catalogue[key] ?? (pluralOne('en', value.n) ? value.one : value.$t);
  }
  if (typeof pattern !== 'string') pattern = value.$t;
  return pattern.replace(/\{(\d+)\}/g, (whole, i) => (Number(i) < args.length ? argText(args[Number(i)], language, depth) : whole));
}

const SYMBOLS = { EUR: '€', SEK: 'kr', BRL: 'R$', MXN: 'MX$', CHF: 'CHF', GBP: '£', JPY: '¥' };

// Money as the app writes it in every language: the currency's symbol, the
// amount grouped in the language's way (whole amounts without decimals, the
// others with two), a space and the code.
function moneyText(amount, currency, language = 'en') {
  const n = Number(amount);
  const code = String(currency || 'CAD').trim();
  const whole = Number.isInteger(n) || Math.abs(n - Math.round(n)) < 1e-9;
  const digits = whole ? 0 : 2;
  const number = (Number.isFinite(n) ? n : 0).toLocaleString(LOCALES[language] || LOCALES.en, { minimumFractionDigits: digits, maximumFractionDigits: digits })
    .replace(/[\u202f\u00a0]/g, ' ');
  return `${SYMBOLS[code.toUpperCase()] || '$'}${number} ${code}`;
}

// The hours from `start` to `end` (milliseconds) on the clocks of `zone`:
// the day, then the short times; a run into the next day names both days.
function hoursText(zone, start, end, language = 'en') {
  const locale = LOCALES[language] || LOCALES.en;
  const day = (ms) => new Intl.DateTimeFormat(locale, { timeZone: zone, weekday: 'short', month: 'short', day: 'numeric' }).format(new Date(ms));
  const time = (ms) => new Intl.DateTimeFormat(locale, { timeZone: zone, hour: 'numeric', minute: '2-digit' }).format(new Date(ms)).replace(/[\u202f\u00a0]/g, ' ');
  const to = day(start) === day(end) ? time(end) : `${day(end)}, ${time(end)}`;
  return `${day(start)}, ${time(start)} – ${to}`;
}

// Every text inside `value` written out in `language`; the rest as it is
// (the same object when it holds no text).
function localize(value, language, depth = 0) {
  if (isText(value)) return render(value, language);
  if (!value || typeof value !== 'object' || depth > 64) return value;
  if (Array.isArray(value)) {
    let out = null;
    value.forEach((item, i) => {
      const shown = localize(item, language, depth + 1);
      if (shown !== item) (out = out || value.slice())[i] = shown;
    });
    return out || value;
  }
  if (Object.getPrototypeOf(value) !== Object.prototype && Object.getPrototypeOf(value) !== null) return value;
  let out = null;
  for (const [k, item] of Object.entries(value)) {
    const shown = localize(item, language, depth + 1);
    if (shown !== item) (out = out || { ...value })[k] = shown;
  }
  return out || value;
}

// A JSON.stringify replacer writing texts out in `language`, ahead of `next`.
function replacer(language, next) {
  return function replace(key, value) {
    const shown = isText(value) ? render(value, language) : value;
    return next ? next.call(this, key, shown) : shown;
  };
}

module.exports = { say, text, isText, render, localize, replacer, languageOf, languageOfHeader, languageOfUser, moneyText, hoursText, LANGUAGES, CATALOGUES };
