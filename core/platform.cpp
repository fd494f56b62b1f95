// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "core/platform.h"

// The one hook table every call into the platform goes through; the constructor below fills it
// during static start-up.
Platform platform;

// Puts back the no-op hooks, so a test can drop the hooks it installed; drawRandom is left empty,
// which selects the game's own generator.
void resetPlatform() {
    platform.pumpMessage = [] { return PumpResult::NoMessage; };
    platform.sleep = [](uint32_t) {};
    platform.readTick = [] { return uint32_t{0}; };
    // Reports every key as up, and the read as having worked.
    platform.readKeyboard = [](uint8_t keys[256]) {
        for (int i = 0; i < 256; ++i) keys[i] = 0;
        return true;
    };
    platform.readJoystick = [](JoystickState&) { return JoystickRead::NoJoystick; };
    platform.playCue = [](int32_t) {};
    platform.stopMusic = [](int32_t) {};
    platform.requestClose = [] {};
    platform.renderFrame = [] { return int32_t{0}; };
    platform.restoreDevice = [] {};
    platform.drawRandom = nullptr;
}

namespace {
// Hooks are valid before main() runs.
struct PlatformDefaults {
    PlatformDefaults() { resetPlatform(); }
} platformDefaults;
}  // namespace

// Each forwards to its hook as installed at the time of the call.
void playCue(int32_t cue) { platform.playCue(cue); }
void stopMusic(int32_t cue) { platform.stopMusic(cue); }
void requestClose() { platform.requestClose(); }
