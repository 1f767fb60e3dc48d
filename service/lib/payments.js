'use strict';
// The payment-service stand-in: intents the domains create, read by their
// client secret and confirmed at POST /payment-service/v1/confirm with test
// cards or a customer's saved card; a customer's saved cards are listed with
// an ephemeral key the server handed out for that customer. Card numbers are
// neither logged nor kept: only a card's brand, last four digits and expiry.
const { randomToken, sha256 } = require('./security');
const texts = require('./texts');
const { say } = texts;

const PUBLISHABLE_KEY = 'pk_test_tundo_local';
const EPHEMERAL_KEY_LIFETIME_MS = 60 * 60 * 1000;

const TEST_CARDS = {
  '4242424242424242': 'succeeds',
  '4000000000000002': 'declined',
  '4000002500003155': 'requires_action',
};

// The brand a card number's first digits name.
function brandOf(number) {
  if (/^4/.test(number)) return 'visa';
  if (/^(5[1-5]|2(2[2-9]|[3-6]\d|7[01]|720))/.test(number)) return 'mastercard';
  if (/^3[47]/.test(number)) return 'amex';
  if (/^(6011|65|64[4-9])/.test(number)) return 'discover';
  if (/^(30[0-5]|36|38|39)/.test(number)) return 'diners';
  if (/^35(2[89]|[3-8]\d)/.test(number)) return 'jcb';
  if (/^62/.test(number)) return 'unionpay';
  return 'unknown';
}

function decoded(segment) {
  try {
    return decodeURIComponent(segment);
  } catch {
    return '';
  }
}

const CUSTOMER_PREFIX = 'cus_';
const customerOf = (userId) => `${CUSTOMER_PREFIX}${userId}`;

