// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's sounds, decoded by the browser and handed to the game as the frames the desktop
// mixes: the music as the desktop's engine rendered it at build time (Ogg Vorbis), the effects
// as they are (FLAC). Decoding needs no gesture, but it waits until the title is on screen
// (web_main.cpp calls Module.onTitleShown): its fetches, decoder threads and copies into the
// game would otherwise slow the first pictures, How to play's and the title's. Then the title's
// piece first (the title waits silent for it), the effects, the other pieces.
// An offline context at the engine's rate decodes at that rate: no resampling, so every frame
// stays where the engine put it (the browser trims the codec's priming and padding itself).
// chromium opens its audio output as the audio context is made, on the page's thread (a
// quarter of a second here, more on a busy machine): it is made while the game's files still
// load, out of the way of the first picture and of the player's first key. It stays silent
// until that key (browsers start sound only after a gesture), which resumes it.
setTimeout(() => {
  if (typeof AudioContext == "undefined") return;
  Module.SDL2 = Module.SDL2 || {};
  Module.SDL2.audioContext = Module.SDL2.audioContext || new AudioContext();
}, 0);
// Each sound's decoding time, and when the game had it (for the budgets' breakdown).
Module.soundDecodeMs = [];
Module.soundReadyAt = [];
Module.soundsDecoded = (async () => {
  const started = new Promise((resolve) => {
    Module.onTitleShown = resolve;
  });
  await started;
  const list = await (await fetch("sounds/sounds.json")).json();
  const context = new OfflineAudioContext(2, 1, list.rate);
  // (No object spread: emscripten's optimizer here does not know it.)
  const pieces = list.pieces.map((p) => Object.assign({ file: p.name + ".ogg" }, p));
  const titleCue = 0;  // TitleMusic
  const files = pieces.filter((p) => p.cue === titleCue)
    .concat(list.effects.map((e) => Object.assign({ file: e.name + ".flac", sixteenBits: true }, e)),
      pieces.filter((p) => p.cue !== titleCue));
  let handing = started;
  for (const sound of files) {
    const response = await fetch("sounds/" + sound.file);
    if (!response.ok) throw new Error("sounds/" + sound.file + ": " + response.status);
    const bytes = await response.arrayBuffer();
    const begun = performance.now();
    const audio = await context.decodeAudioData(bytes);
    Module.soundDecodeMs[sound.cue] = performance.now() - begun;
    handing = handing.then(() => {
      const left = audio.getChannelData(0), right = audio.getChannelData(audio.numberOfChannels > 1 ? 1 : 0);
      const at = Module._soundFramesFor(sound.cue, audio.length, sound.loops ? 1 : 0, sound.startSample || 0,
        sound.loopStartSample || 0, sound.loopEndSample || 0, sound.ringOutEndSample || 0) >> 2;
      if (!at) throw new Error("pimbleroo: no room for " + sound.file);
      const frames = HEAPF32.subarray(at, at + 2 * audio.length);  // after the allocation: the heap may have grown
      // The effects are 16-bit files; chromium scales their positive samples by 1/32767, the
      // desktop (SDL) every sample by 1/32768: each sample goes back to its 16 bits and then as
      // the desktop scales it.
      const sample = sound.sixteenBits ? (x) => Math.round(x < 0 ? x * 32768 : x * 32767) / 32768 : (x) => x;
      for (let i = 0; i < audio.length; i++) {
        frames[2 * i] = sample(left[i]);
        frames[2 * i + 1] = sample(right[i]);
      }
      Module._soundDecoded(sound.cue);
      Module.soundReadyAt[sound.cue] = performance.now();
    });
  }
  await handing;
})();
Module.soundsDecoded.catch((error) => console.warn("pimbleroo: the sounds could not be decoded:", error.message || error));
