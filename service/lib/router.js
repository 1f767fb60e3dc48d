'use strict';
// Method + path matching. Path patterns use ":name" segments.

function compile(path) {
  const names = [];
  const source = path
    .split('/')
    .map((segment) => {
      if (segment.startsWith(':')) {
        names.push(segment.slice(1));
        return '([^/]+)';
      }
      return segment.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    })
    .join('/');
  return { regex: new RegExp(`^${source}/?$`), names };
}

class Router {
  constructor() {
    this.routes = [];
    this.keys = new Map();
    this.duplicates = [];
  }

  add(route) {
    const key = `${route.method} ${route.path.replace(/:[^/]+/g, ':')}`;
    // A second declaration is not taken: the first one answers (the tests list these).
    if (this.keys.has(key)) {
      this.duplicates.push({ key, first: this.keys.get(key), second: route.domain });
      return;
    }
    this.keys.set(key, route.domain);
    const { regex, names } = compile(route.path);
    // At the first segment where two patterns differ, a literal wins over a parameter.
    const rank = route.path.split('/').map((s) => (s.startsWith(':') ? 'b' : 'a')).join('');
    this.routes.push({ ...route, regex, names, rank });
    this.routes.sort((a, b) => (a.rank < b.rank ? -1 : a.rank > b.rank ? 1 : 0));
  }

  match(method, pathname) {
    for (const route of this.routes) {
      if (route.method !== method) continue;
      const m = route.regex.exec(pathname);
      if (!m) continue;
      const params = {};
      let bad = false;
      route.names.forEach((name, i) => {
        try {
          params[name] = decodeURIComponent(m[i + 1]);
        } catch {
          bad = true;
        }
      });
      if (bad) continue;
      return { route, params };
    }
    return null;
  }
}

module.exports = { Router };
