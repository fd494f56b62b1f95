// The game window: 640 x 480, centred, fixed size, titled "Pimbleroo".
#pragma once

#include <SDL.h>

#include "core/platform.h"

struct AppWindow {
    SDL_Window* window = nullptr;
};

// The window's icon: any PNG up to 256 x 256; null for anything else, which leaves the
// window without one.
SDL_Surface* loadWindowIcon(const char* path);

// Creates and shows the window; false when there is none.
bool initWindow();
void releaseWindow();
SDL_Window* gameWindow();

// One waiting event, handled the way the window procedure handles its messages.
PumpResult pumpOneEvent();

// Asks the window to close; the loop ends once the pump takes the quit event.
void postClose();
