// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// With a touch screen, an on-screen pad: four directions, confirm and help, each held as the key
// the player bound to it (web/touch_keys.cpp).
"use strict";
(() => {
  if (!(navigator.maxTouchPoints > 0)) return;
  // The game's inputs by their order (Left, Right, Up, Down, Return); help is F1's.
  const buttons = [
    { id: "pad-left", label: "\u25c0", input: 0 },
    { id: "pad-right", label: "\u25b6", input: 1 },
    { id: "pad-up", label: "\u25b2", input: 2 },
    { id: "pad-down", label: "\u25bc", input: 3 },
    { id: "pad-confirm", label: "OK", input: 4 },
    { id: "pad-help", label: "?", input: -1 },
  ];
  const pad = document.createElement("div");
  pad.id = "touch-pad";
  for (const { id, label, input } of buttons) {
    const b = document.createElement("div");
    b.id = id;
    b.className = "pad-button";
    b.textContent = label;
    let held = null;
    const release = () => {
      if (held === null) return;
      held = null;
      b.classList.remove("held");
      Module._pressPadButton(input, 0);
    };
    b.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      if (held !== null || !Module.calledRun) return;
      held = event.pointerId;
      b.setPointerCapture(event.pointerId);
      b.classList.add("held");
      Module._pressPadButton(input, 1);
    });
    for (const end of ["pointerup", "pointercancel", "lostpointercapture"]) b.addEventListener(end, release);
    pad.append(b);
  }
  document.body.append(pad);
})();
