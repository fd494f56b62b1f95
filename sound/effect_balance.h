// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// How loud each effect should sit over the music it can sound over: the music
// cues it meets in the game and the window, in LU over each, its loudness must
// fall in. Under 4 LU an effect drowns in the music; over 8 it startles. The
// time-up alarm may be bolder, up to 10 LU.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "sound/cue_table.h"

struct EffectBalance {
    int32_t cue;      // a SoundCue after the music
    bool overTitle;   // the title menu's cursor and its start cue
    bool overStages;  // anything heard during play or in the pause menu
    double minLu;
    double maxLu;
};

constexpr EffectBalance kEffectBalance[SoundCue::Count - kMusicCueCount] = {
    {SoundCue::CursorMove, true, true, 4, 8},  // title menu and pause menu
    {SoundCue::GameStart, true, false, 4, 8},
    {SoundCue::PickupAppears, false, true, 4, 8},
    {SoundCue::CreatureKnockedOut, false, true, 4, 8},
    {SoundCue::PlayerKnockedOut, false, true, 4, 8},
    {SoundCue::TimeUp, false, true, 4, 10},
    {SoundCue::PickupTaken, false, true, 4, 8},
    {SoundCue::GameOver, false, true, 4, 8},
    {SoundCue::PauseToggle, false, true, 4, 8},
    {SoundCue::StageClear, false, true, 4, 8},
};

// One row per effect, in cue order: the row of an effect is found by its cue.
constexpr bool balanceRowsFollowTheCues() {
    for (int32_t row = 0; row < SoundCue::Count - kMusicCueCount; ++row)
        if (kEffectBalance[row].cue != kMusicCueCount + row) return false;
    return true;
}
static_assert(balanceRowsFollowTheCues(), "kEffectBalance needs one row per effect cue, in cue order");
