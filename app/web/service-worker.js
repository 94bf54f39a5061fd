// The page's offline copy. Each build stamps its name (a digest of the files it serves) and
// their list below; a new build is a new worker, which caches the new files, takes over at
// once and drops the old caches, so the next load runs the new build. Requests are served
// from the cache first (the page starts with the network gone), then from the network.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "orbit-strike-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("orbit-strike-") && k !== CACHE)
                                                      .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The query (?autoplay=1&seed=7) picks how the page plays, not which file it is.
  event.respondWith(caches.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request)));
});
