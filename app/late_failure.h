// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A step of the start-up that goes on while the game already runs (the sound font loads beside
// the first frames) can still fail: the game then ends as a failed start would, only later.
#pragma once

// True once such a step has failed. Asking costs nothing and tells nobody.
bool startupFailedLate();
// Tells the player why, on stderr and in the failure box; for whoever ends the loop.
void reportLateStartupFailure();
