// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A key going down (perhaps as a repeat of one held) or up, pushed on SDL's event queue as the
// keyboard would, for tests that drive the real event pump on SDL's dummy drivers.
#pragma once

#include <SDL.h>

inline bool pushKeyEvent(SDL_Keycode key, Uint32 type, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat && type == SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return SDL_PushEvent(&event) == 1;
}
