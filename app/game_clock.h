// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The millisecond clock the game reads: SDL's, less every span it was held. A screen beside
// the game holds it, so the game (and a recording of it) never sees the time spent there.
#pragma once

#include <cstdint>

uint32_t gameClockTicks();
// Stops the game's clock until released; a second hold while held changes nothing.
void holdGameClock();
void releaseGameClock();

// Waits a little between passes on the desktop; the page returns to the browser instead, which
// calls again on its next frame.
void restBetweenPasses(uint32_t milliseconds);
