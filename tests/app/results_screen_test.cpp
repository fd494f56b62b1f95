// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The results card through the program's own passes and event pump, on SDL's dummy drivers: the
// confirm that leaves a game over opens it, the game stands still under it, and leaving it by
// its confirm or by Escape puts the game into records.txt with the initials it then shows.
#include "app/results_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/event_pump.h"
#include "app/game_recordings.h"
#include "app/game_window.h"
#include "app/help_screen.h"
#include "app/program_loop.h"
#include "app/record_watching.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "game/records.h"
#include "game/state_digest.h"
#include "render/graphics_device.h"
#include "rules/high_score.h"
#include "tests/app/offscreen_program.h"
#include "tests/app/pushed_keys.h"

namespace {

class ResultsScreenPasses : public OffscreenProgram {
  protected:
    ResultsScreenPasses() : OffscreenProgram("pimble-results") {}

    void SetUp() override {
        openDevices(true);
        if (HasFatalFailure()) return;
        // The dummy driver gives no window the keyboard focus, and SDL's key state never
        // follows pushed events: the game reads the taps the event pump noted.
        platform.readKeyboard = [](uint8_t keys[256]) {
            InputDevices* devices = game.inputDevices;
            std::copy(devices->pressedSincePoll, devices->pressedSincePoll + 256, keys);
            std::fill(devices->pressedSincePoll, devices->pressedSincePoll + 256, 0);
            keys[0] = 0;
            return true;
        };
        beginProgram(nullptr, "", 1);
    }
    // A game started from the title, its last life lost with 5 points (500 on the screen), and
    // the confirm that leaves its game over: the card opens once the game has faded out.
    void playToTheCard() {
        ASSERT_TRUE(stepUntil([] { return game.scene == Scene::Title && game.fadeState == FadeState::NoFade; }));
        tap(SDLK_RETURN);
        ASSERT_TRUE(stepUntil([] { return game.scene == Scene::Play && game.fadeState == FadeState::NoFade; }));
        game.score = 5;
        game.lives = 0;
        game.creatures[0].state = CreatureState::Absent;
        game.gameOverClock = 300;  // its message has stood long enough
        tap(SDLK_RETURN);
        ASSERT_TRUE(stepUntil([] { return resultsCardOpen(); })) << "no card after the game over";
        EXPECT_EQ(game.scene, Scene::Title) << "the card comes once the game has faded out";
    }
    std::string records() const {
        std::ifstream in("records.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ResultsScreenPasses, TheCardsConfirmKeepsTheInitialsChosenAndLeadsToTheTitle) {
    playToTheCard();
    const GameState atCard = game;
    tap(SDLK_UP);
    for (int i = 0; i < 50; ++i) step();
    EXPECT_TRUE(resultsCardOpen());
    EXPECT_EQ(game.fadeLevel, atCard.fadeLevel) << "the game stands still under the card";
    EXPECT_EQ(game.scene, atCard.scene);
    EXPECT_EQ(records(), "") << "the game goes in as the card is left";
    tap(SDLK_RETURN);
    EXPECT_FALSE(resultsCardOpen());
    for (int i = 0; i < 300; ++i) step();
    EXPECT_TRUE(running);
    EXPECT_EQ(game.scene, Scene::Title) << "the Return that left the card starts no game";
    EXPECT_NE(records().find("500 1 "), std::string::npos) << records();
    EXPECT_NE(records().find(" BAA\n"), std::string::npos) << records();
}

TEST_F(ResultsScreenPasses, EscapeOnTheCardKeepsTheDefaultInitialsAndEndsTheProgram) {
    playToTheCard();
    tap(SDLK_UP);
    EXPECT_TRUE(resultsCardOpen());
    tap(SDLK_ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return !running; })) << "Escape on the card ends the program";
    EXPECT_NE(records().find("500 1 "), std::string::npos) << records();
    EXPECT_NE(records().find(" AAA\n"), std::string::npos) << "the initials first shown: " << records();
}

// What watching must leave as it was: the records, the best and every recording, byte for byte.
std::string filesNow() {
    std::string all;
    for (const std::string& name : {std::string("records.txt"), std::string("high.dat")}) {
        std::ifstream in(name, std::ios::binary);
        all += name + ":" + std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kRecordingDirectory, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        all += entry.path().string() + ":" +
               std::to_string(std::string(std::istreambuf_iterator<char>(in), {}).size()) + "\n";
    }
    return all;
}

// A game kept in the records, watched from the F1 screen on the title: its recording plays
// through the window's replay, Return goes back to the page, and the title's game, the
// recorder and every file stay as they were. A recording gone or damaged plays nothing.
TEST_F(ResultsScreenPasses, ARecordWatchedFromTheTitlePlaysItsRecordingAndLeavesAllAsItWas) {
    playToTheCard();
    tap(SDLK_RETURN);
    ASSERT_TRUE(stepUntil([] { return game.scene == Scene::Title && game.fadeState == FadeState::NoFade; }));
    ASSERT_NE(records(), "");
    const std::string files = filesNow();
    tap(SDLK_F1);
    tap(SDLK_RIGHT);
    tap(SDLK_RETURN);  // the Records page, its best game chosen
    ASSERT_TRUE(helpScreenOpen());
    const uint64_t title = gameStateDigest();
    tap(SDLK_RETURN);
    ASSERT_TRUE(watchingRecord()) << "Return on a game of the page plays it";
    EXPECT_TRUE(stepUntil([] { return game.scene == Scene::Play; })) << "the recording's game is shown";
    tap(SDLK_RETURN);
    EXPECT_FALSE(watchingRecord()) << "Return goes back to the page";
    EXPECT_TRUE(helpScreenOpen());
    EXPECT_EQ(gameStateDigest(), title) << "the title's game is as it was";

    // Played to its end, four times as fast, where the replay compares the final state (this
    // game's score was set by hand, so the comparison's outcome is the windowed test's).
    testing::internal::CaptureStderr();
    tap(SDLK_RETURN);
    tap(kFastWatchKey);
    EXPECT_TRUE(stepUntil([] { return !watchingRecord(); })) << "the playback did not end by itself";
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("final state"), std::string::npos) << told;
    EXPECT_EQ(told.find("stopped at pass"), std::string::npos) << told;
    EXPECT_TRUE(helpScreenOpen());
    EXPECT_EQ(gameStateDigest(), title);
    EXPECT_EQ(filesNow(), files) << "watching changed a file";

