// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The X session ending under the game (a logout, the X server gone) is an orderly end, as
// Escape gives: Xlib, which would print its fatal I/O error and exit with status 1, calls our
// handler instead. Nothing may speak to X any more then, nor to SDL's window.
#pragma once

#include <functional>

// From now on, when the X connection breaks, `finish` runs (it saves with plain file writes)
// and the program exits with status 0 and says nothing. Set once SDL has its display.
void endQuietlyWhenXGoes(std::function<void()> finish);
