// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The music asked for while the sound font loads: which piece waits, what a stop or a stop of
// another piece does to it, and what the game is told meanwhile; and what the sound system's
// start says when asked twice or given no font.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "sound/sound_engine.h"
#include "sound/sound_system.h"
#include "tests/sound/engine_support.h"

namespace {

float loudest(SoundEngine* engine, int64_t frames) {
    std::vector<float> out(size_t(frames) * 2);
    for (int64_t done = 0; done < frames; done += 1024)
        engineMix(engine, out.data() + done * 2, int(std::min<int64_t>(1024, frames - done)));
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Deterministic, as in the font loading tests: the loaded synth is handed back to the load
// record as if the font were still loading, then released.
TEST(SoundEngine, TheMusicWaitingForTheFontIsTheLastOneAskedForAndNotStopped) {
    struct Case {
        const char* what;
        std::vector<int32_t> cues;  // played, or stopped when negative (-1 - cue), or StopAll (-100)
        int32_t waiting;
    };
    constexpr int32_t kStopAll = -100;
    auto stop = [](int32_t cue) { return -1 - cue; };
    const Case cases[] = {
        {"nothing asked", {}, -1},
        {"the title", {SoundCue::TitleMusic}, SoundCue::TitleMusic},
        {"a stage, then the title", {SoundCue::StageMusic1, SoundCue::TitleMusic}, SoundCue::TitleMusic},
        {"another piece stopped", {SoundCue::TitleMusic, stop(SoundCue::StageMusic1)}, SoundCue::TitleMusic},
        {"the piece stopped", {SoundCue::StageMusic2, stop(SoundCue::StageMusic2)}, -1},
        {"everything stopped", {SoundCue::StageMusic3, kStopAll}, -1},
        {"an effect only", {SoundCue::CursorMove}, -1},
    };
    {
        std::string error;
        EnginePtr loading(
            createSoundEngine(findSoundFont().c_str(), PIMBLE_RUN_DIR, &error, FontLoading::InBackground));
        ASSERT_TRUE(loading) << error;
        EXPECT_EQ(enginePlayingMusic(loading.get()), -1) << "nothing asked, the font not taken yet";
    }
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engineStopAll(engine.get());
        engine->fontLoad->state.store(FontLoadState::Loading);
        engine->synth = nullptr;
        for (int32_t cue : c.cues) {
            if (cue == kStopAll) engineStopAll(engine.get());
            else if (cue < 0) engineStopMusic(engine.get(), -1 - cue);
            else EXPECT_TRUE(engineHandleCue(engine.get(), cue));
        }
        EXPECT_EQ(enginePlayingMusic(engine.get()), c.waiting) << "while the font loads";
        engine->fontLoad->state.store(FontLoadState::Ready);
        loudest(engine.get(), 1024);
        EXPECT_EQ(enginePlayingMusic(engine.get()), c.waiting) << "once the font is there";
        if (c.waiting >= 0) {
            EXPECT_GT(loudest(engine.get(), 3 * kOutputRate), 1e-3f) << "the music is heard";
        }
    }
}

TEST(SoundSystem, AStartedSoundStartsOnceAndNoFontIsNoSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(initSoundFrom(nullptr, PIMBLE_RUN_DIR), -1);
    EXPECT_EQ(initSoundFrom("", PIMBLE_RUN_DIR), -1);
    EXPECT_EQ(game.sound, nullptr);
    ASSERT_EQ(initSoundFrom(findSoundFont().c_str(), PIMBLE_RUN_DIR), 0);
    SoundEngine* first = game.sound;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(initSoundFrom(findSoundFont().c_str(), PIMBLE_RUN_DIR), 0) << "already started is no failure";
    EXPECT_EQ(game.sound, first) << "and starts nothing new";
    releaseSound();
    EXPECT_EQ(game.sound, nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
