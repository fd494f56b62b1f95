// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game on its title with the help screen enabled, on the offscreen devices. The key tests
// and the pad tests of the help screen start here.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/help_screen.h"
#include "app/program_loop.h"
#include "core/game_state.h"
#include "game/frame_driver.h"
#include "game/initial_state.h"
#include "rules/random.h"
#include "tests/app/offscreen_program.h"
#include "tests/app/pushed_keys.h"

class HelpScreenOnTitle : public OffscreenDevices {
  protected:
    using OffscreenDevices::OffscreenDevices;

    void SetUp() override {
        // The dummy video driver never gives its window the focus, and SDL ignores pads while
        // no window of the program has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        openDevices(true);
        if (HasFatalFailure()) return;
        game.lastTick = tick;
        seedRandom(1);
        initGameState();
        enableHelpScreen();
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
};
