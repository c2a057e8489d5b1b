// The page's service worker: the whole site cached when it installs, served from the cache.
// The build fills in the cache's name (from a hash of every file of the site) and the list of
// files: a new build is a new cache, taken whole at install, so a page never gets an old
// kvelin.js with a new kvelin.wasm. The game directory is the page's (IndexedDB): no version
// of the worker ever touches it.
'use strict';
const CACHE = '@CACHE_NAME@';
const FILES = [@SITE_FILES@];
const CACHE_PREFIX = 'kvelin-site-';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // From the server, never from the browser's HTTP cache: that could hold the build before.
    await cache.addAll(FILES.map((name) => new Request(name, { cache: 'reload' })));
    // The page that is open keeps what it has loaded (it compiled its kvelin.wasm once, with
    // its kvelin.js); the next load is the new build's, whole.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's address itself is its index.html, whatever the switches after the "?".
function cachedName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return FILES.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = cachedName(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    // A cache that the browser cleared under us: the network, as without a worker.
    return hit || fetch(event.request);
  })());
});
