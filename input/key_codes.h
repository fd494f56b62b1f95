// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Positions in the 256-entry key state that the game reads.
#pragma once

#include <cstdint>

namespace KeyCode {
constexpr uint8_t Return = 0x1C;
constexpr uint8_t Up = 0xC8;
constexpr uint8_t Left = 0xCB;
constexpr uint8_t Right = 0xCD;
constexpr uint8_t Down = 0xD0;
}  // namespace KeyCode
