// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The window on SDL's dummy video driver, through the real event pump: which keys switch it
// between a window and fullscreen, and a scale asked for that the desktop cannot hold.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/event_pump.h"
#include "app/game_window.h"
#include "app/options.h"
#include "core/game_state.h"
#include "tests/support/scratch_dir.h"

namespace {

class WindowMode : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.enter());
        game = GameState{};
        options = Options{};
    }
    void TearDown() override {
        if (game.mainWindow) releaseWindow();
        options = Options{};
    }
    ScratchDir scratch{"pimble-window-mode"};
};

bool fullscreen() { return (SDL_GetWindowFlags(game.mainWindow->window) & SDL_WINDOW_FULLSCREEN) != 0; }

TEST_F(WindowMode, AltEnterAndF11SwitchItOtherKeysDoNot) {
    ASSERT_TRUE(initWindow());
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        bool repeat, switches;
    };
    const Case cases[] = {
        {"Alt+Return", SDLK_RETURN, KMOD_LALT, false, true},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, false, true},
        {"F11", SDLK_F11, KMOD_NONE, false, true},
        {"Return alone", SDLK_RETURN, KMOD_NONE, false, false},
        {"Alt+Space", SDLK_SPACE, KMOD_LALT, false, false},
        {"a held Alt+Return's repeat", SDLK_RETURN, KMOD_LALT, true, false},
    };
    for (const Case& c : cases) {
        const bool before = fullscreen();
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = c.repeat;
        event.key.keysym.sym = c.key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(c.key);
        event.key.keysym.mod = c.mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        while (pumpOneEvent() != PumpResult::NoMessage) {
        }
        EXPECT_EQ(fullscreen() != before, c.switches) << c.what;
        EXPECT_EQ(game.mainWindow->settings.fullscreen, fullscreen()) << c.what << ": the mode remembered";
    }
}

// The scale is cut to what the desktop can hold, in whole steps of the picture.
TEST_F(WindowMode, AScaleTooLargeForTheDesktopIsCutToFit) {
    options.scale = 8;
    options.scaleGiven = true;
    ASSERT_TRUE(initWindow());
    SDL_Rect desktop;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &desktop), 0) << SDL_GetError();
    ASSERT_LT(desktop.w, 640 * 8) << "the dummy display must be smaller than the scale asked";
    int w = 0, h = 0;
    SDL_GetWindowSize(game.mainWindow->window, &w, &h);
    EXPECT_LE(w, desktop.w);
    EXPECT_LE(h, desktop.h);
    EXPECT_EQ(w % 640, 0) << w;
    EXPECT_EQ(w / 640 * 480, h);
    EXPECT_GE(w, 640);
}

}  // namespace
