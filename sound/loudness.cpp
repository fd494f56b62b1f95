// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/loudness.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double in) {
        double out = b0 * in + z1;
        z1 = b1 * in - a1 * out + z2;
        z2 = b2 * in - a2 * out;
        return out;
    }
};

// The two stages of the K-weighting curve, a high shelf (+4 dB above about
// 1.7 kHz, the head's effect) and a high-pass near 38 Hz, derived for any rate
// from the analogue prototypes behind the 48 kHz coefficients of the standard.
Biquad shelfStage(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highPassStage(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double toLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilenceLufs; }

}  // namespace

double integratedLoudness(const float* samples, size_t frames, int channels, double sampleRate) {
    if (frames == 0 || channels < 1) return kSilenceLufs;
    // The squared K-weighted signal, summed over the channels, per 100 ms step.
    const size_t step = size_t(std::lround(sampleRate * 0.1));
    const size_t stepsPerBlock = 4;
    std::vector<double> energy((frames + step - 1) / step, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = shelfStage(sampleRate), highPass = highPassStage(sampleRate);
        for (size_t i = 0; i < frames; ++i) {
            double y = highPass.run(shelf.run(double(samples[i * size_t(channels) + size_t(c)])));
            energy[i / step] += y * y;
        }
    }
    std::vector<double> blocks;  // mean square of each 400 ms block
    if (frames < step * stepsPerBlock) {
        double sum = 0;
        for (double e : energy) sum += e;
        blocks.push_back(sum / double(frames));
    } else {
        const size_t wholeSteps = frames / step;
        for (size_t first = 0; first + stepsPerBlock <= wholeSteps; ++first) {
            double sum = 0;
            for (size_t s = first; s < first + stepsPerBlock; ++s) sum += energy[s];
            blocks.push_back(sum / double(step * stepsPerBlock));
        }
    }
    // Absolute gate at -70 LUFS, then a relative gate 10 LU under the loudness
    // of what passed it: pauses and fading tails do not pull the figure down.
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        size_t count = 0;
        for (double block : blocks)
            if (toLufs(block) > gateLufs) sum += block, ++count;
        return count ? sum / double(count) : 0.0;
    };
    double absolute = gatedMean(-70.0);
    if (absolute <= 0) return kSilenceLufs;
    return toLufs(gatedMean(toLufs(absolute) - 10.0));
}
