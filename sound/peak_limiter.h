// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The master bus limiter: a look-ahead peak limiter on the summed music and
// effects, so no sum of sounds ever reaches full scale. While the peaks ahead
// stay under the ceiling its gain is exactly 1 and the sound passes through
// bit for bit, only delayed by the look-ahead.
#pragma once

#include <cstdint>

constexpr int32_t kLimiterLookAhead = 88;       // frames (2 ms): the delay, and the attack ramp
constexpr float kLimiterCeiling = 0.89125094f;  // -1 dBFS
constexpr double kLimiterReleaseSeconds = 0.1;  // time constant of the gain's return to 1

struct PeakLimiter {
    static constexpr int32_t kSpan = kLimiterLookAhead + 1;
    // The input of the last kSpan frames; the oldest goes out next.
    float delayed[kSpan * 2] = {};
    // The gain each of the last kSpan input frames needs alone (1 or less).
    float needed[kSpan] = {};
    // A queue of indexes into `needed` whose values rise from front to back: the
    // front is the least gain needed anywhere in the look-ahead window.
    int32_t minQueue[kSpan] = {};
    int32_t minFront = 0, minCount = 0;
    // The held gain after the release, for the last kSpan frames, and their sum
    // below 1: the output gain is their average, a ramp that meets every peak.
    float held[kSpan] = {};
    double reductionSum = 0;
    int32_t reducedCount = 0;  // held values under 1 in the window; 0: gain exactly 1
    double release = 1.0;      // the gain returning to 1
    int64_t frames = 0;        // input frames taken so far
    PeakLimiter();
};

// Limits `frames` frames of interleaved stereo in place. The output lags the
// input by kLimiterLookAhead frames; the result does not depend on how the
// sound is cut into buffers.
void limitPeaks(PeakLimiter& limiter, float* stereo, int frames);
