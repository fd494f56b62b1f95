// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The sound font loads on a thread of its own while the game already runs: effects play at once,
// music asked for meanwhile starts from its start when the font is there, a font that fails to
// load says so, and a load under way can be cancelled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/game_state.h"
#include "core/platform.h"
#include "sound/sound_engine.h"
#include "sound/sound_system.h"
#include "tests/sound/engine_support.h"
#include "tests/support/scratch_dir.h"

namespace {

const std::string kRunDir = PIMBLE_RUN_DIR;

std::vector<float> renderDry(SoundEngine* engine, int64_t frames) {
    std::vector<float> out(size_t(frames) * 2);
    for (int64_t done = 0; done < frames; done += 1024)
        engineMix(engine, out.data() + done * 2, int(std::min<int64_t>(1024, frames - done)));
    return out;
}

// The first `bytes` bytes of the installed font: it starts like a sound font, and cannot load.
std::string writeCutFont(const ScratchDir& scratch, size_t bytes) {
    std::ifstream in(findSoundFont(), std::ios::binary);
    std::vector<char> head(bytes);
    in.read(head.data(), std::streamsize(bytes));
    const std::string path = scratch.file("cut.sf2");
    std::ofstream(path, std::ios::binary).write(head.data(), in.gcount());
    return path;
}

// Deterministic, on one thread: the loaded synth is handed back to the load record as if the font
// were still loading, then released at a known frame.
TEST(SoundEngine, MusicPlayedWhileTheFontLoadsStartsFromItsStartWhenTheFontIsThere) {
    const int64_t readyAt = 30000, total = readyAt + 3 * kOutputRate;
    for (const bool stoppedMeanwhile : {false, true}) {
        EnginePtr engine = makeEngine();
        ASSERT_TRUE(engine);
        ASSERT_NE(engine->fontLoad, nullptr);
        engine->fontLoad->state.store(FontLoadState::Loading);
        engine->synth = nullptr;

        ASSERT_TRUE(engineHandleCue(engine.get(), SoundCue::StageMusic1));
        ASSERT_TRUE(engineHandleCue(engine.get(), SoundCue::TitleMusic));  // music replaces music
        ASSERT_TRUE(engineHandleCue(engine.get(), SoundCue::CursorMove));
        EXPECT_EQ(enginePlayingMusic(engine.get()), SoundCue::TitleMusic);
        if (stoppedMeanwhile) engineStopMusic(engine.get(), SoundCue::TitleMusic);
        std::vector<float> out = renderDry(engine.get(), readyAt);
        EXPECT_EQ(engineFontState(engine.get()), FontLoadState::Loading);
        engine->fontLoad->state.store(FontLoadState::Ready);
        const std::vector<float> rest = renderDry(engine.get(), total - readyAt);
        out.insert(out.end(), rest.begin(), rest.end());
        EXPECT_EQ(engine->fontTakenAt, readyAt);

        // What it must be: the effect from the first frame, and the title from its start point
        // from the moment the font was there (unless it was stopped before).
        std::vector<float> expected(out.size(), 0.0f);
        if (!stoppedMeanwhile) {
            EnginePtr reference = makeEngine();
            ASSERT_TRUE(engineHandleCue(reference.get(), SoundCue::TitleMusic));
            const std::vector<float> title = renderDry(reference.get(), total - readyAt);
            std::copy(title.begin(), title.end(), expected.begin() + readyAt * 2);
        }
        const std::vector<float>& effect = *engine->effects[SoundCue::CursorMove];
        for (size_t i = 0; i < effect.size() && i < expected.size(); ++i) expected[i] += effect[i];
        size_t wrong = 0;
        for (size_t i = 0; i < out.size(); ++i) wrong += out[i] != expected[i];
        EXPECT_EQ(wrong, 0u) << (stoppedMeanwhile ? "stopped while the font loaded" : "played through");
        EXPECT_EQ(enginePlayingMusic(engine.get()), stoppedMeanwhile ? -1 : int32_t(SoundCue::TitleMusic));
    }
}

TEST(SoundFontLoad, EndsReadyOrFailedWithItsReason) {
    const std::string real = findSoundFont();
    ASSERT_FALSE(real.empty()) << "the timgm6mb-soundfont package is needed";
    ScratchDir scratch("pimble-font-load");
    struct Case {
        const char* what;
        std::string path;
        bool cancelled;
        FontLoadState expected;
        std::string errorHas;
    };
    const std::vector<Case> cases = {
        {"the installed font", real, false, FontLoadState::Ready, ""},
        {"a font cut short", writeCutFont(scratch, 65536), false, FontLoadState::Failed, "cut.sf2"},
        {"a font gone since it was chosen", scratch.file("gone.sf2"), false, FontLoadState::Failed, "gone.sf2"},
        // FluidSynth tries its own loader when ours fails: it must not load the font after all.
        {"a load cancelled before it began", real, true, FontLoadState::Failed, "cancelled"},
    };
    for (const Case& c : cases) {
        fluid_settings_t* settings = new_fluid_settings();
        fluid_synth_t* synth = new_fluid_synth(settings);
        SoundFontLoad load;
        load.path = c.path;
        load.cancelled = c.cancelled;
        ASSERT_TRUE(startSoundFontLoad(&load, synth, settings)) << c.what;
        EXPECT_EQ(waitForSoundFontLoad(&load), c.expected) << c.what;
        EXPECT_EQ(fluid_synth_sfcount(synth), c.expected == FontLoadState::Ready ? 1 : 0) << c.what;
        if (!c.errorHas.empty()) {
            EXPECT_NE(load.error.find(c.errorHas), std::string::npos) << c.what << ": " << load.error;
        }
        endSoundFontLoad(&load);
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
}

// The music heard first starts sooner: only its presets are read before the load's afterLoad
// runs, and the others when it asks for them. A load cancelled in between shows which: the
// rest can then no longer be read, and the load fails; read all at once, nothing is left.
TEST(SoundFontLoad, ReadsTheFirstPresetsBeforeTheRest) {
    const std::string real = findSoundFont();
    ASSERT_FALSE(real.empty()) << "the timgm6mb-soundfont package is needed";
    struct Seen {
        bool restRead = false;
    };
    for (const bool firstOnly : {true, false}) {
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_synth_t* synth = new_fluid_synth(settings);
        SoundFontLoad load;
        Seen seen;
        load.path = real;
        load.presets = {{0, 48}, {0, 11}, {128, 0}};
        if (firstOnly) load.firstPresets = {{0, 48}};
        load.hookArgument = &seen;
        load.afterLoad = [](SoundFontLoad* running, void* argument) {
            running->cancelled = true;
            static_cast<Seen*>(argument)->restRead = pinRemainingPresets(running);
            return static_cast<Seen*>(argument)->restRead;
        };
        ASSERT_TRUE(startSoundFontLoad(&load, synth, settings));
        const FontLoadState state = waitForSoundFontLoad(&load);
        EXPECT_EQ(seen.restRead, !firstOnly) << (firstOnly ? "first presets only" : "all presets");
        EXPECT_EQ(state, firstOnly ? FontLoadState::Failed : FontLoadState::Ready);
        if (firstOnly) EXPECT_NE(load.error.find("cancelled"), std::string::npos) << load.error;
        endSoundFontLoad(&load);
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
}

// No font named, an empty name or a file that is no sound font: no engine, and the reason given.
TEST(SoundEngine, NoUsableFontNamedIsNoEngine) {
    const std::string music = kRunDir + "/" + kCueTable[SoundCue::TitleMusic].file;
    for (const char* path : {static_cast<const char*>(nullptr), "", music.c_str()}) {
        std::string error;
        EXPECT_EQ(createSoundEngine(path, PIMBLE_RUN_DIR, &error), nullptr) << (path ? path : "no name");
        EXPECT_EQ(error, "no usable sound font") << (path ? path : "no name");
    }
}

// Only the music's samples are read from the font, all while it loads: every program a piece
// changes to sounds afterwards, also after other programs were selected on its channel in between
// (a preset left loses its samples unless they were kept), and nothing is read from the font later,
// on the audio thread.
TEST(SoundEngine, EveryProgramTheMusicChangesToSoundsOnceTheFontIsLoaded) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(engine);
    ASSERT_NE(engine->synth, nullptr);
    fluid_synth_t* synth = engine->synth;
    constexpr int kFrames = kOutputRate / 10;
    std::vector<float> left(kFrames), right(kFrames);
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t cue = 0; cue < kMusicCueCount; ++cue)
            for (const SequencedEvent& e : engine->pieces[cue]->events) {
                if (e.type == MidiEventType::Controller && e.data1 == 0) fluid_synth_cc(synth, e.channel, 0, e.value);
                if (e.type != MidiEventType::ProgramChange) continue;
                fluid_synth_program_change(synth, e.channel, e.data1);
                fluid_synth_noteon(synth, e.channel, e.channel == 9 ? 38 : 60, 100);
                fluid_synth_write_float(synth, kFrames, left.data(), 0, 1, right.data(), 0, 1);
                fluid_synth_all_sounds_off(synth, -1);
                float peak = 0;
                for (float v : left) peak = std::max(peak, std::fabs(v));
                EXPECT_GT(peak, 0.001f) << "cue " << cue << ", channel " << int(e.channel) << ", program "
                                        << int(e.data1) << ", pass " << pass;
            }
}

// A selected preset costs the reading of its samples: the font goes in with no channel selecting
// anything, and each piece gives a preset only to the channels it plays notes on (a big font's
// piano on the fifteen others was seconds of reading for nothing).
TEST(SoundEngine, OnlyTheChannelsAPiecePlaysOnHoldAPreset) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(engine);
    fluid_synth_t* synth = engine->synth;
    ASSERT_NE(synth, nullptr);
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(fluid_synth_get_channel_preset(synth, ch), nullptr) << "channel " << ch << " as the font went in";
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        const MusicPiece& piece = *engine->pieces[cue];
        bool played[16] = {};
        for (const SequencedEvent& e : piece.events)
            if (e.type == MidiEventType::NoteOn) played[e.channel] = true;
        sequencerStart(engine->sequencer, synth, piece, cue, 0);
        for (int ch = 0; ch < 16; ++ch)
            EXPECT_EQ(fluid_synth_get_channel_preset(synth, ch) != nullptr, played[ch])
                << "cue " << cue << ", channel " << ch;
    }
    sequencerStop(engine->sequencer, synth);
}

