// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's on-screen pad: each button goes down and up as the key the player bound to its
// input (the first of its keys), or as F1 for help, entering SDL as the browser's keys do, so
// the key is held while the button is.
#include <SDL.h>
#include <emscripten.h>

#include "core/game_state.h"
#include "devices/input_devices.h"

// SDL's own entry for a key from the platform (what its browser key handler calls): it keeps
// the key state and queues the event.
extern "C" int SDL_SendKeyboardKey(Uint8 state, SDL_Scancode scancode);

namespace {

// The help button's key: reserved for the help screen, never bound.
constexpr int kHelpButton = -1;

SDL_Keycode keyOfButton(int input) {
    if (input == kHelpButton || input < 0 || input >= LogicalKey::Count || !game.inputDevices) return SDLK_F1;
    const SDL_Keycode* keys = game.inputDevices->bindings.keys[input];
    return keys[0] != SDLK_UNKNOWN ? keys[0] : keys[1];
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pressPadButton(int input, int down) {
    const SDL_Keycode key = keyOfButton(input);
    if (key == SDLK_UNKNOWN) return;
    SDL_SendKeyboardKey(down ? SDL_PRESSED : SDL_RELEASED, SDL_GetScancodeFromKey(key));
}
