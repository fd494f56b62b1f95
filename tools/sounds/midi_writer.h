// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Writes a Score as a Standard MIDI File (format 1: a tempo track, then one track per channel).
#pragma once

#include <string>

#include "tools/sounds/score.h"

bool writeMidiFile(const Score& score, const std::string& path);
