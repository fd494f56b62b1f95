// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The one-cell step machine shared by the player and the other creatures.
#pragma once

#include <cstdint>

struct StepRequest {
    bool right = false;
    bool left = false;
    bool up = false;
    bool down = false;
};

// A request for exactly one direction.
StepRequest stepToward(int32_t direction);

// Whether the side of cell (column, row) in that direction has no wall.
bool isSideOpen(int32_t direction, int32_t column, int32_t row);

// One frame of movement for creature `index` standing in (column, row) at the start of its turn.
void moveCreature(int32_t index, const StepRequest& request, int32_t column, int32_t row);

// The player's request: the held arrow flags, without latches.
StepRequest playerRequest();
