'use strict';
// The pay link as a browser opens it: a plain page of what is billed, and a
// card form that pays through the link's own intent and the payment service.
// Every value from the store is escaped; the script embeds none of them.
const crypto = require('node:crypto');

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

function money(cents, currency) {
  return `${(Number(cents) / 100).toFixed(2)} ${currency || ''}`.trim();
}

function dateText(iso) {
  const ms = Date.parse(iso);
  return Number.isFinite(ms) ? new Date(ms).toUTCString() : '';
}

const STYLE = `body{font-family:system-ui,sans-serif;max-width:34rem;margin:2rem auto;padding:0 1rem;color:#1d2430}
h1{font-size:1.4rem}dl{display:grid;grid-template-columns:max-content 1fr;gap:.4rem 1rem}dt{color:#5b6472}dd{margin:0}
.amount{font-size:1.6rem;font-weight:700}form{display:grid;gap:.6rem;margin-top:1.5rem}label{display:grid;gap:.2rem}
input{font:inherit;padding:.4rem}button{font:inherit;padding:.6rem;font-weight:700}#result{min-height:1.5rem;font-weight:600}
.note{color:#5b6472;font-size:.9rem}`;

// Pays through POST <this page>/intent, then the payment service; a card that
// needs the bank's confirmation is confirmed once the payer agrees.
const SCRIPT = `(function () {
  var form = document.getElementById('pay');
  var result = document.getElementById('result');
  var button = form.querySelector('button');
  function post(url, body) {
    return fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json', Accept: 'application/json' }, body: JSON.stringify(body || {}) })
      .then(function (r) { return r.json().then(function (j) { return { status: r.status, json: j }; }); });
  }
  function failed(answer) {
    var e = answer.json && answer.json.error;
    return (e && e.message) || 'The payment did not go through.';
  }
  form.addEventListener('submit', function (event) {
    event.preventDefault();
    button.disabled = true;
    result.textContent = 'Paying…';
    var card = { number: form.number.value, exp_month: Number(form.exp_month.value), exp_year: Number(form.exp_year.value), cvc: form.cvc.value };
    post(location.pathname.replace(/\\/$/, '') + '/intent').then(function (answer) {
      if (answer.status !== 200) throw new Error(failed(answer));
      var intent = answer.json.data;
      var confirmBody = { client_secret: intent.client_secret, publishable_key: intent.publishable_key, card: card };
      return post('/payment-service/v1/confirm', confirmBody).then(function (paid) {
        if (paid.status === 200 && paid.json.status === 'requires_action') {
          if (!window.confirm('Your bank asks you to confirm this payment.')) throw new Error('The payment was not confirmed.');
          confirmBody.authenticated = true;
          return post('/payment-service/v1/confirm', confirmBody);
        }
        return paid;
      });
    }).then(function (paid) {
      if (paid.status !== 200 || paid.json.status !== 'succeeded') throw new Error(failed(paid));
      result.textContent = 'Paid. Thank you.';
      form.hidden = true;
    }).catch(function (error) {
      result.textContent = error.message;
      button.disabled = false;
    });
  });
})();`;

function page({ title, body, nonce }) {
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer"><title>${escapeHtml(title)}</title><style nonce="${nonce}">${STYLE}</style></head>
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
  pending: 'Waiting for payment',
  paid: 'Paid',
  paid_pending_accounting: 'Paid',
  accounting_failed: 'Paid',
  cancelled: 'Cancelled by the sender',
  void: 'No longer payable',
};

// The page of an invoice: `shown` is what the payer may see of it.
function invoicePage(ctx, shown, { expired }) {
  const nonce = crypto.randomBytes(16).toString('base64');
  const from = shown.helper && shown.helper.display_name;
  const payable = shown.status === 'pending' && !expired;
  const rows = [
    ['For', escapeHtml(shown.description)],
    ['From', escapeHtml(from || 'A Tundo helper')],
    ['Amount', `<span class="amount">${escapeHtml(money(shown.amount_cents, shown.currency))}</span>`],
    ['Status', escapeHtml(expired && shown.status === 'pending' ? 'Expired' : STATUS_TEXT[shown.status] || shown.status)],
  ];
  if (shown.paid_at) rows.push(['Paid on', escapeHtml(dateText(shown.paid_at))]);
  else if (shown.expires_at) rows.push([expired ? 'Expired on' : 'Pay by', escapeHtml(dateText(shown.expires_at))]);
  let body = `<h1>Invoice</h1><dl>${rows.map(([k, v]) => `<dt>${k}</dt><dd>${v}</dd>`).join('')}</dl>`;
  if (payable) {
    body += `<form id="pay" autocomplete="off">
<label>Card number <input name="number" inputmode="numeric" required></label>
<label>Expiry month <input name="exp_month" inputmode="numeric" required placeholder="MM"></label>
<label>Expiry year <input name="exp_year" inputmode="numeric" required placeholder="YYYY"></label>
<label>Security code <input name="cvc" inputmode="numeric" required></label>
<button type="submit">Pay ${escapeHtml(money(shown.amount_cents, shown.currency))}</button>
</form>
<p id="result" role="status"></p>
<p class="note">Test cards: 4242 4242 4242 4242 is paid, 4000 0000 0000 0002 is declined, 4000 0025 0000 3155 asks for the bank's
confirmation. Any future expiry date and any three digits as the security code.</p>
<noscript><p class="note">Paying here needs JavaScript. Without it, ask for a payment with POST to this address followed by
<code>/intent</code> and confirm it at <code>/payment-service/v1/confirm</code> with a test card.</p></noscript>
<script nonce="${nonce}">${SCRIPT}</script>`;
  }
  return ctx.bytes(page({ title: 'Invoice', body, nonce }), 'text/html; charset=utf-8', undefined, { headers: headers(nonce) });
}

function notFoundPage(ctx) {
  const nonce = crypto.randomBytes(16).toString('base64');
  const body = '<h1>Invoice not found</h1><p>This pay link does not lead to an invoice. Ask the sender for a new link.</p>';
  return ctx.bytes(page({ title: 'Invoice not found', body, nonce }), 'text/html; charset=utf-8', undefined, { status: 404, headers: headers(nonce) });
}

module.exports = { escapeHtml, wantsHtml, invoicePage, notFoundPage };
