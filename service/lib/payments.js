'use strict';
// The payment-service stand-in: intents the domains create, confirmed at
// POST /payment-service/v1/confirm with test cards. Card numbers are neither
// logged nor kept: only the brand and last four digits of a success.
const { randomToken } = require('./security');

const PUBLISHABLE_KEY = 'pk_test_tundo_local';

const TEST_CARDS = {
  '4242424242424242': 'succeeds',
  '4000000000000002': 'declined',
  '4000002500003155': 'requires_action',
};

function createPayments({ store, now, log }) {
  const intents = () => store.collection('payment_intents');
  const succeededHandlers = new Map(); // kind → fn(intent)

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

  function answer(res, status, obj) {
    const text = JSON.stringify(obj);
    res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
    res.end(text);
  }

  function error(res, status, code, message) {
    answer(res, status, { error: { code, message } });
  }

  async function settle(intent) {
    intent.status = 'succeeded';
    intent.succeeded_at = now();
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

  return {
    publishableKey: PUBLISHABLE_KEY,

    // kind: "payment" | "setup" | "tip" | "subscription" | …; ref_id: what it pays for.
    createIntent({ kind, ref_id = null, user_id, amount_cents = 0, currency = 'usd', metadata = {} }) {
      const prefix = kind === 'setup' ? 'seti' : 'pi';
      const id = `${prefix}_${randomToken(12).replace(/[-_]/g, 'x')}`;
      const intent = {
        id,
        kind,
        ref_id,
        user_id,
        amount_cents,
        currency,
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

    // fn(intent) runs once when an intent of this kind succeeds.
    onSucceeded(kind, fn) {
      succeededHandlers.set(kind, fn);
    },

    async serve(req, res, url) {
      if (!url.pathname.startsWith('/payment-service/')) return false;
      if (req.method !== 'POST' || url.pathname !== '/payment-service/v1/confirm') {
        req.resume();
        error(res, 404, 'route_not_found', 'No such payment-service route');
        return true;
      }
      const body = await readJson(req);
      if (!body || typeof body !== 'object') return error(res, 400, 'bad_request', 'The body is not valid JSON'), true;
      if (body.publishable_key !== PUBLISHABLE_KEY) return error(res, 401, 'invalid_key', 'The publishable key is not valid.'), true;
      const secret = typeof body.client_secret === 'string' ? body.client_secret : '';
      const id = secret.split('_secret_')[0];
      const intent = intents().get(id);
      if (!intent || intent.client_secret !== secret) return error(res, 404, 'intent_not_found', 'No such payment.'), true;
      if (intent.status === 'succeeded') return answer(res, 200, { status: 'succeeded' }), true;
      const card = body.card && typeof body.card === 'object' ? body.card : {};
      const number = String(card.number || '').replace(/[\s-]/g, '');
      const month = Number(card.exp_month);
      const year = Number(card.exp_year);
      const fullYear = year < 100 ? 2000 + year : year;
      const nowDate = new Date();
      if (!/^\d{12,19}$/.test(number)) return error(res, 402, 'invalid_number', 'The card number is not valid.'), true;
      if (!(month >= 1 && month <= 12) || !fullYear || fullYear * 12 + month < nowDate.getUTCFullYear() * 12 + nowDate.getUTCMonth() + 1)
        return error(res, 402, 'expired_card', 'The card has expired.'), true;
      if (!/^\d{3,4}$/.test(String(card.cvc || ''))) return error(res, 402, 'invalid_cvc', 'The security code is not valid.'), true;
      const outcome = TEST_CARDS[number] || 'declined';
      if (outcome === 'declined') return error(res, 402, 'card_declined', 'Your card was declined.'), true;
      if (outcome === 'requires_action' && body.authenticated !== true) {
        intent.status = 'requires_action';
        store.changed();
        return answer(res, 200, { status: 'requires_action' }), true;
      }
      intent.card_summary = { brand: 'visa', last4: number.slice(-4), exp_month: month, exp_year: fullYear };
      await settle(intent);
      answer(res, 200, { status: 'succeeded' });
      return true;
    },
  };
}

module.exports = { createPayments, PUBLISHABLE_KEY };
