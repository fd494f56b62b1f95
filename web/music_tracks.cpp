// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "web/music_tracks.h"

#include <emscripten.h>

namespace {

MusicTrack tracks[kMusicCueCount];

MusicTrack* trackOf(int32_t cue) { return cue >= 0 && cue < kMusicCueCount ? &tracks[cue] : nullptr; }

}  // namespace

const MusicTrack* musicTrack(int32_t cue) { return trackOf(cue); }

// Room for a cue's decoded frames, which the page then writes: their address, or 0.
extern "C" EMSCRIPTEN_KEEPALIVE float* musicTrackFrames(int32_t cue, int32_t frames) {
    MusicTrack* track = trackOf(cue);
    if (!track || frames < 0) return nullptr;
    track->decoded = false;
    track->frames.assign(size_t(frames) * 2, 0.0f);
    return track->frames.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void musicTrackDecoded(int32_t cue) {
    if (MusicTrack* track = trackOf(cue)) track->decoded = true;
}

// What the game holds of a cue's music, for the page's tests: its frames' address and count.
extern "C" EMSCRIPTEN_KEEPALIVE const float* musicTrackData(int32_t cue) {
    const MusicTrack* track = trackOf(cue);
    return track && track->decoded ? track->frames.data() : nullptr;
}
extern "C" EMSCRIPTEN_KEEPALIVE int32_t musicTrackLength(int32_t cue) {
    const MusicTrack* track = trackOf(cue);
    return track && track->decoded ? int32_t(track->frames.size() / 2) : 0;
}
