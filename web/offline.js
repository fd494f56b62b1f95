// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Play without a network: a service worker (service_worker.js) keeps this build. A newer build,
// once kept, takes over only while no game has begun here, and the page reloads into it; else
// it waits for the next visit.
"use strict";
if ("serviceWorker" in navigator) {
  const hadBuild = Boolean(navigator.serviceWorker.controller);
  const takeOver = (worker) => { if (!played) worker.postMessage("take over"); };
  navigator.serviceWorker.addEventListener("controllerchange", () => { if (hadBuild && !played) location.reload(); });
  navigator.serviceWorker.register("service_worker.js").then((registration) => {
    const whenKept = (worker) => {
      if (!worker || !hadBuild) return;
      if (worker.state === "installed") takeOver(worker);
      else worker.addEventListener("statechange", () => { if (worker.state === "installed") takeOver(worker); });
    };
    whenKept(registration.waiting || registration.installing);
    registration.addEventListener("updatefound", () => whenKept(registration.installing));
  }, (error) => console.warn("pimbleroo: no play without a network here:", error.message || error));
}
