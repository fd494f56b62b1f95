// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The poll: joystick thresholds, keyboard precedence and latch release.
#include <gtest/gtest.h>

#include "input/input_mapping.h"
#include "input/key_codes.h"
#include "test_support.h"

TEST(InputMapping, JoystickAndKeyboardCombineByTheirRules) {
    struct Case {
        const char* name;
        JoystickRead joystickRead;
        int32_t x, y;
        uint8_t button;
        std::vector<uint8_t> keys;
        uint8_t left, right, up, down, confirm;
    };
    const Case cases[] = {
        {"x -500", JoystickRead::Ok, -500, 0, 0, {}, 1, 0, 0, 0, 0},
        {"x -499", JoystickRead::Ok, -499, 0, 0, {}, 0, 0, 0, 0, 0},
        {"x 500", JoystickRead::Ok, 500, 0, 0, {}, 0, 1, 0, 0, 0},
        {"x 499", JoystickRead::Ok, 499, 0, 0, {}, 0, 0, 0, 0, 0},
        {"y both ends", JoystickRead::Ok, 0, 1000, 0x80, {}, 0, 0, 0, 1, 1},
        {"button low bits only", JoystickRead::Ok, 0, -1000, 0x7F, {}, 0, 0, 1, 0, 0},
        {"failed read", JoystickRead::Failed, -1000, 0, 0x80, {}, 0, 0, 0, 0, 0},
        {"keyboard decides all", JoystickRead::Ok, -1000, 0, 0, {KeyCode::Return}, 0, 0, 0, 0, 1},
        {"button lost to arrow", JoystickRead::Ok, 0, 0, 0x80, {KeyCode::Right}, 0, 1, 0, 0, 0},
        {"left beats right", JoystickRead::NoJoystick, 0, 0, 0, {KeyCode::Left, KeyCode::Right}, 1, 0, 0, 0, 0},
        {"up beats down", JoystickRead::NoJoystick, 0, 0, 0, {KeyCode::Up, KeyCode::Down}, 0, 0, 1, 0, 0},
        {"diagonal", JoystickRead::NoJoystick, 0, 0, 0, {KeyCode::Down, KeyCode::Right}, 0, 1, 0, 1, 0},
        {"other keys ignored", JoystickRead::Ok, 600, 0, 0, {0x01, 0x39}, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FakePlatform fake;
        fake.joystickResult = c.joystickRead;
        fake.joystick.x = c.x;
        fake.joystick.y = c.y;
        fake.joystick.button0 = c.button;
        for (uint8_t key : c.keys) fake.press(key);
        pollInput();
        const InputState& in = game.input;
        EXPECT_EQ(in.leftHeld, c.left) << c.name;
        EXPECT_EQ(in.rightHeld, c.right) << c.name;
        EXPECT_EQ(in.upHeld, c.up) << c.name;
        EXPECT_EQ(in.downHeld, c.down) << c.name;
        EXPECT_EQ(in.confirmHeld, c.confirm) << c.name;
    }
}

TEST(InputMapping, LatchesReleaseOnlyWhenTheButtonIsUp) {
    FakePlatform fake;
    game.input.upLatch = game.input.downLatch = game.input.confirmLatch = 1;
    fake.press(KeyCode::Return);
    fake.press(KeyCode::Up);
    pollInput();
    EXPECT_EQ(game.input.confirmLatch, 1);
    EXPECT_EQ(game.input.upLatch, 1);
    EXPECT_EQ(game.input.downLatch, 0);
    // A keyboard that cannot be read contributes nothing: every button is up.
    fake.keyboardFails = true;
    pollInput();
    EXPECT_EQ(game.input.confirmHeld, 0);
    EXPECT_EQ(game.input.confirmLatch, 0);
    EXPECT_EQ(game.input.upLatch, 0);
}
