// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "web/decoded_sounds.h"

#include <emscripten.h>

#include "sound/cue_table.h"

namespace {

// The frames of each cue while the page writes them, then handed on.
std::vector<float> arriving[SoundCue::Count];
MusicTimes times[SoundCue::Count];
SoundDecodedHandler handler = nullptr;

bool isCue(int32_t cue) { return cue >= 0 && cue < SoundCue::Count; }

}  // namespace

void onSoundDecoded(SoundDecodedHandler h) { handler = h; }

// Room for a cue's decoded frames (interleaved float stereo), which the page then writes, with
// a music cue's times in output frames from its sample 0: their address, or 0.
extern "C" EMSCRIPTEN_KEEPALIVE float* soundFramesFor(int32_t cue, int32_t frames, int32_t loops, double startSample,
                                                      double loopStartSample, double loopEndSample,
                                                      double ringOutEndSample) {
    if (!isCue(cue) || frames < 0) return nullptr;
    times[cue] = {loops != 0, startSample, loopStartSample, loopEndSample, ringOutEndSample};
    arriving[cue].assign(size_t(frames) * 2, 0.0f);
    return arriving[cue].data();
}

// The frames are written: the sound goes to the game (which may keep the frames themselves).
extern "C" EMSCRIPTEN_KEEPALIVE void soundDecoded(int32_t cue) {
    if (!isCue(cue)) return;
    if (handler) handler(cue, arriving[cue], cue < kMusicCueCount ? &times[cue] : nullptr);
}
