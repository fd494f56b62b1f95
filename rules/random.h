// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The one random draw of stage setup and the play rules.
#pragma once

#include <cstdint>

// The generator lives in GameState so that a recorded run replays exactly,
// whatever else in the process draws from the C library's rand().
void seedRandom(uint64_t seed);

// A uniformly drawn 15-bit value, 0..32767, from platform.drawRandom when a test or tool
// set one, else from the game's own generator.
int32_t drawRandom();

// lo + v % (hi - lo + 1) for one draw v; 0 without drawing when lo < 0 or hi < lo.
int32_t randomInRange(int32_t lo, int32_t hi);
