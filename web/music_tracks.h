// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's music: the engine's frames as the browser decoded them (web/music_decoding.js),
// one track a music cue, each arriving whenever its decoding ends.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/cue_table.h"

struct MusicTrack {
    std::vector<float> frames;  // interleaved float stereo at the engine's rate
    bool decoded = false;       // all its frames are in
};

// The track of a music cue, or null for any other cue.
const MusicTrack* musicTrack(int32_t cue);
