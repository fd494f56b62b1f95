// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "rules/random.h"

#include "core/game_state.h"
#include "core/platform.h"

void seedRandom(uint64_t seed) { game.randomState = seed; }

int32_t drawRandom() {
    if (platform.drawRandom) return platform.drawRandom() & 0x7FFF;
    // 64-bit LCG; its top bits are the well-mixed ones.
    game.randomState = game.randomState * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int32_t>(game.randomState >> 49);
}

int32_t randomInRange(int32_t lo, int32_t hi) {
    if (lo < 0 || hi < lo) return 0;
    return lo + drawRandom() % (hi - lo + 1);
}
