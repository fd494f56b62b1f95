// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game state a recording starts from, as bytes, and back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"

std::vector<uint8_t> encodeStartState(const GameState& state);

// Fills the game's own fields of `into` (never its platform objects). False with a reason
// when the bytes do not hold a whole state, or one the game could not play on from safely.
bool decodeStartState(const std::vector<uint8_t>& bytes, GameState& into, std::string& error);
