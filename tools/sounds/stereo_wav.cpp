// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/sounds/stereo_wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "sound/piece_time.h"

bool writeStereoWav(const std::vector<float>& stereo, const std::string& path, WavSamples samples) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    // Writes the low bytes of the value least significant first, the little-endian order WAV
    // headers use.
    auto put = [out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) std::fputc(int((value >> (8 * i)) & 0xFF), out);
    };
    const bool asFloat = samples == WavSamples::Float32;
    const uint32_t sampleBytes = asFloat ? 4 : 2;
    // The vector holds interleaved samples, so N frames give 2N samples and 2N * sampleBytes data
    // bytes.
    const uint32_t dataBytes = uint32_t(stereo.size() * sampleBytes);
    std::fputs("RIFF", out);
    // The RIFF size excludes its own 8-byte header: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data header make 36.
    put(36 + dataBytes, 4);
    std::fputs("WAVEfmt ", out);
    // Format 1 is integer PCM, 3 IEEE float; always 2 channels.
    put(16, 4), put(asFloat ? 3 : 1, 2), put(2, 2), put(kOutputRate, 4), put(kOutputRate * 2 * sampleBytes, 4);
    put(2 * sampleBytes, 2), put(8 * sampleBytes, 2);
    std::fputs("data", out);
    put(dataBytes, 4);
    if (asFloat) std::fwrite(stereo.data(), sizeof(float), stereo.size(), out);
    else
        for (float v : stereo) put(uint32_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))), 2);
    return std::fclose(out) == 0;
}
