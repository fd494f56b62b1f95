// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page around the game's picture and keys: fullscreen by F11 (or Alt+Return) and a button,
// through the browser's Fullscreen API; the game's keys kept from the browser (no scrolling by
// the arrows, no help page for F1); a hidden tab taken as the focus lost, so nothing advances.
"use strict";
(() => {
  const button = document.getElementById("fullscreen-button");
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
  }
  // The keys stay the game's: the button keeps no focus (Space would press it again).
  button.addEventListener("click", () => {
    toggleFullscreen();
    canvas.focus();
  });
  document.addEventListener("fullscreenchange", () => {
    button.textContent = document.fullscreenElement ? "Leave fullscreen" : "Fullscreen";
  });

  // Keys with Ctrl or Meta, and F5 and F12, stay the browser's; every other key is the game's.
  const browsers = (event) => event.ctrlKey || event.metaKey || event.key === "F5" || event.key === "F12";
  addEventListener("keydown", (event) => {
    if (controlsOpen.size > 0 || (event.target instanceof Element && event.target.closest(".control"))) return;
    if (browsers(event)) return;
    event.preventDefault();
    // The game's own fullscreen would ask the browser from outside the key's handler, which
    // browsers refuse: the page switches it here, and the game never sees the key.
    const enter = event.key === "Enter" && event.altKey;
    if ((event.key === "F11" || enter) && !event.repeat) {
      event.stopImmediatePropagation();
      toggleFullscreen();
    }
  }, true);
  addEventListener("keyup", (event) => { if (!browsers(event)) event.preventDefault(); }, true);

  // The game learns of focus from the window's blur and focus; a hidden tab is a blur too.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) dispatchEvent(new Event("blur"));
    else if (document.hasFocus()) dispatchEvent(new Event("focus"));
  });
})();
