// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A headless stand-in for the platform: a settable clock, a key state, and a record of cues.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/platform.h"

struct FakePlatform {
    uint32_t tick = 1000;
    uint8_t keys[256] = {};
    bool keyboardFails = false;
    JoystickRead joystickResult = JoystickRead::NoJoystick;
    JoystickState joystick;
    std::vector<int32_t> cues;
    std::vector<int32_t> stoppedMusic;
    int closeRequests = 0;
    int renders = 0;

    // Fresh game state and hooks; the working directory becomes an empty temporary one.
    FakePlatform();
    ~FakePlatform();

    // Starts the program as the start-up chain does: active window, seeded, initialised.
    void startProgram(uint64_t seed = 1);

    // One main-loop pass whose clock step measures `milliseconds` since the previous one.
    void pass(uint32_t milliseconds = 16);
    void passes(int count, uint32_t milliseconds = 16);

    void press(uint8_t key) { keys[key] = 1; }
    void release(uint8_t key) { keys[key] = 0; }
    void releaseAll();

    // Passes with `key` held for one pass, then released for one pass.
    void tap(uint8_t key, uint32_t milliseconds = 16);

    // From now on every random draw of the rules takes the next of these values, then 0.
    void scriptDraws(std::vector<int32_t> values);
    std::vector<int32_t> scriptedDraws;
    size_t drawsTaken = 0;

    bool played(int32_t cue) const;
    int countOf(int32_t cue) const;

    std::string directory;
    std::string previousDirectory;
};

// Puts creature k at rest on cell (column, row).
void placeAt(Creature& c, int column, int row);
