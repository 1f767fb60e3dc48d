'use strict';
// JSON-schema checks of bodies and query strings. The app shows a refusal's
// message as it comes, so the message names the field in plain words and says
// what a valid value is ("The title must be 1 to 200 characters").
const Ajv = require('ajv');
const texts = require('./texts');
const { say } = texts;

// verbose: an error carries the schema it failed, so a range reads whole.
const bodyAjv = new Ajv({ allErrors: false, strict: false, useDefaults: false, coerceTypes: false, verbose: true });
// Query strings arrive as text: numbers and flags are read from it.
const queryAjv = new Ajv({ allErrors: false, strict: false, coerceTypes: true, verbose: true });

function fieldOf(error) {
  let path = (error.instancePath || '').replace(/^\//, '').replace(/\//g, '.');
  if (error.keyword === 'required') path = path ? `${path}.${error.params.missingProperty}` : error.params.missingProperty;
  if (error.keyword === 'additionalProperties') path = path ? `${path}.${error.params.additionalProperty}` : error.params.additionalProperty;
  return path;
}

// The words for the fields people type into; any other field is named by its
// key in words ("first_name" reads "The first name").
const LABELS = {
  title: say`The title`, description: say`The description`, body_md: say`The text`, body: say`The text`, text: say`The message`,
  message: say`The message`, comment: say`The comment`, rating: say`The rating`, amount: say`The amount`, amount_cents: say`The amount`,
  tip_cents: say`The tip`, max_spend: say`The maximum spend`, min: say`The minimum`, max: say`The maximum`, photos: say`The photos`,
  images: say`The pictures`, attachments: say`The attachments`, category: say`The category`, name: say`The name`, question: say`The question`,
  reason: say`The reason`, details: say`The details`, note: say`The note`, notes: say`The notes`, start_at: say`The start time`,
  end_at: say`The end time`, url: say`The address`, currency: say`The currency`, estimated_minutes: say`The estimated time`,
  required_workers: say`The number of helpers`, approx_area: say`The area`, city: say`The city`, region: say`The region`,
  comp: say`The pay`, line1: say`Line 1 of the address`, line2: say`Line 2 of the address`, state: say`The state or province`,
  confirmed: say`The confirmation`, lat: say`The latitude`, lng: say`The longitude`, event_lat: say`The event's latitude`,
  event_lng: say`The event's longitude`, added_amount: say`The extra amount`, added_minutes: say`The extra time`,
  duration_minutes: say`The duration`, radius_km: say`The service radius`, response_time_minutes: say`The response time`,
  years_experience: say`The years of experience`, billing_min_billable_minutes: say`The minimum billed time`,
  billing_rounding_minutes: say`The billing rounding`, media_urls: say`The portfolio pictures`, ttl_days: say`The number of days the link works`,
  max_uses: say`The number of times the link can be used`, option_ids: say`The poll choices`, slot_ids: say`The time slots`,
  invitee_contact: say`The contact to invite`, to: say`The recipient`, note_text: say`The note`, icon_key: say`The icon`,
};

function labelOf(field) {
  const segments = field.split('.').filter((s) => s && !/^\d+$/.test(s));
  // Keys the app writes in camel case read as their snake-case twins.
  const key = (segments[segments.length - 1] || '').replace(/([a-z0-9])([A-Z])/g, '$1_$2').toLowerCase();
  if (!key) return say`The request`;
  if (LABELS[key]) return LABELS[key];
  const words = key.replace(/_(cents|md)$/, '').replace(/_id$/, '').replace(/_url$/, ' address').replace(/_at$/, ' time').replace(/_/g, ' ');
  return say`The ${words}`;
}

const grouped = (n) => say.number(n);

// An amount in cents as money is written in what people are told ("10.00 EUR");
// without a known currency the number stands alone rather than under a
// currency it may not be.
function centsText(cents, currency) {
  const amount = say.number(cents / 100, 2);
  const code = typeof currency === 'string' ? currency.trim().toUpperCase() : '';
  return code ? say`${amount} ${code}` : amount;
}

// The currency a refused amount is in: the one beside it, else the request's.
function currencyOf(field, value) {
  const path = field.split('.').filter(Boolean).slice(0, -1);
  const parents = [value];
  for (const key of path) {
    const next = parents[parents.length - 1];
    if (!next || typeof next !== 'object') break;
    parents.push(next[key]);
  }
  for (const holder of parents.reverse()) {
    if (holder && typeof holder === 'object' && typeof holder.currency === 'string' && holder.currency.trim()) return holder.currency;
  }
  return undefined;
}

const TYPE_WORDS = { string: say`text`, integer: say`a whole number`, number: say`a number`, boolean: say`yes or no`, array: say`a list`, object: say`a set of fields`, null: say`empty` };

function typeWords(type) {
  const types = (Array.isArray(type) ? type : String(type).split(',')).filter((t) => t !== 'null');
  return listWords(types.map((t) => TYPE_WORDS[t] || t));
}

function listWords(values) {
  const shown = values.map((v) => (texts.isText(v) ? v : String(v)));
  if (shown.length === 1) return shown[0];
  return say`${say.joined(shown.slice(0, -1), ', ')} or ${shown[shown.length - 1]}`;
}

function numberRange(label, schema, field, value) {
  const money = /_cents$/.test(field.split('.').pop() || '');
  const currency = money ? currencyOf(field, value) : undefined;
  const show = money ? (cents) => centsText(cents, currency) : grouped;
  const low = schema.exclusiveMinimum !== undefined ? { value: schema.exclusiveMinimum, open: true } : schema.minimum !== undefined ? { value: schema.minimum } : null;
  const high = schema.exclusiveMaximum !== undefined ? { value: schema.exclusiveMaximum, open: true } : schema.maximum !== undefined ? { value: schema.maximum } : null;
  if (low && high && !low.open && !high.open) return say`${label} must be between ${show(low.value)} and ${show(high.value)}`;
  const parts = [];
  if (low) parts.push(low.open ? say`more than ${show(low.value)}` : say`at least ${show(low.value)}`);
  if (high) parts.push(high.open ? say`less than ${show(high.value)}` : say`at most ${show(high.value)}`);
  return parts.length === 2 ? say`${label} must be ${parts[0]} and ${parts[1]}` : say`${label} must be ${parts[0]}`;
}

function lengthRange(label, schema) {
  const min = schema.minLength;
  const max = schema.maxLength;
  const chars = (n) => say.count(n, say`${grouped(n)} character`, say`${grouped(n)} characters`);
  if (min !== undefined && max !== undefined) return min === max ? say`${label} must be ${chars(min)}` : say`${label} must be ${grouped(min)} to ${chars(max)}`;
  if (min === 1) return say`${label} must not be empty`;
  if (min !== undefined) return say`${label} must be at least ${chars(min)}`;
  return say`${label} must be at most ${chars(max)}`;
}

function itemsRange(label, schema) {
  const min = schema.minItems;
  const max = schema.maxItems;
  const entries = (n) => say.count(n, say`${grouped(n)} entry`, say`${grouped(n)} entries`);
  if (min !== undefined && max !== undefined) return say`${label} must have ${grouped(min)} to ${entries(max)}`;
  if (min !== undefined) return say`${label} must have at least ${entries(min)}`;
  return say`${label} must have at most ${entries(max)}`;
}

function describe(error, value) {
  const field = fieldOf(error);
  const label = labelOf(field);
  const schema = error.parentSchema || {};
  switch (error.keyword) {
    case 'required':
      return say`${label} is required`;
    case 'additionalProperties':
      // Not something a person types: a request the app does not send.
      return say`${field} is not a known field`;
    case 'type':
      return say`${label} must be ${typeWords(error.params.type)}`;
    case 'minimum': case 'maximum': case 'exclusiveMinimum': case 'exclusiveMaximum':
      return numberRange(label, schema, field, value);
    case 'minLength': case 'maxLength':
      return lengthRange(label, schema);
    case 'minItems': case 'maxItems':
      return itemsRange(label, schema);
    case 'enum':
      return error.params.allowedValues.length <= 6 ? say`${label} must be ${listWords(error.params.allowedValues)}` : say`${label} is not one of the choices`;
    case 'const': {
      const allowed = error.params.allowedValue;
      return say`${label} must be ${allowed === true ? say`given` : allowed === false ? say`left off` : allowed}`;
    }
    case 'pattern': case 'format':
      return say`${label} is not in the expected form`;
    default:
      return say`${label} is not valid`;
  }
}

function compiler(ajv) {
  const cache = new WeakMap();
  return (schema) => {
    if (!cache.has(schema)) cache.set(schema, ajv.compile(schema));
    return cache.get(schema);
  };
}

const compileBody = compiler(bodyAjv);
const compileQuery = compiler(queryAjv);

// Returns null when valid, else a message.
function checkBody(schema, value) {
  const validate = compileBody(schema);
  return validate(value) ? null : describe(validate.errors[0], value);
}

function checkQuery(schema, value) {
  const validate = compileQuery(schema);
  return validate(value) ? null : describe(validate.errors[0], value);
}

// A lone surrogate (text that is not well-formed Unicode, which only a JSON
// escape can carry) or a NUL: the app could neither read nor draw it, and it
// would break the screens of everyone it is shown to.
const UNFIT_TEXT = /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]|\u0000/;