function createPayments({ store, now, log }) {
  const intents = () => store.collection('payment_intents');
  const methods = () => store.collection('payment_methods');
  const keys = () => store.collection('ephemeral_keys');
  // Which test card a saved card was, kept by the payment service itself.
  const outcomes = () => store.collection('saved_card_outcomes');
  const succeededHandlers = new Map(); // kind → fn(intent)
  const declinedHandlers = new Map(); // kind → fn(intent, code)

  function readJson(req, limit = 16 * 1024) {
    return new Promise((resolve) => {
      const chunks = [];
      let size = 0;
      req.on('data', (c) => {
        size += c.length;
        if (size <= limit) chunks.push(c);
      });
      req.on('end', () => {
        if (size > limit) return resolve(undefined);
        try {
          resolve(JSON.parse(Buffer.concat(chunks).toString('utf8')));
        } catch {
          resolve(undefined);
        }
      });
      req.on('error', () => resolve(undefined));
    });
  }

  // Sent once what the request changed (a payment, a refusal on record) is on
  // disk, as every answer of the server is.
  function answer(res, status, obj) {
    const send = (code, value) => {
      const text = JSON.stringify(value, texts.replacer(res.language || 'en'));
      res.writeHead(code, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text), 'Cache-Control': 'no-store' });
      res.end(text);
    };
    store.commit().then(() => send(status, obj), (e) => {
      log(`the state could not be written: ${e && e.stack ? e.stack : e}`);
      send(500, { error: { code: 'internal_error', message: say`Something went wrong on the server` } });
    });
  }

  function error(res, status, code, message) {
    answer(res, status, { error: { code, message } });
  }

  function bearer(req) {
    const header = String(req.headers.authorization || '');
    return header.startsWith('Bearer ') ? header.slice(7).trim() : '';
  }

  function bySecret(secret) {
    if (typeof secret !== 'string') return undefined;
    const intent = intents().get(secret.split('_secret_')[0]);
    return intent && intent.client_secret === secret ? intent : undefined;
  }

  // The user an ephemeral key was handed out for, while it lasts.
  function keyHolder(secret) {
    if (!secret) return undefined;
    const hash = sha256(secret);
    const key = [...keys().values()].find((k) => k.secret_hash === hash);
    return key && Date.parse(key.expires_at) > Date.now() ? key.user_id : undefined;
  }

  const cardsOf = (userId) => [...methods().values()].filter((m) => m.user_id === userId && m.type === 'card' && m.chargeable !== false);

  function cardView(m) {
    return { id: m.id, brand: m.brand || 'unknown', last4: m.last4 || '', exp_month: m.exp_month ?? null, exp_year: m.exp_year ?? null, is_default: m.is_default === true };
  }

  function expired(month, year) {
    const today = new Date();
    return !(month >= 1 && month <= 12) || !year || year * 12 + month < today.getUTCFullYear() * 12 + today.getUTCMonth() + 1;
  }

  function intentView(intent) {
    const setup = intent.kind === 'setup';
    const out = { id: intent.id, object: setup ? 'setup_intent' : 'payment_intent', status: intent.status, description: intent.description || null };
    if (!setup) {
      out.amount = intent.amount_cents;
      out.currency = String(intent.currency || 'usd').toLowerCase();
    }
    const method = intent.payment_method && methods().get(intent.payment_method);
    out.payment_method = method && method.user_id === intent.user_id ? cardView(method) : null;
    out.last_payment_error = intent.last_payment_error || null;
    return out;
  }

  async function settle(intent) {
    intent.status = 'succeeded';
    intent.succeeded_at = now();
    delete intent.last_payment_error;
    store.changed();
    const fn = succeededHandlers.get(intent.kind);
    if (fn) {
      try {
        await fn(intent);
      } catch (e) {
        log(`payment success handler for ${intent.kind} failed: ${e && e.stack ? e.stack : e}`);
      }
    }
  }

  // A refused card stays on record against its intent, so what it pays for
  // can say the payment is still owed and why.
  function refuse(res, intent, code, message) {
    intent.status = 'requires_payment_method';
    intent.last_payment_error = { code, message };
    delete intent.payment_method;
    store.changed();
    const fn = declinedHandlers.get(intent.kind);
    if (fn) {
      try {
        fn(intent, code);
      } catch (e) {
        log(`payment decline handler for ${intent.kind} failed: ${e && e.stack ? e.stack : e}`);
      }
    }
    error(res, 402, code, message);
  }

  // Keeps a paid-with card for its customer: brand, last four and expiry, and
  // which test card it was, never its number.
  function saveCard(userId, number, month, year, outcome) {
    const brand = brandOf(number);
    const last4 = number.slice(-4);
    const mine = cardsOf(userId);
    const same = mine.find((m) => m.brand === brand && m.last4 === last4 && m.exp_month === month && m.exp_year === year);
    if (same) return same;
    const id = `pm_${randomToken(9).replace(/[-_]/g, 'x')}`;
    const method = {
      id, user_id: userId, type: 'card', brand, last4, exp_month: month, exp_year: year, bank_name: null, email: null,
      is_default: mine.length === 0, chargeable: true, unverified: false,
    };
    methods().set(id, method);
    outcomes().set(id, { id, outcome });
    store.changed();
    return method;
  }

  async function confirm(req, res) {
    const body = await readJson(req);
    if (!body || typeof body !== 'object') return error(res, 400, 'bad_request', say`The body is not valid JSON`);
    if (body.publishable_key !== PUBLISHABLE_KEY) return error(res, 401, 'invalid_key', say`The publishable key is not valid.`);
    const intent = bySecret(body.client_secret);
    if (!intent) return error(res, 404, 'intent_not_found', say`No such payment.`);
    if (intent.status === 'succeeded') return answer(res, 200, { status: 'succeeded' });

    let outcome;
    let summary;
    let saved;
    if (typeof body.payment_method === 'string') {
      // A saved card: only one of the intent's own customer.
      saved = methods().get(body.payment_method);
      if (!saved || saved.user_id !== intent.user_id || saved.type !== 'card')
        return error(res, 404, 'payment_method_not_found', say`That card is not on file.`);
      if (expired(Number(saved.exp_month), Number(saved.exp_year))) return refuse(res, intent, 'expired_card', say`The card has expired.`);
      outcome = (outcomes().get(saved.id) || {}).outcome || 'succeeds';
      summary = { brand: saved.brand, last4: saved.last4, exp_month: saved.exp_month, exp_year: saved.exp_year };
    } else {
      const card = body.card && typeof body.card === 'object' ? body.card : {};
      const number = String(card.number || '').replace(/[\s-]/g, '');
      const month = Number(card.exp_month);
      const year = Number(card.exp_year);
      const fullYear = year < 100 ? 2000 + year : year;
      if (!/^\d{12,19}$/.test(number)) return refuse(res, intent, 'invalid_number', say`The card number is not valid.`);
      if (expired(month, fullYear)) return refuse(res, intent, 'expired_card', say`The card has expired.`);
      if (!/^\d{3,4}$/.test(String(card.cvc || ''))) return refuse(res, intent, 'invalid_cvc', say`The security code is not valid.`);
      outcome = TEST_CARDS[number];
      if (!outcome) return refuse(res, intent, 'incorrect_number', say`Your card number is incorrect.`);
      summary = { brand: brandOf(number), last4: number.slice(-4), exp_month: month, exp_year: fullYear };
      // A set-up intent saves the card; a payment saves it when the payer asked.
      if (outcome !== 'declined' && (intent.kind === 'setup' || body.save_card === true)) {
        saved = { pending: { number, month, year: fullYear, outcome } };
      }
    }
    if (outcome === 'declined') return refuse(res, intent, 'card_declined', say`Your card was declined.`);
    if (outcome === 'requires_action' && body.authenticated !== true) {
      intent.status = 'requires_action';
      store.changed();
      return answer(res, 200, { status: 'requires_action' });
    }
    if (saved && saved.pending) {
      const { number, month, year, outcome: kept } = saved.pending;
      saved = saveCard(intent.user_id, number, month, year, kept);
    }
    if (saved) intent.payment_method = saved.id;
    intent.card_summary = summary;
    await settle(intent);
    answer(res, 200, { status: 'succeeded' });
  }

  function retrieve(req, res, url, id) {
    if (bearer(req) !== PUBLISHABLE_KEY) return error(res, 401, 'invalid_key', say`The publishable key is not valid.`);
    const intent = bySecret(url.searchParams.get('client_secret'));
    if (!intent || intent.id !== id) return error(res, 404, 'intent_not_found', say`No such payment.`);
    answer(res, 200, intentView(intent));
  }

  function listCards(req, res, customer) {
    const holder = keyHolder(bearer(req));
    if (!holder) return error(res, 401, 'invalid_key', say`The customer key is not valid.`);
    if (customer !== customerOf(holder)) return error(res, 403, 'forbidden', say`The key is not for this customer.`);
    const cards = cardsOf(holder).map(cardView);
    cards.sort((a, b) => Number(b.is_default) - Number(a.is_default));
    answer(res, 200, { data: cards });
  }

  return {
    publishableKey: PUBLISHABLE_KEY,
    customerOf,

    // kind: "payment" | "setup" | "tip" | "subscription" | …; ref_id: what it pays for.
    createIntent({ kind, ref_id = null, user_id, amount_cents = 0, currency = 'usd', description = null, metadata = {} }) {
      const prefix = kind === 'setup' ? 'seti' : 'pi';
      const id = `${prefix}_${randomToken(12).replace(/[-_]/g, 'x')}`;
      const intent = {
        id,
        kind,
        ref_id,
        user_id,
        amount_cents,
        currency,
        description,
        metadata,
        status: 'requires_payment_method',
        client_secret: `${id}_secret_${randomToken(12).replace(/[-_]/g, 'x')}`,
        created_at: now(),
      };
      intents().set(id, intent);
      store.changed();
      return intent;
    },

    intent(id) {
      return intents().get(id) || null;
    },

    // A key the app hands to the payment sheet so that it can list this
    // user's saved cards; only its hash is kept.
    createEphemeralKey(userId) {
      const secret = `ek_test_${randomToken(24).replace(/[-_]/g, 'x')}`;
      const nowMs = Date.now();
      for (const [id, key] of keys()) if (Date.parse(key.expires_at) <= nowMs) keys().delete(id);
      const id = `ephkey_${randomToken(9).replace(/[-_]/g, 'x')}`;
      keys().set(id, { id, user_id: userId, secret_hash: sha256(secret), expires_at: new Date(nowMs + EPHEMERAL_KEY_LIFETIME_MS).toISOString() });
      store.changed();
      return secret;
    },

    // fn(intent) runs once when an intent of this kind succeeds.
    onSucceeded(kind, fn) {
      succeededHandlers.set(kind, fn);
    },

    // fn(intent, code) runs when a card is refused for an intent of this kind.
    onDeclined(kind, fn) {
      declinedHandlers.set(kind, fn);
    },

    async serve(req, res, url) {
      if (!url.pathname.startsWith('/payment-service/')) return false;
      res.language = texts.languageOf(req);
      const route = url.pathname.slice('/payment-service'.length);
      const intentMatch = /^\/v1\/intents\/([^/]+)$/.exec(route);
      const cardsMatch = /^\/v1\/customers\/([^/]+)\/payment_methods$/.exec(route);
      if (req.method === 'POST' && route === '/v1/confirm') {
        await confirm(req, res);
      } else if (req.method === 'GET' && intentMatch) {
        req.resume();
        retrieve(req, res, url, decoded(intentMatch[1]));
      } else if (req.method === 'GET' && cardsMatch) {
        req.resume();
        listCards(req, res, decoded(cardsMatch[1]));
      } else {
        req.resume();
        error(res, 404, 'route_not_found', say`No such payment-service route`);
      }
      return true;
    },
  };
}

module.exports = { createPayments, PUBLISHABLE_KEY, brandOf };
