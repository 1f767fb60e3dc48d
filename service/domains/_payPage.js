'use strict';
// The pay link as a browser opens it: a plain page of what is billed, and a
// card form that pays through the link's own intent and the payment service.
// Every value from the store is escaped; the script embeds none of them.
const crypto = require('node:crypto');
const texts = require('../lib/texts');

const { say } = texts;

const ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
const escapeHtml = (value) => String(value ?? '').replace(/[&<>"']/g, (c) => ESCAPES[c]);

// The weight an Accept header gives a media type (0 when it does not take it).
function weight(accept, type) {
  const [major] = type.split('/');
  let best = -1;
  let q = 0;
  for (const part of String(accept || '').split(',')) {
    const [range, ...params] = part.trim().toLowerCase().split(';').map((x) => x.trim());
    const specificity = range === type ? 2 : range === `${major}/*` ? 1 : range === '*/*' ? 0 : -1;
    if (specificity < 0 || specificity < best) continue;
    const qParam = params.find((p) => p.startsWith('q='));
    const value = qParam ? Number(qParam.slice(2)) : 1;
    best = specificity;
    q = Number.isFinite(value) ? value : 0;
  }
  return q;
}

// A browser asking for the page; a caller that takes JSON as well keeps JSON.
function wantsHtml(accept) {
  const html = weight(accept, 'text/html');
  return html > 0 && html > weight(accept, 'application/json');
}

// "12.50 CAD", the number in the page's language.
function money(cents, currency) {
  const amount = say.number(Number(cents) / 100, 2);
  return currency ? say`${amount} ${currency}` : amount;
}

function dateText(iso, language) {
  const ms = Date.parse(iso);
  if (!Number.isFinite(ms)) return '';
  return new Date(ms).toLocaleString(language === 'fr' ? 'fr-CA' : 'en-US', { dateStyle: 'medium', timeStyle: 'long', timeZone: 'UTC' });
}

const STYLE = `body{font-family:system-ui,sans-serif;max-width:34rem;margin:2rem auto;padding:0 1rem;color:#1d2430}
h1{font-size:1.4rem}dl{display:grid;grid-template-columns:max-content 1fr;gap:.4rem 1rem}dt{color:#5b6472}dd{margin:0}
.amount{font-size:1.6rem;font-weight:700}form{display:grid;gap:.6rem;margin-top:1.5rem}label{display:grid;gap:.2rem}
input{font:inherit;padding:.4rem}button{font:inherit;padding:.6rem;font-weight:700}#result{min-height:1.5rem;font-weight:600}
.note{color:#5b6472;font-size:.9rem}`;

// What the script says, in the page's language.
const SCRIPT_TEXTS = {
  failed: say`The payment did not go through.`,
  paying: say`Paying…`,
  confirm: say`Your bank asks you to confirm this payment.`,
  notConfirmed: say`The payment was not confirmed.`,
  paid: say`Paid. Thank you.`,
};

// Pays through POST <this page>/intent, then the payment service; a card that
// needs the bank's confirmation is confirmed once the payer agrees. TEXTS
// holds the script's own texts (JSON that cannot end the element); no value
// from the store.
const script = (language) => `(function () {
  var TEXTS = ${JSON.stringify(texts.localize(SCRIPT_TEXTS, language)).replace(/</g, '\\u003c')};
  var form = document.getElementById('pay');
  var result = document.getElementById('result');
  var button = form.querySelector('button');
  function post(url, body) {
    return fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json', Accept: 'application/json' }, body: JSON.stringify(body || {}) })
      .then(function (r) { return r.json().then(function (j) { return { status: r.status, json: j }; }); });
  }
  function failed(answer) {
    var e = answer.json && answer.json.error;
    return (e && e.message) || TEXTS.failed;
  }
  form.addEventListener('submit', function (event) {
    event.preventDefault();
    button.disabled = true;
    result.textContent = TEXTS.paying;
    var card = { number: form.number.value, exp_month: Number(form.exp_month.value), exp_year: Number(form.exp_year.value), cvc: form.cvc.value };
    post(location.pathname.replace(/\\/$/, '') + '/intent').then(function (answer) {
      if (answer.status !== 200) throw new Error(failed(answer));
      var intent = answer.json.data;
      var confirmBody = { client_secret: intent.client_secret, publishable_key: intent.publishable_key, card: card };
      return post('/payment-service/v1/confirm', confirmBody).then(function (paid) {
        if (paid.status === 200 && paid.json.status === 'requires_action') {
          if (!window.confirm(TEXTS.confirm)) throw new Error(TEXTS.notConfirmed);
          confirmBody.authenticated = true;
          return post('/payment-service/v1/confirm', confirmBody);
        }
        return paid;
      });
    }).then(function (paid) {
      if (paid.status !== 200 || paid.json.status !== 'succeeded') throw new Error(failed(paid));
      result.textContent = TEXTS.paid;
      form.hidden = true;
    }).catch(function (error) {
      result.textContent = error.message;
      button.disabled = false;
    });
  });
})();`;

function page({ title, body, nonce, language }) {
  return `<!doctype html>
<html lang="${language === 'fr' ? 'fr-CA' : 'en'}"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer"><title>${escapeHtml(texts.render(title, language))}</title><style nonce="${nonce}">${STYLE}</style></head>
<body>${body}</body></html>
`;
}

function headers(nonce) {
  return {
    'Content-Security-Policy': `default-src 'none'; script-src 'nonce-${nonce}'; style-src 'nonce-${nonce}'; connect-src 'self'; form-action 'none'; base-uri 'none'; frame-ancestors 'none'`,
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'no-referrer',
    'Cache-Control': 'no-store',
  };
}

const STATUS_TEXT = {
  pending: say`Waiting for payment`,
  paid: say`Paid`,
  paid_pending_accounting: say`Paid`,
  accounting_failed: say`Paid`,
  cancelled: say`Cancelled by the sender`,
  void: say`No longer payable`,
};

// The page of an invoice in `language`: `shown` is what the payer may see of it.
function invoicePage(ctx, shown, { expired, language = 'en' }) {
  const nonce = crypto.randomBytes(16).toString('base64');
  const say_ = (value) => escapeHtml(texts.render(value, language));
  const from = shown.helper && shown.helper.display_name;
  const payable = shown.status === 'pending' && !expired;
  const rows = [
    [say`For`, escapeHtml(shown.description)],
    [say`From`, from ? escapeHtml(from) : say_(say`A Tundo helper`)],
    [say`Amount`, `<span class="amount">${say_(money(shown.amount_cents, shown.currency))}</span>`],
    [say`Status`, say_(expired && shown.status === 'pending' ? say`Expired` : STATUS_TEXT[shown.status] || shown.status)],
  ];
  if (shown.paid_at) rows.push([say`Paid on`, escapeHtml(dateText(shown.paid_at, language))]);
  else if (shown.expires_at) rows.push([expired ? say`Expired on` : say`Pay by`, escapeHtml(dateText(shown.expires_at, language))]);
  let body = `<h1>${say_(say`Invoice`)}</h1><dl>${rows.map(([k, v]) => `<dt>${say_(k)}</dt><dd>${v}</dd>`).join('')}</dl>`;
  if (payable) {
    body += `<form id="pay" autocomplete="off">
<label>${say_(say`Card number`)} <input name="number" inputmode="numeric" required></label>
<label>${say_(say`Expiry month`)} <input name="exp_month" inputmode="numeric" required placeholder="${say_(say`MM`)}"></label>
<label>${say_(say`Expiry year`)} <input name="exp_year" inputmode="numeric" required placeholder="${say_(say`YYYY`)}"></label>
<label>${say_(say`Security code`)} <input name="cvc" inputmode="numeric" required></label>
<button type="submit">${say_(say`Pay ${money(shown.amount_cents, shown.currency)}`)}</button>
</form>
<p id="result" role="status"></p>
<p class="note">${say_(say`Test cards: 4242 4242 4242 4242 is paid, 4000 0000 0000 0002 is declined, 4000 0025 0000 3155 asks for the bank's confirmation. Any future expiry date and any three digits as the security code.`)}</p>
<noscript><p class="note">${say_(say`Paying here needs JavaScript. Without it, ask for a payment with POST to this address followed by /intent and confirm it at /payment-service/v1/confirm with a test card.`)}</p></noscript>
<script nonce="${nonce}">${script(language)}</script>`;
  }
  return ctx.bytes(page({ title: say`Invoice`, body, nonce, language }), 'text/html; charset=utf-8', undefined, { headers: headers(nonce) });
}

function notFoundPage(ctx, language = 'en') {
  const nonce = crypto.randomBytes(16).toString('base64');
  const body = `<h1>${escapeHtml(texts.render(say`Invoice not found`, language))}</h1><p>${escapeHtml(texts.render(say`This pay link does not lead to an invoice. Ask the sender for a new link.`, language))}</p>`;
  return ctx.bytes(page({ title: say`Invoice not found`, body, nonce, language }), 'text/html; charset=utf-8', undefined, { status: 404, headers: headers(nonce) });
}

module.exports = { escapeHtml, wantsHtml, invoicePage, notFoundPage };
