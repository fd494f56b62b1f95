// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Writes the engine's float stereo at its output rate as a WAV file: 16-bit for listening,
// 32-bit float where the samples must stay exactly as rendered.
#pragma once

#include <string>
#include <vector>

enum class WavSamples { Int16, Float32 };

bool writeStereoWav(const std::vector<float>& stereo, const std::string& path, WavSamples samples);
