// Keeps the game's files for offline play. Every file but the page carries
// the hash of its content in its name, so a kept copy is always right; the
// page itself is asked of the network first and taken from the cache only
// offline. A new version installs beside the old one and, once it takes
// over, removes the old cache.
'use strict';
const CACHE = /*CR_CACHE*/'crossing-rush-dev';
const KEPT = /*CR_KEPT*/['./'];

self.addEventListener('install', (event) => {
  // The page has put what it already downloaded in the cache: only the rest
  // is fetched here, so a first visit downloads each file once.
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(KEPT.map((url) =>
    cache.match(url).then((hit) => hit || cache.add(url))))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys
    .filter((k) => k.startsWith('crossing-rush-') && k !== CACHE)
    .map((k) => caches.delete(k)))).then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    const kept = () => caches.open(CACHE).then((cache) => cache.match('./'));
    event.respondWith(fetch(request).then((response) => {
      if (!response.ok) return kept().then((hit) => hit || response);
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put('./', copy));
      return response;
    }).catch(() => kept().then((hit) => hit || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })
    .then((hit) => hit || fetch(request))));
});
