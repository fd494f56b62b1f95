// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Turns the keyboard and joystick into the logical buttons and releases their latches.
#pragma once

#include <cstdint>

// How far a joystick axis must be pushed (of 1000) to hold its direction.
constexpr int32_t kAxisPressed = 500;

void pollInput();
