// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The ten sound effects, synthesized as mono samples at 44.1 kHz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"

constexpr int kEffectRate = 44100;

struct Effect {
    int32_t cue;                  // a SoundCue; its file is named in the cue table
    std::vector<double> samples;  // -1..1, already shaped and set to its loudness
};

std::vector<Effect> synthesizeEffects();

// 16-bit PCM mono WAV.
bool writeWavFile(const std::vector<double>& samples, const std::string& path);
