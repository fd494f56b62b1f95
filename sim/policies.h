// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Who presses the keys in a simulated game.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "input/key_codes.h"

enum class Policy { Idle, Random, Bot };

bool parsePolicy(const std::string& name, Policy& policy);
const char* policyName(Policy policy);

// The keys of one pass, a set of logical keys.
namespace InputBit {
constexpr uint8_t Left = keyBit(LogicalKey::Left), Right = keyBit(LogicalKey::Right), Up = keyBit(LogicalKey::Up),
                  Down = keyBit(LogicalKey::Down), Return = keyBit(LogicalKey::Return);
}

// The keys for the next pass: the policy plays, and a common driver walks the
// menus (start from the title, confirm a finished game) so every policy keeps playing.
uint8_t chooseInput(Policy policy, std::mt19937_64& rng, uint8_t previous);
