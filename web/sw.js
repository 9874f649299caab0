// The service worker: keeps every file of the bundle so that the game starts
// without a network. The build writes the version (a digest of the bundle) and
// the file list below; a new build is a new cache, and the old one is removed
// once the new one is complete.
"use strict";

const VERSION = "@PELMORA_BUNDLE_VERSION@";
const FILES = [@PELMORA_BUNDLE_FILES@];
const CACHE = "pelmora-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // "reload" skips the HTTP cache so that a stale copy cannot enter a new version.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: "reload"}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(
        keys.filter((k) => k.startsWith("pelmora-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// Cache first for the bundle's own files; anything else goes to the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
