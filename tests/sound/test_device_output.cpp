// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What leaves through the audio device. SDL's disk driver writes every buffer the device asks
// for to a file, so an effect played from the game's side must come out exactly as the engine
// renders it offline, buffer after buffer, on an output device.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/platform.h"
#include "sound/sound_engine.h"
#include "sound/sound_system.h"
#include "tests/sound/engine_support.h"

namespace {

std::vector<float> readSamples(const std::string& path) {
    std::vector<float> samples;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        float chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, sizeof(float), 4096, f)) > 0) samples.insert(samples.end(), chunk, chunk + got);
        std::fclose(f);
    }
    samples.resize(samples.size() / 2 * 2);  // whole frames only
    return samples;
}

// The first frame with any sound in it, or -1.
long firstSoundingFrame(const std::vector<float>& stereo) {
    for (size_t i = 0; i < stereo.size(); ++i)
        if (stereo[i] != 0.0f) return long(i / 2);
    return -1;
}

TEST(SoundSystem, AnEffectLeavesTheDeviceExactlyAsTheEngineRendersIt) {
    constexpr int kFrames = 16384;  // the cursor's tick and the silence after it
    EnginePtr offline = makeEngine();
    ASSERT_TRUE(offline);
    ASSERT_TRUE(engineHandleCue(offline.get(), SoundCue::CursorMove));
    std::vector<float> expected(size_t(kFrames) * 2);
    for (int done = 0; done < kFrames; done += 1024) engineRender(offline.get(), expected.data() + done * 2, 1024);
    const long expectedStart = firstSoundingFrame(expected);
    ASSERT_GE(expectedStart, 0);

    char dir[] = "/tmp/pimble-device-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_EQ(initSoundFrom(findSoundFont().c_str(), PIMBLE_RUN_DIR), 0);
    playCue(SoundCue::CursorMove);

    // The driver writes in real time: wait until the effect and the silence after it are out.
    std::vector<float> written;
    long start = -1;
    for (int waited = 0; waited < 30000; waited += 20) {
        written = readSamples(file);
        const long sounding = firstSoundingFrame(written);
        start = sounding - expectedStart;
        if (sounding >= 0 && long(written.size() / 2) >= start + kFrames) break;
        SDL_Delay(20);
    }
    releaseSound();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::remove(file.c_str());
    rmdir(dir);

    ASSERT_GE(start, 0) << "nothing sounded on the device";
    ASSERT_GE(long(written.size() / 2), start + kFrames) << "the device stopped writing";
    size_t differ = 0;
    while (differ < expected.size() && written[size_t(start) * 2 + differ] == expected[differ]) ++differ;
    EXPECT_EQ(differ, expected.size()) << "the device's sound differs from frame " << differ / 2
                                       << " after the effect's start";
}

// The device's clock held by hand: while the test holds the device, SDL's thread cannot run the
// callback, so the test runs it itself, a buffer at a time. A cue played between two callbacks
// must start in the very next one, right after the limiter's delay, as the engine renders it
// offline: one buffer more and an effect could be heard 69 ms after its cue.
TEST(SoundSystem, ACuePlayedBetweenTwoCallbacksStartsInTheNextOne) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(initSoundFrom(findSoundFont().c_str(), PIMBLE_RUN_DIR), 0);
    unsetenv("SDL_AUDIODRIVER");
    SoundEngine* engine = game.sound;
    const int frames = soundDeviceFrames();
    EXPECT_EQ(frames, kDeviceFrames) << "the device's buffer is not the one asked for";
    const int bytes = frames * int(2 * sizeof(float));
    std::vector<float> before(size_t(frames) * 2), next(size_t(frames) * 2);
    SDL_LockAudioDevice(engine->device);
    soundCallback(engine, reinterpret_cast<uint8_t*>(before.data()), bytes);
    playCue(SoundCue::CursorMove);
    soundCallback(engine, reinterpret_cast<uint8_t*>(next.data()), bytes);
    SDL_UnlockAudioDevice(engine->device);
    releaseSound();

    EnginePtr offline = makeEngine();
    ASSERT_TRUE(offline);
    ASSERT_TRUE(engineHandleCue(offline.get(), SoundCue::CursorMove));
    std::vector<float> expected(size_t(frames) * 2);
    engineRender(offline.get(), expected.data(), frames);
    ASSERT_GE(firstSoundingFrame(expected), long(kLimiterLookAhead)) << "the effect does not start in a buffer";
    EXPECT_EQ(firstSoundingFrame(before), -1) << "sound before the cue";
    EXPECT_EQ(firstSoundingFrame(next), firstSoundingFrame(expected)) << "the cue did not start in the next buffer";
    EXPECT_EQ(next, expected);
}

}  // namespace
