// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Every effect is told apart from every other by ear: read from the built files, each pair
// differs in main pitch by 4 semitones or more, or in brightness (spectral centroid) by a
// factor of 1.5 or more. A near-copy of an effect, planted beside the real ones, fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "sound/cue_table.h"
#include "sound/effect_balance.h"
#include "tests/sound/effect_spectrum.h"

namespace {

struct Voice {
    std::string name;
    double key = 0;       // the pitch with the most power, 100 Hz to 8 kHz
    double centroid = 0;  // the power-weighted mean frequency, 50 Hz to 16 kHz, in Hz
};

Voice voiceOf(const std::string& name, const std::vector<double>& s) {
    const Spectrum spectrum = powerSpectrum(s, 0, s.size(), 1 << 17);
    size_t best = 0;
    double weighted = 0, total = 0;
    for (size_t bin = 1; bin < spectrum.power.size(); ++bin) {
        const double hz = double(bin) * spectrum.binHz, p = spectrum.power[bin];
        if (hz >= 100 && hz <= 8000 && (best == 0 || p > spectrum.power[best])) best = bin;
        if (hz >= 50 && hz <= 16000) weighted += hz * p, total += p;
    }
    return {name, keyOf(double(best) * spectrum.binHz), total > 0 ? weighted / total : 0};
}

struct Apart {
    double semitones, brightness;
    bool enough() const { return semitones >= 4.0 || brightness >= 1.5; }
};

Apart apart(const Voice& a, const Voice& b) {
    return {std::abs(a.key - b.key),
            std::max(a.centroid, b.centroid) / std::max(1.0, std::min(a.centroid, b.centroid))};
}

// Every pair of voices that is too alike, as "A ~ B" lines.
std::vector<std::string> alikePairs(const std::vector<Voice>& voices) {
    std::vector<std::string> alike;
    for (size_t i = 0; i < voices.size(); ++i)
        for (size_t j = i + 1; j < voices.size(); ++j) {
            const Apart d = apart(voices[i], voices[j]);
            if (!d.enough())
                alike.push_back(voices[i].name + " ~ " + voices[j].name + " (" + std::to_string(d.semitones) +
                                " semitones, centroids x" + std::to_string(d.brightness) + ")");
        }
    return alike;
}

std::vector<double> effectSamples(int32_t cue) {
    const std::vector<double> s = loadMono(kCueTable[cue].file);
    EXPECT_GT(s.size(), 441u) << kCueTable[cue].file;
    return s;
}

struct Named {
    int32_t cue;
    const char* name;
};
const Named kEffects[] = {{SoundCue::CursorMove, "cursor"},
                          {SoundCue::GameStart, "game start"},
                          {SoundCue::PickupAppears, "pickup appears"},
                          {SoundCue::CreatureKnockedOut, "creature out"},
                          {SoundCue::PlayerKnockedOut, "player out"},
                          {SoundCue::TimeUp, "time up"},
                          {SoundCue::PickupTaken, "can taken"},
                          {SoundCue::GameOver, "game over"},
                          {SoundCue::PauseToggle, "pause"},
                          {SoundCue::StageClear, "stage clear"}};

std::vector<Voice> effectVoices() {
    std::vector<Voice> voices;
    for (const Named& e : kEffects) voices.push_back(voiceOf(e.name, effectSamples(e.cue)));
    return voices;
}

TEST(EffectsApart, EveryEffectDiffersFromEveryOtherInPitchOrBrightness) {
    static_assert(std::size(kEffects) == std::size(kEffectBalance), "every effect is heard");
    const std::vector<Voice> voices = effectVoices();
    for (const Voice& v : voices)
        std::printf("%-15s main pitch key %6.2f (%7.1f Hz), centroid %7.1f Hz\n", v.name.c_str(), v.key,
                    440 * std::pow(2, (v.key - 69) / 12), v.centroid);
    for (const std::string& pair : alikePairs(voices)) ADD_FAILURE() << "too alike: " << pair;
}

// The check hears a copy played a semitone higher and a little louder as the same sound.
TEST(EffectsApart, APlantedNearCopyIsCaught) {
    std::vector<Voice> voices = effectVoices();
    const size_t copied = 3;  // the creature knocked out
    std::vector<double> s = effectSamples(kEffects[copied].cue);
    std::vector<double> nearCopy;
    const double step = std::pow(2.0, 1.0 / 12);
    for (double t = 0; t + 1 < double(s.size()); t += step) {
        const size_t i = size_t(t);
        const double f = t - double(i);
        nearCopy.push_back(1.2 * (s[i] * (1 - f) + s[i + 1] * f));
    }
    voices.push_back(voiceOf("planted copy", nearCopy));
    const std::vector<std::string> alike = alikePairs(voices);
    const std::string caught = std::string(kEffects[copied].name) + " ~ planted copy";
    EXPECT_TRUE(std::any_of(alike.begin(), alike.end(), [&](const std::string& a) { return a.rfind(caught, 0) == 0; }))
        << "the copy passes for a sound of its own";
    for (const std::string& a : alike) EXPECT_NE(a.find("planted copy"), std::string::npos) << a;
}

}  // namespace
