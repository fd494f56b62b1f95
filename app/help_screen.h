// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen in the window: F1 or the pad's Back opens it on the title and in
// the pause menu, and while it is open the game's loop does not run and its clock stands still.
#pragma once

#include <SDL.h>

// Loads the screen's image and lets F1 and the pad's Back open it (a replay never does). An
// image that cannot be had costs one line on stderr: the game plays on without the screen.
void enableHelpScreen();
bool helpScreenOpen();

// The event pump hands events here before the game sees them; true when the screen took it.
bool helpScreenTakesEvent(const SDL_Event& event);

// One pass of the loop while the screen is open: one event, or a 10 ms sleep and a frame.
// False once the program is to end.
bool runHelpScreenPass();

// On the first start in a directory (no settings file there yet) shows How to play once, before
// the game state starts; any key or button goes on, and the settings file written then marks
// the page as seen. False when the player ended the program on the page.
bool firstStartHelp();
