// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Fullscreen with no window manager on X: SDL asks the window manager to make the window cover
// the screen, and with none running nobody does, while SDL goes on drawing for the screen's
// size. The game then moves and sizes the window itself.
#pragma once

#include <SDL.h>

// Makes the fullscreen window cover its display when no window manager will; with one, or on
// any other video driver, does nothing.
void coverDisplayWithoutWindowManager(SDL_Window* window);
