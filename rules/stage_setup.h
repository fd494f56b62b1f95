// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Prepares the stage numbered game.stage; stage 0 is the title configuration.
#pragma once

#include <cstdint>

void setupStage();

// Top-left corner of queue slot i = 1..15, three rows of five beside the maze.
float queueSlotX(int32_t slot);
float queueSlotY(int32_t slot);
