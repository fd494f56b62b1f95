// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The loudness meter against the reference signals of EBU Tech 3341, and the
// master limiter on signals made to clip: it never lets a sample reach the
// ceiling, follows the peaks instead of ducking, and is silent (bit for bit)
// whenever there is headroom.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/loudness.h"
#include "sound/peak_limiter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Segment {
    double dbfs;  // sine peak level, the same on both channels
    double seconds;
};

std::vector<float> sineSegments(const std::vector<Segment>& segments, double rate, double hz = 1000) {
    std::vector<float> out;
    size_t n = 0;
    for (const Segment& segment : segments) {
        const double amplitude = std::pow(10.0, segment.dbfs / 20.0);
        const size_t frames = size_t(std::lround(segment.seconds * rate));
        for (size_t i = 0; i < frames; ++i, ++n) {
            float v = float(amplitude * std::sin(2 * kPi * hz * double(n) / rate));
            out.insert(out.end(), {v, v});
        }
    }
    return out;
}

TEST(Loudness, ReferenceSignalsMeasureAsPublished) {
    struct Case {
        const char* name;
        double rate;
        std::vector<Segment> segments;
        double lufs;
    };
    const Case cases[] = {
        // EBU Tech 3341, cases 1 to 5 (1 kHz sine on both channels).
        {"-23 dBFS", 48000, {{-23, 20}}, -23.0},
        {"-33 dBFS", 48000, {{-33, 20}}, -33.0},
        {"relative gate", 48000, {{-36, 10}, {-23, 60}, {-36, 10}}, -23.0},
        {"both gates", 48000, {{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, -23.0},
        {"uneven blocks", 48000, {{-26, 20}, {-20, 20.1}, {-26, 20}}, -23.0},
        // The game's rate, and sounds shorter than one 400 ms block.
        {"44.1 kHz", 44100, {{-23, 20}}, -23.0},
        {"a 100 ms blip", 44100, {{-23, 0.1}}, -23.0},
        {"a 60 ms click", 44100, {{-18, 0.06}}, -18.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> s = sineSegments(c.segments, c.rate);
        EXPECT_NEAR(integratedLoudness(s.data(), s.size() / 2, 2, c.rate), c.lufs,
                    c.segments[0].seconds < 1 ? 0.2 : 0.1);
    }
}

TEST(Loudness, WeightsFrequenciesAndChannelsAsTheEarDoes) {
    const double rate = 44100;
    auto lufsOf = [&](double hz, int channels) {
        std::vector<float> stereo = sineSegments({{-20, 5}}, rate, hz), s;
        for (size_t i = 0; i < stereo.size(); i += 2)
            for (int c = 0; c < channels; ++c) s.push_back(stereo[i]);
        return integratedLoudness(s.data(), s.size() / size_t(channels), channels, rate);
    };
    // The high shelf lifts treble by about 4 dB, the high-pass cuts deep bass.
    EXPECT_NEAR(lufsOf(4000, 2) - lufsOf(1000, 2), 3.6, 0.5);
    EXPECT_LT(lufsOf(30, 2) - lufsOf(1000, 2), -1.5);
    // One channel is half the power of two.
    EXPECT_NEAR(lufsOf(1000, 2) - lufsOf(1000, 1), 3.01, 0.05);
    // Under the absolute gate (-70 LUFS) there is nothing to measure.
    std::vector<float> faint = sineSegments({{-75, 5}}, rate), none(2000, 0.0f);
    EXPECT_EQ(integratedLoudness(faint.data(), faint.size() / 2, 2, rate), kSilenceLufs);
    EXPECT_EQ(integratedLoudness(none.data(), none.size() / 2, 2, rate), kSilenceLufs);
    EXPECT_EQ(integratedLoudness(none.data(), 0, 2, rate), kSilenceLufs);
}

// Deterministic noise in -1..1.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(double(state >> 8) / double(1u << 23) - 1.0);
    }
};

std::vector<float> limited(std::vector<float> s, int block = 1024) {
    PeakLimiter limiter;
    for (size_t at = 0; at < s.size(); at += size_t(block) * 2) {
        size_t frames = std::min(size_t(block), (s.size() - at) / 2);
        limitPeaks(limiter, s.data() + at, int(frames));
    }
    return s;
}

float peakOf(const std::vector<float>& s, size_t fromFrame = 0, size_t toFrame = SIZE_MAX) {
    float peak = 0;
    for (size_t i = fromFrame * 2; i < std::min(s.size(), toFrame * 2); ++i) peak = std::fmax(peak, std::fabs(s[i]));
    return peak;
}

double dbfs(double value) { return 20 * std::log10(value); }

// With headroom the limiter only delays: every sample comes out unchanged,
// kLimiterLookAhead frames later, the first frames silent.
TEST(PeakLimiter, WithHeadroomTheSoundPassesBitForBit) {
    Noise noise;
    std::vector<float> in;
    for (int i = 0; i < 2 * 44100; ++i) in.push_back(kLimiterCeiling * noise.next());
    for (int i = 0; i < 2000; ++i) in.push_back(i % 2 ? kLimiterCeiling : -kLimiterCeiling);  // right at the ceiling
    std::vector<float> out = limited(in, 333);
    for (size_t i = 0; i < size_t(kLimiterLookAhead) * 2; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    for (size_t i = size_t(kLimiterLookAhead) * 2; i < out.size(); ++i)
        ASSERT_EQ(out[i], in[i - size_t(kLimiterLookAhead) * 2]) << "frame " << i / 2;
}

std::vector<float> makeSignal(const std::string& kind) {
    const int rate = 44100;
    std::vector<float> s;
    Noise noise;
    for (int i = 0; i < rate; ++i) {
        double t = double(i) / rate;
        float left = 0, right = 0;
        if (kind == "bass sine +6 dBFS") left = right = float(2.0 * std::sin(2 * kPi * 60 * t));
        if (kind == "treble sine +3 dBFS") left = right = float(1.41 * std::sin(2 * kPi * 5000 * t));
        if (kind == "one channel +9 dBFS") left = float(2.8 * std::sin(2 * kPi * 440 * t));
        if (kind == "square wave +6 dBFS") left = right = (i / 50) % 2 ? 2.0f : -2.0f;
        if (kind == "lone spikes +12 dBFS") left = right = i % 10000 == 5000 ? 4.0f : 0.1f * noise.next();
        if (kind == "noise bursts +12 dBFS") {
            float level = (i / 2205) % 3 == 0 ? 4.0f : 0.3f;
            left = level * noise.next(), right = level * noise.next();
        }
        s.insert(s.end(), {left, right});
    }
    return s;
}

const char* const kHotSignals[] = {"bass sine +6 dBFS",   "treble sine +3 dBFS",  "one channel +9 dBFS",
                                   "square wave +6 dBFS", "lone spikes +12 dBFS", "noise bursts +12 dBFS"};

TEST(PeakLimiter, NoSampleReachesTheCeilingWhateverComesIn) {
    for (const char* kind : kHotSignals) {
        SCOPED_TRACE(kind);
        std::vector<float> in = makeSignal(kind);
        ASSERT_GT(peakOf(in), 1.3f);
        std::vector<float> out = limited(in);
        EXPECT_LE(peakOf(out), kLimiterCeiling);
        EXPECT_LE(dbfs(peakOf(out)), -0.3);
    }
}

// A steady tone over the ceiling comes out with its peaks on the ceiling, not
// ducked far below it, and the ramp into the first peak is spread over the look-ahead.
TEST(PeakLimiter, FollowsThePeaksInsteadOfDucking) {
    for (const char* kind : {"bass sine +6 dBFS", "treble sine +3 dBFS", "square wave +6 dBFS"}) {
        SCOPED_TRACE(kind);
        std::vector<float> out = limited(makeSignal(kind));
        EXPECT_GT(dbfs(peakOf(out, 22050, 44100)), -1.5) << "held down more than it must be";
    }
    // A lone spike on a steady level: the gain glides down over the look-ahead
    // before it (no step, which would click), reaches what the spike needs just
    // in time, and leaves the sound before that glide untouched.
    std::vector<float> in(2 * 44100, 0.25f);
    const size_t spike = 20000;
    in[spike * 2] = in[spike * 2 + 1] = 4.0f;
    std::vector<float> out = limited(in);
    auto gainAt = [&](size_t frame) { return out[(frame + kLimiterLookAhead) * 2] / in[frame * 2]; };
    EXPECT_NEAR(gainAt(spike), kLimiterCeiling / 4.0f, 1e-4);
    EXPECT_EQ(gainAt(spike - kLimiterLookAhead - 1), 1.0f);
    for (size_t f = spike - kLimiterLookAhead; f <= spike; ++f) ASSERT_LT(gainAt(f), gainAt(f - 1)) << f;
    const float halfway = gainAt(spike - kLimiterLookAhead / 2);
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 0.7f);
}

// After a loud passage the gain returns to exactly 1 within about a second, and
// from then on the sound passes unchanged again.
TEST(PeakLimiter, LetsGoCompletelyAfterTheLoudPassage) {
    std::vector<float> in = makeSignal("noise bursts +12 dBFS");
    in.resize(size_t(0.3 * 44100) * 2);
    Noise noise;
    for (int i = 0; i < 2 * 44100; ++i) in.insert(in.end(), {0.5f * noise.next(), 0.5f * noise.next()});
    std::vector<float> out = limited(in);
    const size_t quietFrom = size_t(0.3 * 44100), settled = quietFrom + size_t(1.2 * 44100);
    EXPECT_LT(peakOf(out, quietFrom + kLimiterLookAhead, quietFrom + 4410), 0.45f) << "no release at all";
    for (size_t i = settled * 2; i < out.size(); ++i)
        ASSERT_EQ(out[i], in[i - size_t(kLimiterLookAhead) * 2]) << "frame " << i / 2;
}

TEST(PeakLimiter, OutputDoesNotDependOnTheBufferSize) {
    std::vector<float> in = makeSignal("noise bursts +12 dBFS");
    std::vector<float> reference = limited(in, 44100);
    for (int block : {1, 13, kLimiterLookAhead, kLimiterLookAhead + 1, 1024}) {
        std::vector<float> out = limited(in, block);
        size_t first = 0;
        while (first < out.size() && out[first] == reference[first]) ++first;
        EXPECT_EQ(first, out.size()) << "buffers of " << block << " frames";
    }
}

// A peak on the very first frames of a fresh limiter, or where its window wraps round, is held
// down like any other: the queue of least gains starts empty and must not lose its first entry.
TEST(PeakLimiter, APeakAtTheStartOrWhereTheWindowWrapsIsHeldDown) {
    constexpr size_t span = kLimiterLookAhead + 1;
    for (size_t at : {size_t(0), size_t(1), size_t(2), span - 1, span, span + 1, 2 * span}) {
        std::vector<float> in(2 * (4 * span), 0.0f);
        in[at * 2] = in[at * 2 + 1] = 2.0f;
        in[(at + 1) * 2] = in[(at + 1) * 2 + 1] = 0.5f;  // a quieter frame after it
        const std::vector<float> out = limited(in, 1);
        EXPECT_LE(peakOf(out), kLimiterCeiling) << "a peak at frame " << at;
        EXPECT_GT(peakOf(out), 0.8f * kLimiterCeiling) << "a peak at frame " << at;
    }
}

}  // namespace
