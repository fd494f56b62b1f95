// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Loudness as the ear weighs it: K-weighted, gated integrated loudness after
// ITU-R BS.1770-4, in LUFS. Used to set the effects' levels against the music
// and to check that balance in tests and tools.
#pragma once

#include <cstddef>

// No sound at all measures as this.
constexpr double kSilenceLufs = -200.0;

// The integrated loudness of `frames` frames of interleaved samples with
// `channels` channels (each weighted 1, as left and right are). Gating blocks are
// 400 ms with a 100 ms step; a sound shorter than one block is measured as one
// block of its own length, so even a 60 ms click gets a figure.
double integratedLoudness(const float* samples, size_t frames, int channels, double sampleRate);
