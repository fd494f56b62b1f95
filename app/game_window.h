// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game window: 640 x 480, centred, fixed size, titled "Pimbleroo".
#pragma once

#include <SDL.h>

#include "app/settings_file.h"
#include "core/platform.h"

struct AppWindow {
    SDL_Window* window = nullptr;
    Settings settings;           // the settings of this run, remembered when they change
    bool settingsFound = false;  // the directory held a settings file when the game started
    // Where the window stands and how big it is when it comes back from fullscreen. Without a
    // window manager SDL keeps the fullscreen size as the window's own, so it is set again.
    SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};
};

// The window's icon: any PNG up to 256 x 256; null for anything else, which leaves the
// window without one.
SDL_Surface* loadWindowIcon(const char* path);

// Creates and shows the window; false when there is none. By default 640 x 480; the remembered
// mode or the command line may ask for a whole multiple of that (as much of it as fits the
// desktop) or for desktop fullscreen.
bool initWindow();
// Switches between desktop fullscreen and the window (Alt+Enter, F11) and remembers the choice.
void toggleFullscreen();
// The largest scale up to `wanted` at which the window fits within the given desktop area.
int fittingScale(int wanted, int desktopWidth, int desktopHeight);
// The largest scale at which the window fits the desktop it is on (at least 1).
int largestWindowScale();
// Puts the settings the player chose into effect at once and remembers them: the window's scale
// and mode, the volumes, the key layout.
void changeSettings(const Settings& wanted);
// The volumes and the key layout of the settings, as the game starts.
void applySoundAndKeySettings(const Settings& settings);
void releaseWindow();
SDL_Window* gameWindow();

// Focus, close and whatever asks for the next frame to be drawn whole and shown again.
void handleWindowEvent(const SDL_WindowEvent& event);

// Asks the window to close; the loop ends once the pump takes the quit event.
void postClose();
