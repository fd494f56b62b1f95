// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen in the window: F1 or the pad's Back opens it on the title and in
// the pause menu, and while it is open the game's loop does not run and its clock stands still.
#pragma once

#include <SDL.h>

#include <string>

// Loads the screen's image and lets F1 and the pad's Back open it (a replay never does). An
// image that cannot be had costs one line on stderr: the game plays on without the screen.
// A screen left open when the program ended (Escape on it) is forgotten.
void enableHelpScreen();
bool helpScreenOpen();

// The event pump hands events here before the game sees them; true when the screen took it.
bool helpScreenTakesEvent(const SDL_Event& event);

// Why the chosen game of the Records page could not be watched; "" when nothing is said.
std::string helpRecordNote();

// The screen's frame, drawn and shown while it is open.
void showHelpScreenFrame();

// Whether this is the first start in a directory (no settings file there yet): How to play
// then shows before the title, and needs the screen's image for its first frame.
bool firstStartDue();
// On the first start in a directory (no settings file there yet) opens How to play, to be shown
// once before the game state starts; any key or button closes it. False when there is no such
// page to show.
bool openFirstStartHelp();
// Writes the settings file, which marks the page as seen.
void noteFirstStartHelpSeen();
