// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/event_pump.h"

#include <SDL.h>

#include "app/end_signals.h"
#include "app/game_window.h"
#include "app/help_screen.h"
#include "app/late_failure.h"
#include "app/record_watching.h"
#include "app/results_screen.h"
#include "devices/input_devices.h"
#include "render/graphics_device.h"

namespace {

bool togglesFullscreen(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    if (key.keysym.sym == SDLK_F11) return true;
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace

PumpResult pumpOneEvent() {
    // A sound font that failed after the first frames, or SIGHUP, SIGTERM, SIGINT: the end the
    // close box gives.
    if (startupFailedLate() || endRequested()) return PumpResult::Quit;
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return PumpResult::NoMessage;
    switch (event.type) {
        case SDL_QUIT: return PumpResult::Quit;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        case SDL_KEYDOWN:
            // Escape closes the game from any screen, also in fades and the pause menu.
            if (event.key.keysym.sym == SDLK_ESCAPE) postClose();
            // Alt+Enter and F11 switch the window mode at any moment, also in fades and menus.
            if (togglesFullscreen(event.key)) {
                toggleFullscreen();
                if (event.key.keysym.sym != SDLK_F11) swallowReturn();
                break;
            }
            // A record being watched takes every key; while the results card is open every key
            // is its own; F1 and, while it is open, every key belong to the help screen.
            if (watchingTakesEvent(event) || resultsCardTakesEvent(event) || helpScreenTakesEvent(event)) break;
            noteKeyEvent(event.key);
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED: noteJoystickDeviceEvent(event.jdevice); break;
        case SDL_KEYUP: noteKeyEvent(event.key); break;
        case SDL_RENDER_TARGETS_RESET: noteRenderReset(false); break;
        case SDL_RENDER_DEVICE_RESET: noteRenderReset(true); break;
        default:
            if (!watchingTakesEvent(event) && !resultsCardTakesEvent(event)) helpScreenTakesEvent(event);
            break;
    }
    return PumpResult::Handled;
}