    // A recording gone, then one damaged: the page says so and nothing plays.
    const std::string path = recordingPathOf(parseRecords(records()).at(0));
    ASSERT_EQ(std::rename(path.c_str(), "kept.pimrec"), 0);
    tap(SDLK_RETURN);
    EXPECT_FALSE(watchingRecord());
    EXPECT_NE(helpRecordNote().find("MISSING"), std::string::npos) << helpRecordNote();
    std::ofstream(path) << "PIMREC not quite";
    tap(SDLK_RETURN);
    EXPECT_FALSE(watchingRecord());
    EXPECT_NE(helpRecordNote().find("DAMAGED"), std::string::npos) << helpRecordNote();
    EXPECT_EQ(gameStateDigest(), title);

    // The recorder runs again: the next game is recorded.
    tap(SDLK_F1);
    ASSERT_FALSE(helpScreenOpen());
    const size_t before = filesNow().size();
    tap(SDLK_RETURN);
    ASSERT_TRUE(stepUntil([] { return game.scene == Scene::Play && game.fadeState == FadeState::NoFade; }));
    EXPECT_GT(filesNow().size(), before) << "no recording of the game after watching";
    // And high.dat takes a new best again.
    game.score = 7;
    step();  // the best shown follows the score
    game.lives = 0;
    game.creatures[0].state = CreatureState::Absent;
    game.gameOverClock = 300;
    tap(SDLK_RETURN);
    ASSERT_TRUE(stepUntil([] { return resultsCardOpen(); }));
    EXPECT_EQ(storedHighScore(), 7) << "the best after watching was not saved";
}

// Escape during the playback ends the program, as it does everywhere, with the title's game put
// back first: its exit status is the program's, not the replay's.
TEST_F(ResultsScreenPasses, EscapeWhileARecordPlaysEndsTheProgram) {
    playToTheCard();
    tap(SDLK_RETURN);
    ASSERT_TRUE(stepUntil([] { return game.scene == Scene::Title && game.fadeState == FadeState::NoFade; }));
    const int32_t best = game.highScore;
    tap(SDLK_F1);
    tap(SDLK_RIGHT);
    tap(SDLK_RETURN);
    tap(SDLK_RETURN);
    ASSERT_TRUE(watchingRecord());
    tap(SDLK_ESCAPE);
    ASSERT_TRUE(stepUntil([this] { return !running; })) << "Escape did not end the program";
    EXPECT_FALSE(watchingRecord());
    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_EQ(game.highScore, best);
    EXPECT_EQ(endProgram(), 0);
}

// Opened from the pause menu the Records page only shows the table: Return goes back to How to
// play and the paused game is untouched.
TEST_F(ResultsScreenPasses, FromThePauseMenuNoRecordIsWatched) {
    playToTheCard();
    tap(SDLK_RETURN);
    ASSERT_TRUE(stepUntil([] { return game.scene == Scene::Title && game.fadeState == FadeState::NoFade; }));
    tap(SDLK_RETURN);
    ASSERT_TRUE(stepUntil([] { return game.scene == Scene::Play && game.fadeState == FadeState::NoFade; }));
    tap(SDLK_RETURN);  // pause
    ASSERT_TRUE(stepUntil([] { return game.scene == Scene::Pause && game.fadeState == FadeState::NoFade; }));
    const uint64_t paused = gameStateDigest();
    tap(SDLK_F1);
    tap(SDLK_RIGHT);
    tap(SDLK_RETURN);
    tap(SDLK_RETURN);
    EXPECT_FALSE(watchingRecord());
    EXPECT_TRUE(helpScreenOpen());
    EXPECT_EQ(gameStateDigest(), paused);
}

}  // namespace
