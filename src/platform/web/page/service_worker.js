// The page's service worker: the whole site cached when it installs, served from the cache.
// The build fills in the cache's name (from a hash of every file of the site), the list of
// files and each file's hash: a new build is a new cache, taken whole at install and only when
// every file the server sends is this build's, so a page never gets an old kvelin.js with a
// new kvelin.wasm. The game directory is the page's (IndexedDB): no version of the worker ever
// touches it.
'use strict';
const CACHE = '@CACHE_NAME@';
const FILES = [@SITE_FILES@];
const SUMS = { @SITE_SUMS@ };
const CACHE_PREFIX = 'kvelin-site-';

async function sha256(bytes) {
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(sum, (b) => b.toString(16).padStart(2, '0')).join('');
}

// NAME as the server has it now, when it is this build's file; else the install fails.
async function fetchChecked(name) {
  // From the server, never from the browser's HTTP cache: that could hold the build before.
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
  // A deploy half done (a copy that is not atomic, a CDN with the old file) sends another
  // build's file under this one's worker: nothing is taken, and the worker before keeps serving.
  if (await sha256(await response.clone().arrayBuffer()) !== SUMS[name]) {
    throw new Error(`${name} on the server is not this build's; the next load tries again`);
  }
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(fetchChecked));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(FILES.map((name, i) => cache.put(name, responses[i])));
    } catch (e) {
      // A cache left half filled (the quota) would be served as this build: none at all.
      await caches.delete(CACHE);
      throw e;
    }
    // The page that is open keeps what it has loaded (it compiled its kvelin.wasm once, with
    // its kvelin.js); the next load is the new build's, whole.
    await self.skipWaiting();
  })());
});

// The page asks which build this worker serves, to tell a new one from its own.
self.addEventListener('message', (event) => {
  if (event.data === 'build' && event.ports[0]) event.ports[0].postMessage(CACHE);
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
