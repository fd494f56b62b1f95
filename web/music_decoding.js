// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The music, rendered by the desktop's engine at build time and sent as Ogg Vorbis, decoded by
// the browser and handed to the game as the engine's own float stereo frames. Decoding needs no
// gesture, so it starts with the page; the title's piece comes first.
// An offline context at the engine's rate decodes at that rate: no resampling, so every frame
// stays where the engine put it (the browser trims the codec's priming and padding itself).
Module.musicDecodeMs = [];
Module.musicDecoded = (async () => {
  const started = new Promise((resolve) => {
    Module.postRun = (Module.postRun || []).concat(resolve);
  });
  const list = await (await fetch("music/music.json")).json();
  const context = new OfflineAudioContext(2, 1, list.rate);
  let handing = started;
  for (const piece of list.pieces) {
    const response = await fetch("music/" + piece.name + ".ogg");
    if (!response.ok) throw new Error("music/" + piece.name + ".ogg: " + response.status);
    const bytes = await response.arrayBuffer();
    const begun = performance.now();
    const audio = await context.decodeAudioData(bytes);
    Module.musicDecodeMs[piece.cue] = performance.now() - begun;
    if (audio.length !== piece.frames)
      console.warn(`pimbleroo: ${piece.name} decoded to ${audio.length} frames, not ${piece.frames}`);
    handing = handing.then(() => {
      const left = audio.getChannelData(0), right = audio.getChannelData(audio.numberOfChannels > 1 ? 1 : 0);
      const at = Module._musicTrackFrames(piece.cue, audio.length) >> 2;
      if (!at) throw new Error("pimbleroo: no room for " + piece.name);
      const frames = HEAPF32.subarray(at, at + 2 * audio.length);  // after the allocation: the heap may have grown
      for (let i = 0; i < audio.length; i++) {
        frames[2 * i] = left[i];
        frames[2 * i + 1] = right[i];
      }
      Module._musicTrackDecoded(piece.cue);
    });
  }
  await handing;
})();
Module.musicDecoded.catch((error) => console.warn("pimbleroo: the music could not be decoded:", error.message || error));
