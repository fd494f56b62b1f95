// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The other creatures: release from the queue and the choice of each step.
#pragma once

#include <cstdint>

#include "rules/movement.h"

// One frame of the queue: grants releases and walks waiting creatures towards the exit.
void advanceQueue();

// The step that creature `index`, Active and at rest in (column, row), asks for. Draws one number.
StepRequest decideStep(int32_t index, int32_t column, int32_t row);

// Creatures 1..15 that count against activeLimit (in the maze or flying out).
int32_t creaturesInPlay();