// Null when every text (keys too) in the value is fit to keep, else the
// message naming the first field that holds unfit text.
function checkTexts(value) {
  const pending = [[value, '']];
  while (pending.length) {
    const [item, field] = pending.pop();
    if (typeof item === 'string') {
      if (UNFIT_TEXT.test(item)) return say`${labelOf(field)} holds characters that are not valid text`;
    } else if (item && typeof item === 'object') {
      for (const key of Object.keys(item)) {
        if (UNFIT_TEXT.test(key)) return say`The request holds characters that are not valid text`;
        pending.push([item[key], field ? `${field}.${key}` : key]);
      }
    }
  }
  return null;
}

// Money in a request: a currency must be one there is (an ISO 4217 code, in
// any case), and an amount must be a whole number of that currency's
// smallest unit (cents; yen are whole): "0.001" USD is no tip of 0 cents.
const CURRENCIES = new Set(Intl.supportedValuesOf('currency'));
const CURRENCY_KEY = /(^|_)currency$/;
// The fields that hold an amount of money in whole units (those in cents are
// whole numbers by their schema); "min" and "max" only inside a budget.
const MONEY_KEYS = new Set([
  'amount', 'added_amount', 'budget_min', 'budget_max', 'min_budget', 'max_budget', 'max_amount', 'max_spend', 'coverage_amount',
  'hourly_rate', 'rate_hourly', 'rate_fixed', 'rate_minimum', 'total_price', 'travel_fee', 'price', 'tip_amount',
]);
const BUDGET_KEYS = new Set(['min', 'max']);
const fractionDigits = new Map();

