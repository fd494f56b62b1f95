// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game on its title with the help screen enabled, on SDL's dummy video driver with no
// display: a window, the graphics, the keyboard and the real event pump, and a clock the test
// moves. The key tests and the pad tests of the help screen start here.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

#include "app/event_pump.h"
#include "app/game_window.h"
#include "app/help_screen.h"
#include "app/program_loop.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "game/frame_driver.h"
#include "game/initial_state.h"
#include "render/graphics_device.h"
#include "rules/random.h"
#include "tests/app/pushed_keys.h"
#include "tests/support/scratch_dir.h"

class HelpScreenOnTitle : public ::testing::Test {
  protected:
    explicit HelpScreenOnTitle(const char* scratchName) : scratch(scratchName) {}

    void SetUp() override {
        ASSERT_TRUE(scratch.enter());
        ASSERT_EQ(symlink(PIMBLE_RUN_DIR "/help.png", "help.png"), 0);
        game = GameState{};
        resetPlatform();
        // The dummy video driver never gives its window the focus, and SDL ignores pads while
        // no window of the program has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Pimbleroo", 0, 0, 640, 480, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        game.mainWindow = new AppWindow{window, Settings{}, true};
        ASSERT_EQ(initOffscreenGraphics(PIMBLE_RUN_DIR "/bitmap.png"), 0);
        installGraphicsHooks();
        ASSERT_EQ(initInput(window), 0);
        platform.pumpMessage = pumpOneEvent;
        platform.readTick = [this] { return tick; };
        game.appActive = 1;
        game.lastTick = tick;
        seedRandom(1);
        initGameState();
        enableHelpScreen();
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

    // The title once its fade-in has ended, where a key or a pad first acts.
    void settleOnTitle() {
        for (int i = 0; i < 200 && game.fadeState != FadeState::NoFade; ++i) passes(1);
        ASSERT_EQ(game.scene, Scene::Title);
        ASSERT_EQ(game.fadeState, FadeState::NoFade);
    }
    // A key goes down (perhaps as a repeat of one held) and up again, through the event queue.
    void tap(SDL_Keycode key, bool repeat = false) {
        for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            ASSERT_TRUE(pushKeyEvent(key, type, repeat));
            passes(4);
        }
    }
    // Loop passes as the game runs them: the help screen's while it is open, else the game's.
    void passes(int count) {
        for (int i = 0; i < count; ++i) {
            tick += 16;
            if (helpScreenOpen()) runHelpScreenPass();
            else runLoopPass();
        }
    }

    ScratchDir scratch;
    SDL_Window* window = nullptr;
    uint32_t tick = 5000;
};
