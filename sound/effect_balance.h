// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// How loud each effect should sit over the music it can sound over: the music
// cues it meets in the game and the window, in LU over each, its loudness must
// fall in. Under 4 LU an effect drowns in the music; over 8 it startles. The
// time-up alarm may be bolder, up to 10 LU.
#pragma once

#include <cstdint>

struct EffectBalance {
    int32_t cue;
    bool overTitle;   // the title menu's cursor and its start cue
    bool overStages;  // anything heard during play or in the pause menu
    double minLu;
    double maxLu;
};

constexpr EffectBalance kEffectBalance[10] = {
    {4, true, true, 4, 8},    // CursorMove: title menu and pause menu
    {5, true, false, 4, 8},   // GameStart
    {6, false, true, 4, 8},   // PickupAppears
    {7, false, true, 4, 8},   // CreatureKnockedOut
    {8, false, true, 4, 8},   // PlayerKnockedOut
    {9, false, true, 4, 10},  // TimeUp
    {10, false, true, 4, 8},  // PickupTaken
    {11, false, true, 4, 8},  // GameOver
    {12, false, true, 4, 8},  // PauseToggle
    {13, false, true, 4, 8},  // StageClear
};
