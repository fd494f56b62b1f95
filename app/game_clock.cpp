// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/game_clock.h"

#include <SDL.h>

namespace {
uint32_t heldFor = 0;  // milliseconds, wrapping like the clock
uint32_t heldSince = 0;
bool held = false;
}  // namespace

// Unsigned subtraction keeps the difference right across the wrap of the 32-bit tick count; while
// held, the reading stays at the moment the hold began.
uint32_t gameClockTicks() { return (held ? heldSince : static_cast<uint32_t>(SDL_GetTicks())) - heldFor; }

void holdGameClock() {
    if (held) return;
    held = true;
    heldSince = static_cast<uint32_t>(SDL_GetTicks());
}

void releaseGameClock() {
    if (!held) return;
    held = false;
    // The length of this hold joins the total: held at 1000 and released at 1500 adds 500.
    heldFor += static_cast<uint32_t>(SDL_GetTicks()) - heldSince;
}

void restBetweenPasses(uint32_t milliseconds) {
#ifndef __EMSCRIPTEN__
    SDL_Delay(milliseconds);
#else
    (void)milliseconds;
#endif
}
