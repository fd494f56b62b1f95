// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Effects a player hears often must not be mistaken for one another (the menu
// cursor's click and the paint pickup, and any pair added to the table below): each
// is read from its own file, by the pitch that carries most of its sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/game_state.h"
#include "sound/cue_table.h"
#include "tests/sound/effect_spectrum.h"

namespace {

// The frequency with the most power in all of the samples, between 100 Hz and
// 8 kHz, as a key number (fractional: bins are about a third of a hertz).
double mainPitch(const std::vector<double>& s) {
    const Spectrum spectrum = powerSpectrum(s, 0, s.size(), 1 << 17);
    size_t best = 0;
    for (size_t bin = 1; bin < spectrum.power.size(); ++bin) {
        const double hz = double(bin) * spectrum.binHz;
        if (hz >= 100 && hz <= 8000 && (best == 0 || spectrum.power[bin] > spectrum.power[best])) best = bin;
    }
    return keyOf(double(best) * spectrum.binHz);
}

double mainPitch(int32_t cue) {
    const std::vector<double> s = loadMono(kCueTable[cue].file);
    EXPECT_GT(s.size(), 441u) << kCueTable[cue].file;
    return s.size() > 441 ? mainPitch(s) : 0;
}

// Short decaying tones rich in harmonics, as the effects are made: the reading
// is the note's own pitch, not one of its overtones, however short the note.
TEST(EffectVoices, MainPitchIsTheFundamental) {
    struct Case {
        double key, seconds;
        std::vector<double> harmonics;
    };
    const Case cases[] = {{88, 0.07, {1, 0, 0.33, 0, 0.2}}, {79, 0.05, {1, 0.6, 0.4}}, {62.5, 0.3, {1, 0.9}}};
    for (const Case& c : cases) {
        std::vector<double> s(size_t(c.seconds * 44100));
        const double hz = 440 * std::pow(2, (c.key - 69) / 12);
        for (size_t i = 0; i < s.size(); ++i)
            for (size_t h = 0; h < c.harmonics.size(); ++h)
                s[i] += c.harmonics[h] * std::exp(-30.0 * double(i) / 44100) *
                        std::sin(2 * kSpectrumPi * hz * double(h + 1) * double(i) / 44100);
        EXPECT_NEAR(mainPitch(s), c.key, 0.1);
    }
}

// Pairs a player must tell apart by ear, each by how far their main pitches stand.
struct ToldApart {
    int32_t first, second;
    double semitones;
};

const ToldApart kToldApart[] = {
    {SoundCue::CursorMove, SoundCue::PickupTaken, 4.0},  // the menu cursor and the paint pickup
};

TEST(EffectVoices, PairsToldApartStandApartInPitch) {
    for (const ToldApart& pair : kToldApart) {
        const double first = mainPitch(pair.first), second = mainPitch(pair.second);
        std::printf("main pitch: %s %.1f Hz (key %.2f), %s %.1f Hz (key %.2f)\n", kCueTable[pair.first].file,
                    440 * std::pow(2, (first - 69) / 12), first, kCueTable[pair.second].file,
                    440 * std::pow(2, (second - 69) / 12), second);
        EXPECT_GE(std::abs(first - second), pair.semitones)
            << kCueTable[pair.first].file << " and " << kCueTable[pair.second].file << " sound alike";
    }
}

}  // namespace
