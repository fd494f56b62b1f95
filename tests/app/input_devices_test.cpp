// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The SDL side of input: key positions and joystick scaling.
#include "devices/input_devices.h"

#include <gtest/gtest.h>

#include "input/key_codes.h"

TEST(InputDevices, ArrowsAndReturnLandOnTheGamesKeyPositions) {
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_LEFT), KeyCode::Left);
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_RIGHT), KeyCode::Right);
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_UP), KeyCode::Up);
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_DOWN), KeyCode::Down);
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_RETURN), KeyCode::Return);
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_KP_ENTER), KeyCode::Return) << "keypad Enter acts as Return";
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_ESCAPE), 0) << "Escape belongs to the window, not the poll";
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_A), 0);
}

// W/A/S/D land on the arrows' positions, so the game and its recordings see arrows, and only
// when the layout is chosen. Scancodes are places on the keyboard: any layout's W/A/S/D.
TEST(InputDevices, WasdLandOnTheArrowsOnlyWhenChosen) {
    struct Case {
        SDL_Scancode key;
        uint8_t code;
    };
    const Case cases[] = {{SDL_SCANCODE_W, KeyCode::Up},
                          {SDL_SCANCODE_A, KeyCode::Left},
                          {SDL_SCANCODE_S, KeyCode::Down},
                          {SDL_SCANCODE_D, KeyCode::Right}};
    for (const Case& c : cases) {
        EXPECT_EQ(keyCodeOf(c.key, true), c.code) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(keyCodeOf(c.key, false), 0) << SDL_GetScancodeName(c.key);
    }
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_LEFT, true), KeyCode::Left) << "the arrows stay";
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_RETURN, true), KeyCode::Return);
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_Q, true), 0);
}

TEST(InputDevices, AxesSpanMinusToPlusAThousand) {
    struct Case {
        int16_t sdl;
        int32_t game;
    };
    const Case cases[] = {{-32768, -1000}, {32767, 1000}, {0, 0}, {16384, 500}, {-16384, -500}, {16350, 498}};
    for (const Case& c : cases) EXPECT_EQ(scaleAxis(c.sdl), c.game) << c.sdl;
}
