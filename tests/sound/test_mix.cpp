// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game's mix as the engine renders it: each effect sits clearly but not
// startlingly over the music it can sound over, no sum of sounds reaches full
// scale, and the music alone passes the master limiter untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sound/effect_balance.h"
#include "sound/loudness.h"
#include "sound/peak_limiter.h"
#include "sound/sound_engine.h"
#include "tests/sound/engine_support.h"

namespace {

const std::string kRunDir = PIMBLE_RUN_DIR;
const float kMinus03Dbfs = 0.96605088f;

// Frames of one hearing of a piece: a stage piece's intro and one pass of its
// loop, the title from its start point to its end.
int64_t passFrames(const MusicPiece& piece) {
    double end = piece.loops ? piece.loopEndSample : std::max(piece.events.back().sample, piece.endSample);
    return int64_t(end - piece.startSample);
}

// The music from its cue on, `frames` frames, either as heard (limited) or as
// the limiter receives it (dry).
std::vector<float> render(SoundEngine* engine, int64_t frames, bool dry) {
    std::vector<float> out(size_t(frames) * 2);
    for (int64_t at = 0; at < frames; at += 1024) {
        int count = int(std::min<int64_t>(1024, frames - at));
        if (dry) engineMix(engine, out.data() + at * 2, count);
        else engineRender(engine, out.data() + at * 2, count);
    }
    return out;
}

std::vector<float> renderMusicDry(int32_t cue) {
    EnginePtr engine = makeEngine();
    if (!engine) return {};
    engineHandleCue(engine.get(), cue);
    return render(engine.get(), passFrames(*engine->pieces[cue]), true);
}

double lufsOf(const std::vector<float>& stereo) {
    return integratedLoudness(stereo.data(), stereo.size() / 2, 2, kOutputRate);
}

float peakOf(const float* s, size_t samples) {
    float peak = 0;
    for (size_t i = 0; i < samples; ++i) peak = std::fmax(peak, std::fabs(s[i]));
    return peak;
}

TEST(Mix, EveryEffectSitsOverTheMusicItMeets) {
    double music[kMusicCueCount];
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) music[cue] = lufsOf(renderMusicDry(cue));
    std::printf("music LUFS: %.1f %.1f %.1f %.1f\n", music[0], music[1], music[2], music[3]);
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(engine);
    for (const EffectBalance& balance : kEffectBalance) {
        const double effect = lufsOf(*engine->effects[balance.cue]);
        std::printf("%s %.1f LUFS, LU over the music:", kCueTable[balance.cue].file, effect);
        for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
            if (!(cue == 0 ? balance.overTitle : balance.overStages)) continue;
            SCOPED_TRACE(std::string(kCueTable[balance.cue].file) + " over " + kCueTable[cue].file);
            std::printf(" %.1f", effect - music[cue]);
            EXPECT_GE(effect - music[cue], balance.minLu) << "drowned by the music";
            EXPECT_LE(effect - music[cue], balance.maxLu) << "startling over the music";
        }
        std::printf("\n");
    }
}

// Each piece as the engine mixes it, through the master limiter (which the
// engine's render path applies, see below): nothing changes but the delay.
TEST(Mix, MusicAlonePassesTheLimiterBitForBit) {
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        SCOPED_TRACE(kCueTable[cue].file);
        std::vector<float> dry = renderMusicDry(cue);
        ASSERT_FALSE(dry.empty());
        ASSERT_LT(peakOf(dry.data(), dry.size()), kLimiterCeiling) << "the music itself leaves no headroom";
        std::vector<float> heard = dry;
        heard.resize(dry.size() + size_t(kLimiterLookAhead) * 2, 0.0f);
        PeakLimiter limiter;
        limitPeaks(limiter, heard.data(), int(heard.size() / 2));
        for (size_t i = 0; i < size_t(kLimiterLookAhead) * 2; ++i) ASSERT_EQ(heard[i], 0.0f);
        for (size_t i = 0; i < dry.size(); ++i)
            ASSERT_EQ(heard[i + size_t(kLimiterLookAhead) * 2], dry[i]) << "frame " << i / 2;
    }
}

