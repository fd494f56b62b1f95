// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/peak_limiter.h"

#include <cmath>

namespace {

// The release coefficient per frame at the mix rate of 44.1 kHz.
const double kReleaseStep = 1.0 - std::exp(-1.0 / (kLimiterReleaseSeconds * 44100.0));

}  // namespace

PeakLimiter::PeakLimiter() {
    for (float& gain : needed) gain = 1.0f;
    for (float& gain : held) gain = 1.0f;
}

// Gains are found in three steps per frame. `needed` is what the newest frame
// alone asks for; the least of it over the look-ahead window (a rising queue)
// holds the gain down until the loudest peak ahead has passed; after the peak
// the gain returns to 1 with the release. The output gain is the average of the
// last kSpan held gains: every one of them is at most the gain its own window's
// peak needs, so the ramp has reached it by the time that peak comes out.
void limitPeaks(PeakLimiter& limiter, float* stereo, int frames) {
    constexpr int32_t span = PeakLimiter::kSpan;
    for (int i = 0; i < frames; ++i) {
        const int32_t slot = int32_t(limiter.frames % span);
        float left = stereo[2 * i], right = stereo[2 * i + 1];
        float peak = std::fmax(std::fabs(left), std::fabs(right));
        // A hair under the ceiling, so rounding in the gain ramp cannot lift a peak onto it.
        float need = peak > kLimiterCeiling ? kLimiterCeiling * 0.999999f / peak : 1.0f;

        // Drop the frame leaving the window, then every queued gain not under the new one.
        if (limiter.minCount > 0 && limiter.minQueue[limiter.minFront] == slot) {
            limiter.minFront = (limiter.minFront + 1) % span;
            --limiter.minCount;
        }
        while (limiter.minCount > 0) {
            int32_t back = (limiter.minFront + limiter.minCount - 1) % span;
            if (limiter.needed[limiter.minQueue[back]] < need) break;
            --limiter.minCount;
        }
        limiter.needed[slot] = need;
        limiter.minQueue[(limiter.minFront + limiter.minCount) % span] = slot;
        ++limiter.minCount;
        const float least = limiter.needed[limiter.minQueue[limiter.minFront]];

        // Release: follow the least gain down at once, back up slowly, and land
        // on exactly 1 so the limiter falls silent again.
        double release = limiter.release + (1.0 - limiter.release) * kReleaseStep;
        if (release > 0.9999) release = 1.0;
        if (least < release) release = least;
        limiter.release = release;
        const float gain = float(release);

        const float leaving = limiter.held[slot];
        if (leaving < 1.0f) --limiter.reducedCount, limiter.reductionSum -= 1.0 - double(leaving);
        if (gain < 1.0f) ++limiter.reducedCount, limiter.reductionSum += 1.0 - double(gain);
        limiter.held[slot] = gain;
        // Add and subtract leave rounding behind: start the sum afresh once per window.
        if (slot == 0) {
            limiter.reductionSum = 0;
            for (float held : limiter.held) limiter.reductionSum += 1.0 - double(held);
        }

        // The frame kLimiterLookAhead before this one goes out with the averaged gain.
        limiter.delayed[2 * slot] = left;
        limiter.delayed[2 * slot + 1] = right;
        const int32_t oldest = (slot + 1) % span;
        const float outLeft = limiter.delayed[2 * oldest], outRight = limiter.delayed[2 * oldest + 1];
        if (limiter.reducedCount == 0) {
            stereo[2 * i] = outLeft;
            stereo[2 * i + 1] = outRight;
        } else {
            const float average = float(1.0 - limiter.reductionSum / span);
            stereo[2 * i] = outLeft * average;
            stereo[2 * i + 1] = outRight * average;
        }
        ++limiter.frames;
    }
}
