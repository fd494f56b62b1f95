// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reading a WAV effect and converting it once to the mix format (float stereo, 44.1 kHz).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Effects are short: anything longer, or at a rate or channel count no effect has, is refused
// before it is converted, which keeps the conversion's memory bounded.
constexpr int32_t kEffectMinRate = 8000;
constexpr int32_t kEffectMaxRate = 192000;
constexpr int32_t kEffectMaxChannels = 8;
constexpr double kEffectMaxSeconds = 30.0;

// The WAV file in `bytes` as interleaved float stereo at the output rate. False (with the
// reason) for anything SDL cannot read, an empty data chunk in any format, or a format
// outside the bounds above.
bool decodeEffect(const std::vector<uint8_t>& bytes, std::vector<float>& out, std::string* why = nullptr);
// The same for a file, read through readDataFile.
bool loadEffectFile(const std::string& path, std::vector<float>& out, std::string* why = nullptr);