function digitsOf(code) {
  if (!fractionDigits.has(code)) {
    fractionDigits.set(code, new Intl.NumberFormat('en-US', { style: 'currency', currency: code }).resolvedOptions().maximumFractionDigits);
  }
  return fractionDigits.get(code);
}

const knownCurrency = (code) => typeof code === 'string' && CURRENCIES.has(code.trim().toUpperCase());

// Null when the money in the value is sound, else the message. Amounts with
// no currency beside them are in `fallbackCurrency`.
function checkMoney(value, fallbackCurrency = 'USD') {
  const pending = [[value, '', knownCurrency(fallbackCurrency) ? fallbackCurrency.trim().toUpperCase() : 'USD', false]];
  while (pending.length) {
    const [item, field, outer, inBudget] = pending.pop();
    if (!item || typeof item !== 'object') continue;
    const own = typeof item.currency === 'string' && item.currency.trim() ? item.currency : null;
    for (const key of Object.keys(item)) {
      const v = item[key];
      const path = field ? `${field}.${key}` : key;
      if (CURRENCY_KEY.test(key) && typeof v === 'string' && v.trim() && !knownCurrency(v)) {
        return `${labelOf(path)} must be a currency code such as USD, CAD or EUR`;
      }
    }
    const currency = own && knownCurrency(own) ? own.trim().toUpperCase() : outer;
    for (const key of Object.keys(item)) {
      const v = item[key];
      const path = field ? `${field}.${key}` : key;
      if (v && typeof v === 'object') {
        pending.push([v, path, currency, key === 'budget' || /budget/.test(key)]);
        continue;
      }
      if (!(MONEY_KEYS.has(key) || (inBudget && BUDGET_KEYS.has(key)))) continue;
      const amount = typeof v === 'number' ? v : typeof v === 'string' && /^\s*-?\d+(\.\d+)?\s*$/.test(v) ? Number(v) : NaN;
      if (!Number.isFinite(amount)) continue;
      const digits = digitsOf(currency);
      const units = amount * 10 ** digits;
      if (Math.abs(units - Math.round(units)) > 1e-6 * Math.max(1, Math.abs(units))) {
        return digits === 0
          ? `${labelOf(path)} must be a whole number of ${currency}`
          : `${labelOf(path)} can have at most ${digits} decimal place${digits === 1 ? '' : 's'} in ${currency}`;
      }
    }
  }
  return null;
}

// Whether JSON text nests arrays and objects deeper than `limit`, read
// without parsing it (a parser or a walk over a deep value would run out of
// stack).
function nestedDeeperThan(text, limit) {
  let depth = 0;
  let inString = false;
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 0x5c) i += 1;
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) {
      inString = true;
    } else if (c === 0x7b || c === 0x5b) {
      depth += 1;
      if (depth > limit) return true;
    } else if (c === 0x7d || c === 0x5d) {
      depth -= 1;
    }
  }
  return false;
}

module.exports = { checkBody, checkQuery, checkTexts, checkMoney, knownCurrency, nestedDeeperThan, compileBody, compileQuery, centsText };
