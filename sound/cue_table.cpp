// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/cue_table.h"

// Indexed by SoundCue. The rows marked music come first, as kMusicCueCount requires, and every
// effect row has loopEnd 0, so each effect plays once. Music start points and loops are given in
// music ticks.
const CueInfo kCueTable[SoundCue::Count] = {
    {"music0.mid", true, 3000, 0, 0},        {"music1.mid", true, 1000, 3000, 64500},
    {"music2.mid", true, 1000, 3000, 64900}, {"music3.mid", true, 1000, 3000, 95250},
    {"wave04.wav", false, 0, 0, 0},          {"wave05.wav", false, 0, 0, 0},
    {"wave06.wav", false, 0, 0, 0},          {"wave07.wav", false, 0, 0, 0},
    {"wave08.wav", false, 0, 0, 0},          {"wave09.wav", false, 0, 0, 0},
    {"wave10.wav", false, 0, 0, 0},          {"wave11.wav", false, 0, 0, 0},
    {"wave12.wav", false, 0, 0, 0},          {"wave13.wav", false, 0, 0, 0},
};
