'use strict';
// Guesses at secrets (passwords, two-factor codes), limited as the
// well-kept services limit them. A guess is counted when it arrives, before
// it is checked, so guesses sent at once are held to the limit as well as
// guesses sent one after another. Past a few free failures each further one
// doubles the wait before the next guess under the same key (up to 15
// minutes); a right guess clears its key. The keys say who is held back: a
// password guess counts against the account from that client address and
// against the address, so a stranger's guesses never shut the owner out of
// their own account. Kept in memory: the waits are short.
const { ApiFailure } = require('./envelope');
const { say } = require('./texts');

const MAX_WAIT_MS = 15 * 60 * 1000;
// A key forgotten after this long without a failure.
const FORGET_MS = 60 * 60 * 1000;
const PRUNE_AT = 10000;

function waitText(ms) {
  const seconds = Math.ceil(ms / 1000);
  if (seconds < 60) return say.count(seconds, say`${seconds} second`, say`${seconds} seconds`);
  const minutes = Math.ceil(seconds / 60);
  return say.count(minutes, say`${minutes} minute`, say`${minutes} minutes`);
}

function createAttempts({ now = () => Date.now() } = {}) {
  const entries = new Map(); // key → { failures, blockedUntil, last }

  function entryOf(key, at) {
    let entry = entries.get(key);
    if (entry && at - entry.last > FORGET_MS) entry = null;
    if (!entry) {
      if (entries.size >= PRUNE_AT) {
        for (const [k, e] of entries) if (at - e.last > FORGET_MS || e.blockedUntil < at) entries.delete(k);
      }
      entry = { failures: 0, blockedUntil: 0, last: at };
      entries.set(key, entry);
    }
    return entry;
  }

  return {
    // Counts a guess under each of `limits` ([{ key, free }]), or refuses it
    // with 429 while any of them is waiting: `what` names the guesses.
    take(limits, what) {
      const at = now();
      const held = limits.map(({ key, free }) => ({ entry: entryOf(key, at), free }));
      const wait = Math.max(0, ...held.map(({ entry }) => entry.blockedUntil - at));
      if (wait > 0) {
        const failure = new ApiFailure(429, 'too_many_attempts', say`Too many ${what}. Try again in ${waitText(wait)}.`);
        failure.headers = { 'Retry-After': String(Math.ceil(wait / 1000)) };
        throw failure;
      }
      for (const { entry, free } of held) {
        entry.failures += 1;
        entry.last = at;
        if (entry.failures > free) entry.blockedUntil = at + Math.min(MAX_WAIT_MS, 1000 * 2 ** (entry.failures - free - 1));
      }
    },

    // A right guess: its own keys are cleared, the shared ones (an address
    // many accounts are tried from) give back the one guess.
    succeeded(clear, giveBack = []) {
      for (const key of clear) entries.delete(key);
      for (const key of giveBack) {
        const entry = entries.get(key);
        if (entry && entry.failures > 0) entry.failures -= 1;
      }
    },
  };
}

module.exports = { createAttempts };
