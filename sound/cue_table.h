// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The fourteen sounds: their files and, for the music, where each starts and loops.
#pragma once

#include <cstdint>

#include "core/game_state.h"

constexpr int32_t kMusicTicksPerQuarter = 768;                 // the unit of start points and loops
constexpr int32_t kMusicCueCount = SoundCue::StageMusic3 + 1;  // the cues before are music, the rest effects

struct CueInfo {
    const char* file;
    bool music;
    int64_t startPoint;  // in music ticks
    int64_t loopStart;   // loopEnd 0: no loop, the piece plays once to its end
    int64_t loopEnd;
};

extern const CueInfo kCueTable[SoundCue::Count];
