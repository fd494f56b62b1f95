// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The keys the game reads: their positions in the 256-entry key state, and the one table of
// them that the input mapping, the recordings and the simulator all go by.
#pragma once

#include <algorithm>
#include <cstdint>

namespace KeyCode {
constexpr uint8_t Return = 0x1C;
constexpr uint8_t Up = 0xC8;
constexpr uint8_t Left = 0xCB;
constexpr uint8_t Right = 0xCD;
constexpr uint8_t Down = 0xD0;
}  // namespace KeyCode

// The logical keys, in the order every set of them keeps: bit k of a key set is key k. The
// recordings store key sets, so the order is part of their format.
namespace LogicalKey {
enum : int { Left, Right, Up, Down, Return, Count };
}
constexpr uint8_t kLogicalKeyCode[LogicalKey::Count] = {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down,
                                                        KeyCode::Return};

constexpr uint8_t keyBit(int logicalKey) { return static_cast<uint8_t>(1u << logicalKey); }
constexpr uint8_t kAllKeys = (1u << LogicalKey::Count) - 1;

// The set of logical keys down in a key state.
inline uint8_t keySetOf(const uint8_t keys[256]) {
    uint8_t set = 0;
    for (int k = 0; k < LogicalKey::Count; ++k)
        if (keys[kLogicalKeyCode[k]]) set |= keyBit(k);
    return set;
}

// A key state with exactly the keys of a set down.
inline void fillKeys(uint8_t set, uint8_t keys[256]) {
    std::fill(keys, keys + 256, 0);
    for (int k = 0; k < LogicalKey::Count; ++k)
        if (set & keyBit(k)) keys[kLogicalKeyCode[k]] = 1;
}
