'use strict';
// The hours a user offers each weekday until they save weekly hours of their
// own: the schedule books by them, and the user's own record shows them so
// the availability editor starts from what buyers see.

const DAY_KEYS = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];
const DEFAULT_HOURS = [9, 10, 11, 12, 13, 14, 15, 16];

function defaultWeeklyHours() {
  return Object.fromEntries(DAY_KEYS.map((day) => [day, [...DEFAULT_HOURS]]));
}

module.exports = { DEFAULT_HOURS, defaultWeeklyHours };
