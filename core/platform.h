// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The seams between the game logic and the platform. The window, the devices
// and the audio engine fill them in; tests and the simulator supply their own.
#pragma once

#include <cstdint>
#include <functional>

enum class PumpResult { NoMessage, Handled, Quit };

// The joystick as the device layer reads it: axes scaled to -1000..1000.
struct JoystickState {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t button0 = 0;  // pressed when the high bit is set
};

enum class JoystickRead { NoJoystick, Failed, Ok };

struct Platform {
    // Takes at most one waiting window message and handles it.
    std::function<PumpResult()> pumpMessage;
    std::function<void(uint32_t milliseconds)> sleep;
    // A wrapping 32-bit millisecond tick count.
    std::function<uint32_t()> readTick;
    // Fills the 256-entry key state (non-zero: down); false when it could not be read.
    std::function<bool(uint8_t keys[256])> readKeyboard;
    std::function<JoystickRead(JoystickState&)> readJoystick;
    std::function<void(int32_t cue)> playCue;
    // Stops one music piece at once (Start stops the title music before its fade).
    std::function<void(int32_t cue)> stopMusic;
    std::function<void()> requestClose;
    std::function<int32_t()> renderFrame;
    std::function<void()> restoreDevice;
    // The source of every random draw of the rules (a 15-bit value, 0..32767). Empty: the
    // game's own generator over GameState::randomState, so seeded runs and recordings replay
    // exactly. Tests and tools may script the draws instead.
    std::function<int32_t()> drawRandom;
};

// Every hook starts as a harmless no-op; the platform layer replaces what it provides.
extern Platform platform;
void resetPlatform();

// The game's calls into sound and the window, through the seams.
void playCue(int32_t cue);
void stopMusic(int32_t cue);
void requestClose();