// One mix to try: the music from a frame (or none) and effects started at frames.
struct Scenario {
    int kind;  // one of kKinds
    std::string name;
    int64_t musicFrom = -1;
    std::vector<std::pair<int32_t, int64_t>> effects;  // cue, start frame
};

const char* const kKinds[3] = {"one effect over the music", "two effects alone", "two effects over the music"};

size_t peakFrame(const std::vector<float>& stereo) {
    size_t best = 0;
    for (size_t i = 0; i < stereo.size(); ++i)
        if (std::fabs(stereo[i]) > std::fabs(stereo[best])) best = i;
    return best / 2;
}

// Every effect at many start points over the stage piece with the highest
// peaks, aligned with its loudest moments too, and every pair of effects with
// their peaks together, alone and over the music's loudest moment. Each sum goes
// through a fresh limiter (gain 1, the worst case) exactly as the engine mixes
// it; then the worst of them is played through the engine itself.
TEST(Mix, NoSumOfSoundsReachesFullScale) {
    std::vector<float> music;
    int32_t loudest = -1;
    float musicPeak = 0;
    for (int32_t cue = 1; cue < kMusicCueCount; ++cue) {
        std::vector<float> dry = renderMusicDry(cue);
        float peak = peakOf(dry.data(), dry.size());
        if (peak > musicPeak) musicPeak = peak, loudest = cue, music = std::move(dry);
    }
    ASSERT_GT(loudest, 0);
    const int64_t musicFrames = int64_t(music.size() / 2);
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(engine);
    const std::vector<float>* effects[SoundCue::Count] = {};
    int64_t length[SoundCue::Count] = {}, peakAt[SoundCue::Count] = {};
    for (int32_t cue = kMusicCueCount; cue < SoundCue::Count; ++cue) {
        effects[cue] = engine->effects[cue];
        length[cue] = int64_t(effects[cue]->size() / 2);
        peakAt[cue] = int64_t(peakFrame(*effects[cue]));
    }
    // The music's eight loudest moments, each from its own half second.
    const int64_t window = kOutputRate / 2;
    std::vector<std::pair<float, int64_t>> moments;
    for (int64_t w = 0; w + window <= musicFrames; w += window) {
        std::vector<float> part(music.begin() + w * 2, music.begin() + (w + window) * 2);
        moments.push_back({peakOf(part.data(), part.size()), w + int64_t(peakFrame(part))});
    }
    std::sort(moments.rbegin(), moments.rend());
    moments.resize(8);

    std::vector<Scenario> scenarios;
    for (int32_t cue = kMusicCueCount; cue < SoundCue::Count; ++cue) {
        const std::string name = kCueTable[cue].file;
        const int64_t span = musicFrames - length[cue] - kLimiterLookAhead;
        for (int k = 0; k < 24; ++k) scenarios.push_back({0, name + " on the grid", span * k / 23, {{cue, 0}}});
        for (const auto& moment : moments) {
            int64_t from = std::clamp<int64_t>(moment.second - peakAt[cue], 0, span);
            scenarios.push_back({0, name + " on a loud moment", from, {{cue, 0}}});
        }
    }
    for (int32_t a = kMusicCueCount; a < SoundCue::Count; ++a)
        for (int32_t b = a; b < SoundCue::Count; ++b) {
            const std::string name = std::string(kCueTable[a].file) + " with " + kCueTable[b].file;
            const int64_t first = std::max(peakAt[a], peakAt[b]);
            const std::vector<std::pair<int32_t, int64_t>> aligned = {{a, first - peakAt[a]}, {b, first - peakAt[b]}};
            scenarios.push_back({1, name + ", started together", -1, {{a, 0}, {b, 0}}});
            scenarios.push_back({1, name + ", peaks together", -1, aligned});
            const int64_t from = std::clamp<int64_t>(moments[0].second - first, 0, musicFrames - 3 * kOutputRate);
            scenarios.push_back({2, name + ", peaks together on the loudest moment", from, aligned});
        }

    struct Worst {
        float dry = 0, heard = 0;
        int overFullScale = 0, count = 0;
        const Scenario* scenario = nullptr;
    } worst[3];
    for (const Scenario& scenario : scenarios) {
        int64_t frames = 0;
        for (const auto& effect : scenario.effects) frames = std::max(frames, effect.second + length[effect.first]);
        std::vector<float> mix(size_t(frames + kLimiterLookAhead) * 2, 0.0f);
        if (scenario.musicFrom >= 0) {
            ASSERT_LE(scenario.musicFrom + frames, musicFrames) << scenario.name;
            std::copy(music.begin() + scenario.musicFrom * 2, music.begin() + (scenario.musicFrom + frames) * 2,
                      mix.begin());
        }
        for (const auto& effect : scenario.effects) {
            const std::vector<float>& samples = *effects[effect.first];
            for (size_t i = 0; i < samples.size(); ++i) mix[size_t(effect.second) * 2 + i] += samples[i];
        }
        const float dry = peakOf(mix.data(), mix.size());
        PeakLimiter limiter;
        limitPeaks(limiter, mix.data(), int(mix.size() / 2));
        const float heard = peakOf(mix.data(), mix.size());
        ASSERT_LT(heard, 1.0f) << scenario.name;
        ASSERT_LE(heard, kMinus03Dbfs) << scenario.name;
        Worst& w = worst[scenario.kind];
        ++w.count;
        if (dry >= 1.0f) ++w.overFullScale;
        if (dry > w.dry) w.dry = dry, w.scenario = &scenario;
        w.heard = std::max(w.heard, heard);
    }
    std::printf("%zu sums over %s (peak %.1f dBFS):\n", scenarios.size(), kCueTable[loudest].file,
                20 * std::log10(musicPeak));
    float worstDry = 0;
    for (int kind = 0; kind < 3; ++kind) {
        std::printf("  %s: %d of %d at or over full scale before the limiter; worst %s, %.2f dBFS before, %.2f after\n",
                    kKinds[kind], worst[kind].overFullScale, worst[kind].count, worst[kind].scenario->name.c_str(),
                    20 * std::log10(worst[kind].dry), 20 * std::log10(worst[kind].heard));
        worstDry = std::max(worstDry, worst[kind].dry);
    }
    EXPECT_GT(worstDry, 1.0f) << "no sum reaches full scale any more: the sweep proves nothing";
    const Scenario* worstSingle = worst[0].scenario;

    // The engine itself: the music cue, then the worst effect at its frame, out
    // of the device's render path exactly as the limiter made it above.
    EnginePtr game = makeEngine();
    ASSERT_TRUE(game);
    engineHandleCue(game.get(), loudest);
    const int64_t at = worstSingle->musicFrom;
    const int32_t cue = worstSingle->effects[0].first;
    std::vector<float> heard = render(game.get(), at, false);
    engineHandleCue(game.get(), cue);
    std::vector<float> rest = render(game.get(), length[cue] + kLimiterLookAhead, false);
    heard.insert(heard.end(), rest.begin(), rest.end());
    std::vector<float> expected(music.begin(), music.begin() + (at + length[cue] + kLimiterLookAhead) * 2);
    ASSERT_EQ(expected.size(), heard.size());
    for (size_t i = 0; i < effects[cue]->size(); ++i) expected[size_t(at) * 2 + i] += (*effects[cue])[i];
    PeakLimiter limiter;
    limitPeaks(limiter, expected.data(), int(expected.size() / 2));
    EXPECT_LE(peakOf(heard.data(), heard.size()), kMinus03Dbfs);
    size_t first = 0;
    while (first < heard.size() && heard[first] == expected[first]) ++first;
    EXPECT_EQ(first, heard.size()) << "the engine's output differs from its limited mix at frame " << first / 2;
}

}  // namespace
