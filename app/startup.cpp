// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/event_pump.h"
#include "app/game_clock.h"
#include "app/game_window.h"
#include "app/options.h"
#include "app/program_loop.h"
#include "app/startup_messages.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "render/graphics_device.h"
#include "sound/sound_font_search.h"
#include "sound/sound_system.h"

namespace {

bool fail(const char* message) {
    showStartupFailure(message);
    return false;
}

// The sound font of this run: the command line's, else the one settings.txt names, else the
// one the game looks for.
std::string chosenSoundFont() {
    if (!options.soundFont.empty()) return options.soundFont;
    if (game.mainWindow && !game.mainWindow->settings.soundFont.empty()) return game.mainWindow->settings.soundFont;
    return findSoundFont();
}

}  // namespace

bool startUp() {
    if (!startDevices()) return false;
    startGameState();
    return true;
}

bool startDevices() {
    if (!initWindow()) return fail(StartupMessage::Window);
    if (initGraphics(gameWindow(), dataPath("bitmap.png").c_str()) < 0) return fail(StartupMessage::Graphics);
    installGraphicsHooks();
    if (initInput(gameWindow()) < 0) return fail(StartupMessage::Input);
    initJoystick();  // no joystick is fine
    // --no-sound: no audio device is opened and every cue stays the silent default.
    const std::string dataDir = options.dataDir.empty() ? "." : options.dataDir;
    if (!options.noSound && initSoundFrom(chosenSoundFont().c_str(), dataDir.c_str(), musicCacheDir().c_str()) < 0)
        return fail(StartupMessage::Sound);

    applySoundAndKeySettings(game.mainWindow->settings);

    platform.pumpMessage = pumpOneEvent;
    platform.sleep = [](uint32_t milliseconds) { SDL_Delay(milliseconds); };
    // SDL's clock, standing still while a screen beside the game is open.
    platform.readTick = gameClockTicks;
    platform.requestClose = postClose;
    return true;
}

void releaseAll() {
    releaseSound();
    releaseInput();
    releaseGraphics();
    releaseWindow();
}
