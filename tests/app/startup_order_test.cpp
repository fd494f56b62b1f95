// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What the first frame waits for, through the program's own passes on SDL's dummy drivers: the
// title's first frame is shown before the help screen's big image is read, and F1 opens the
// screen once it is there; a first start's How to play has its image for its own first frame.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/event_pump.h"
#include "app/game_window.h"
#include "app/help_screen.h"
#include "app/program_loop.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "render/graphics_device.h"
#include "tests/app/pushed_keys.h"
#include "tests/support/scratch_dir.h"

namespace {

// Whether the help image was loaded when the first frame was drawn; -1 before any frame.
int helpLoadedAtFirstFrame = -1;

class StartupOrder : public testing::TestWithParam<bool> {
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
        const bool settingsFound = !GetParam();
        game.mainWindow = new AppWindow{window, Settings{}, settingsFound};
        ASSERT_EQ(initOffscreenGraphics(PIMBLE_RUN_DIR "/bitmap.png"), 0);
        installGraphicsHooks();
        helpLoadedAtFirstFrame = -1;
        platform.renderFrame = [draw = platform.renderFrame] {
            if (helpLoadedAtFirstFrame < 0) helpLoadedAtFirstFrame = helpSheetLoaded();
            return draw();
        };
        ASSERT_EQ(initInput(window), 0);
        platform.pumpMessage = pumpOneEvent;
        platform.readTick = [this] { return tick; };
        game.appActive = 1;
        beginProgram(nullptr, "", 1);
    }
    void TearDown() override {
        postClose();
        for (int i = 0; i < 100 && running; ++i) step();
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

    ScratchDir scratch{"pimble-startup-order"};
    SDL_Window* window = nullptr;
    uint32_t tick = 5000;
    bool running = true;
};

TEST_P(StartupOrder, TheFirstFrameWaitsForTheHelpImageOnlyWhenItShowsIt) {
    const bool firstStart = GetParam();
    for (int i = 0; i < 50 && running && game.graphics->presents == 0; ++i) step();
    ASSERT_GT(game.graphics->presents, 0) << "no frame shown";
    EXPECT_EQ(helpScreenOpen(), firstStart) << "How to play opens only on a first start";
    if (firstStart) {  // its first frame is drawn from the help image, no game frame before it
        EXPECT_TRUE(helpSheetLoaded());
        EXPECT_EQ(helpLoadedAtFirstFrame, -1);
        return;
    }
    EXPECT_EQ(helpLoadedAtFirstFrame, 0) << "the title's first frame waited for the help image";
    // The title's next passes: F1 opens the screen from its image, read behind the first frame.
    EXPECT_TRUE(helpSheetLoaded());
    for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        ASSERT_TRUE(pushKeyEvent(SDLK_F1, type));
        for (int i = 0; i < 4 && running; ++i) step();
    }
    EXPECT_TRUE(helpScreenOpen());
}

INSTANTIATE_TEST_SUITE_P(FirstStartOrNot, StartupOrder, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "FirstStart" : "SettingsFound";
});

}  // namespace
