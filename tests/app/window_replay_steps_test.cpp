// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The window's replay one step a call: a step never waits for the recording's clock, and the
// player's end (a closed window, an end signal) ends the playback within a step or two.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "app/end_signals.h"
#include "app/window_replay.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "game/initial_state.h"
#include "game/recording.h"
#include "game/state_snapshot.h"
#include "rules/random.h"

namespace {

constexpr uint32_t kFramePass = PassBits::Active | PassBits::KeyboardRead;
constexpr uint32_t kTenMinutes = 600000;

class WindowReplaySteps : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        game = GameState{};
        resetPlatform();
        seedRandom(1);
        initGameState();
        recording.recordedBy = "a test";
        recording.startState = encodeStartState(game);
        // A moment of play, then ten minutes in which the player did nothing, then one more pass.
        recording.passes = {{kFramePass, 10}, {kFramePass, kTenMinutes}, {kFramePass, 10}};
    }
    void TearDown() override {
        resetPlatform();
        SDL_Quit();
    }

    // Steps until the playback ends or `most` steps have run; the steps taken.
    static int stepUntilEnded(int most) {
        int steps = 0;
        while (steps < most && stepWindowReplay()) ++steps;
        return steps;
    }

    Recording recording;
};

TEST_F(WindowReplaySteps, ALongRecordedPauseIsWaitedOutOneShortStepAtATime) {
    beginWindowReplay(recording, "pause.pimrec", 1);
    // Were a step to wait for the next pass, this would take ten minutes (and the test time out).
    EXPECT_EQ(stepUntilEnded(30), 30) << "the playback ended during the recorded pause";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_LT(stepUntilEnded(5), 5) << "closing the window did not end the playback";
    testing::internal::CaptureStderr();
    EXPECT_EQ(endWindowReplay(), ReplayStatus::Match) << "a playback the player ended counts as no mismatch";
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("stopped at pass 1 of 3"), std::string::npos) << told;
}

TEST_F(WindowReplaySteps, ARecordingWhosePassesAreDuePlaysToItsEnd) {
    recording.passes[1].intervalMs = 10;
    recording.finalDigest = 1;  // not the state's: the comparison must be made and fail
    beginWindowReplay(recording, "short.pimrec", 8);
    EXPECT_LT(stepUntilEnded(1000), 1000);
    testing::internal::CaptureStderr();
    EXPECT_EQ(endWindowReplay(), ReplayStatus::Mismatch);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("does not match"), std::string::npos) << told;
}

// Once an end signal is noted the pump answers Quit on every call, for ever: the playback must
// end on it, not wait for the messages to run out.
TEST_F(WindowReplaySteps, AnEndSignalEndsThePlaybackDuringARecordedPause) {
    EXPECT_EXIT(
        {
            catchEndSignals();
            beginWindowReplay(recording, "signalled.pimrec", 1);
            for (int i = 0; i < 10; ++i) stepWindowReplay();
            std::raise(SIGTERM);
            const int steps = stepUntilEnded(100);
            endWindowReplay();
            std::exit(steps < 100 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "stopped at pass 1 of 3");
}

}  // namespace
