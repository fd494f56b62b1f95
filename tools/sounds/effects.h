// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The ten sound effects, synthesized as mono samples at 44.1 kHz.
#pragma once

#include <string>
#include <vector>

constexpr int kEffectRate = 44100;

struct Effect {
    std::string file;
    std::vector<double> samples;  // -1..1, already shaped and set to its loudness
};

std::vector<Effect> synthesizeEffects();

// 16-bit PCM mono WAV.
bool writeWavFile(const std::vector<double>& samples, const std::string& path);
