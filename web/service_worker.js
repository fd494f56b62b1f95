// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Keeps the page's files for play without a network. The cache is named after the build's
// content (scripts/web writes BUILD and FILES in), so a new build installs a cache of its own
// beside the old one. It takes over when the page asks (no game begun there: the page then
// reloads into it), and drops the old cache; until then the old build plays whole, never a mix.
"use strict";
const BUILD = "@BUILD@";
const FILES = ["./", @FILES@];
const CACHE = "pimbleroo-" + BUILD;

self.addEventListener("install", (event) => {
  // "no-cache": asked of the host, never taken from the browser's HTTP cache unasked (it may hold
  // an older build); a host that answers "not modified" sends the page's first load no twice.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" })))));
});

self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The build's own files from its cache; anything else (a licence page not listed, a file of
// the player's) from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((kept) => kept || fetch(event.request)));
});