// The real threads: the font loads beside SDL's audio thread, which takes it when it is there.
TEST(SoundSystem, TheFontLoadsBesideTheAudioThreadAndAFailureIsReported) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScratchDir scratch("pimble-font-load");
    auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) SDL_Delay(10);
        return done();
    };
    auto tookTheFont = [] {
        SDL_LockAudioDevice(game.sound->device);
        const bool took = game.sound->synth != nullptr;
        SDL_UnlockAudioDevice(game.sound->device);
        return took;
    };

    ASSERT_EQ(initSoundFrom(findSoundFont().c_str(), kRunDir.c_str()), 0);
    playCue(SoundCue::TitleMusic);
    playCue(SoundCue::CursorMove);
    EXPECT_TRUE(waitFor(tookTheFont)) << "the audio thread never took the font";
    SDL_LockAudioDevice(game.sound->device);
    EXPECT_EQ(enginePlayingMusic(game.sound), SoundCue::TitleMusic);
    SDL_UnlockAudioDevice(game.sound->device);
    EXPECT_EQ(soundFontFailure(), "");
    releaseSound();

    // A font that starts like one but cannot load: start-up goes on, then the failure shows.
    const std::string cut = writeCutFont(scratch, 65536);
    ASSERT_EQ(initSoundFrom(cut.c_str(), kRunDir.c_str()), 0);
    playCue(SoundCue::TitleMusic);
    EXPECT_TRUE(waitFor([] { return !soundFontFailure().empty(); }));
    EXPECT_NE(soundFontFailure().find(cut), std::string::npos) << soundFontFailure();
    EXPECT_FALSE(tookTheFont());
    releaseSound();
    EXPECT_EQ(soundFontFailure(), "");

    // Released while a load may still be under way: no wait for the whole font, nothing left.
    ASSERT_EQ(initSoundFrom(findSoundFont().c_str(), kRunDir.c_str()), 0);
    playCue(SoundCue::TitleMusic);
    releaseSound();
    EXPECT_EQ(game.sound, nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
