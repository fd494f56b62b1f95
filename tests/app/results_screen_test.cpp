// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The results card through the program's own passes and event pump, on SDL's dummy drivers: the
// confirm that leaves a game over opens it, the game stands still under it, and leaving it by
// its confirm or by Escape puts the game into records.txt with the initials it then shows.
#include "app/results_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "app/event_pump.h"
#include "app/game_window.h"
#include "app/program_loop.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "render/graphics_device.h"
#include "tests/app/pushed_keys.h"
#include "tests/support/scratch_dir.h"

namespace {

class ResultsScreenPasses : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.enter());
        for (const char* name : {"bitmap.png", "help.png"})
            ASSERT_EQ(symlink((std::string(PIMBLE_RUN_DIR) + "/" + name).c_str(), name), 0) << name;
        game = GameState{};
        resetPlatform();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Pimbleroo", 0, 0, 640, 480, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        game.mainWindow = new AppWindow{window, Settings{}, true};
        ASSERT_EQ(initOffscreenGraphics(PIMBLE_RUN_DIR "/bitmap.png"), 0);
        installGraphicsHooks();
        ASSERT_EQ(initInput(window), 0);
        // The dummy driver gives no window the keyboard focus, and SDL's key state never
        // follows pushed events: the game reads the taps the event pump noted.
        platform.readKeyboard = [](uint8_t keys[256]) {
            InputDevices* devices = game.inputDevices;
            std::copy(devices->pressedSincePoll, devices->pressedSincePoll + 256, keys);
            std::fill(devices->pressedSincePoll, devices->pressedSincePoll + 256, 0);
            keys[0] = 0;
            return true;
        };
        platform.pumpMessage = pumpOneEvent;
        platform.readTick = [this] { return tick; };
        game.appActive = 1;
        beginProgram(nullptr, "", 1);
    }
    void TearDown() override {
        if (running) {
            postClose();
            for (int i = 0; i < 100 && running; ++i) step();
        }
        endProgram();
        releaseInput();
        releaseGraphics();
        resetPlatform();
        delete game.mainWindow;
        game.mainWindow = nullptr;
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void step() {
        tick += 16;
        running = running && stepProgram();
    }
    // Passes until `done` holds; false when it did not within 2000 passes.
    template <typename Done>
    bool stepUntil(Done done) {
        for (int i = 0; i < 2000 && running; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // A key goes down and up again, through the event queue.
    void tap(SDL_Keycode key) {
        for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            ASSERT_TRUE(pushKeyEvent(key, type));
            for (int i = 0; i < 4 && running; ++i) step();
        }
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

    ScratchDir scratch{"pimble-results"};
    SDL_Window* window = nullptr;
    uint32_t tick = 5000;
    bool running = true;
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

}  // namespace
