// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game's devices on SDL's dummy video driver with no display (a window, the graphics drawn
// offscreen, the keyboard, the real event pump, and a clock the test moves), and above them the
// whole program run one pass at a time, as the window runs it. The help screen's, the results
// card's and the start-up order's tests start here.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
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

class OffscreenDevices : public testing::Test {
  protected:
    explicit OffscreenDevices(const char* scratchName) : scratch(scratchName) {}

    // settingsFound: whether settings.txt was read (false: a first start). A derived SetUp
    // calls it, then returns on a fatal failure.
    void openDevices(bool settingsFound) {
        ASSERT_TRUE(scratch.enter());
        for (const char* name : {"bitmap.png", "help.png"})
            ASSERT_EQ(symlink((std::string(PIMBLE_RUN_DIR) + "/" + name).c_str(), name), 0) << name;
        game = GameState{};
        resetPlatform();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Pimbleroo", 0, 0, 640, 480, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        game.mainWindow = new AppWindow{window, Settings{}, settingsFound};
        ASSERT_EQ(initOffscreenGraphics(PIMBLE_RUN_DIR "/bitmap.png"), 0);
        installGraphicsHooks();
        ASSERT_EQ(initInput(window), 0);
        platform.pumpMessage = pumpOneEvent;
        platform.readTick = [this] { return tick; };
        game.appActive = 1;
    }
    void TearDown() override {
        releaseInput();
        releaseGraphics();
        resetPlatform();
        delete game.mainWindow;
        game.mainWindow = nullptr;
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    ScratchDir scratch;
    SDL_Window* window = nullptr;
    uint32_t tick = 5000;
};

class OffscreenProgram : public OffscreenDevices {
  protected:
    using OffscreenDevices::OffscreenDevices;

    // A derived SetUp opens the devices, then begins the program as main does:
    // beginProgram(nullptr, "", 1). Then the window closed, the program's last passes run, and its end as main ends it.
    void TearDown() override {
        if (running) {
            postClose();
            for (int i = 0; i < 100 && running; ++i) step();
        }
        endProgram();
        OffscreenDevices::TearDown();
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

    bool running = true;
};
