// Tiptoe's service worker: keeps the game's files so that the page plays offline after its first
// visit. scripts/web writes the version (a hash of the files) and the list of files in.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tiptoe-' + VERSION;
// Asked of the network first (its values may change), from the cache when offline.
const FRESH = ['remote_config.json'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tiptoe-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.split('/').pop();
  if (FRESH.includes(name)) {
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(name, copy));
      }
      return response;
    }).catch(() => caches.match(name, { ignoreSearch: true }).then((kept) => kept || Response.error())));
    return;
  }
  // The page's address may carry options (?autoplay=3): the kept page is the same page.
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
