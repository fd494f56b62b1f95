// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Who presses the keys in a simulated game.
#pragma once

#include <cstdint>
#include <random>
#include <string>

enum class Policy { Idle, Random, Bot };

bool parsePolicy(const std::string& name, Policy& policy);
const char* policyName(Policy policy);

// Input flags of one pass; the same bits are stored in recordings.
namespace InputBit {
constexpr uint8_t Left = 1, Right = 2, Up = 4, Down = 8, Return = 16;
}

// The keys for the next pass: the policy plays, and a common driver walks the
// menus (start from the title, confirm a finished game) so every policy keeps playing.
uint8_t chooseInput(Policy policy, std::mt19937_64& rng, uint8_t previous);
