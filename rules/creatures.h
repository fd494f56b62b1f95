// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Color rules, the species table, cells and the appearance animation.
#pragma once

#include <cstdint>

#include "core/game_state.h"

namespace ContestOutcome {
enum : int32_t { NoContest = 0, PlayerWins = 1, Draw = 2, CreatureWins = 3 };
}
namespace Attitude {
enum : int32_t { Chase = 0, Flee = 1, Ignore = 2, NoAttitude = 4 };
}

struct SpeciesTraits {
    float speed;
    int32_t alertness;
    int32_t points;
};

// Species 1..7; index 0 (the player's look) has no traits.
const SpeciesTraits& speciesTraits(int32_t species);

int32_t contestOutcome(int32_t playerColor, int32_t creatureColor);
int32_t creatureAttitude(int32_t playerColor, int32_t creatureColor);

struct Cell {
    int32_t column;
    int32_t row;
};
Cell cellOf(float x, float y);

// Top-left corner of cell (column, row): where a thing at rest stands.
inline float cellX(int32_t column) { return static_cast<float>(40 * column - 18); }
inline float cellY(int32_t row) { return static_cast<float>(40 * row + 26); }

// One frame of Rising and FadingIn.
void advanceAppearance(Creature& creature);
