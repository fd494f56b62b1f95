// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/game_window.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/fullscreen_cover.h"
#include "app/options.h"
#include "app/wayland_probe.h"
#include "app/window_title.h"
#include "core/data_file.h"
#include "core/game_state.h"
#include "devices/input_devices.h"
#include "render/graphics_device.h"
#include "render/image_file.h"
#include "render/window_scale.h"
#include "sound/sound_system.h"

namespace {

// X servers refuse (and Xlib then ends the process) an icon of 2048 x 2048 or more; window
// managers show icons far smaller anyway.
constexpr uint32_t kLargestIcon = 256;

void setWindowIcon(SDL_Window* window) {
    SDL_Surface* icon = loadWindowIcon(dataPath("icon.png").c_str());
    if (!icon) return;  // a missing, broken or oversized icon is no reason not to play
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The remembered settings, with what the command line gave taking their place (and remembered).
Settings settingsForThisRun(bool& found) {
    struct stat info {};
    found = lstat(settingsPath().c_str(), &info) == 0;
    Settings settings = readSettings(settingsPath());
    if (options.scaleGiven) settings.scale = options.scale;
    if (options.fullscreenGiven) settings.fullscreen = options.fullscreen;
    if (options.scaleGiven || options.fullscreenGiven) writeSettings(settingsPath(), settings);
    return settings;
}

}  // namespace

SDL_Surface* loadWindowIcon(const char* path) {
    return loadPngFile(path, {kIconFileCap, kLargestIcon, kLargestIcon, false});
}

bool initWindow() {
    // A 640 x 480 sprite batch costs less CPU in SDL's software renderer than on a software
    // OpenGL driver, and it presents straight to the window instead of through a hidden GL
    // texture. (Environment variables of the same names still take precedence.)
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only drivers that show a window: with no display SDL would otherwise fall back to its
    // offscreen driver and run the game unseen. A driver the user names still wins, but Wayland
    // only where its compositor has an input seat: without one SDL crashes in SDL_Init.
    std::string why;
    const std::string drivers = chooseVideoDrivers(SDL_getenv("SDL_VIDEODRIVER"), why);
    if (drivers.empty()) {
        std::fprintf(stderr, "pimbleroo: %s\n", why.c_str());
        return false;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!why.empty()) std::fprintf(stderr, "pimbleroo: %s\n", why.c_str());
        SDL_Log("Cannot open a display: %s", SDL_GetError());
        return false;
    }
    bool found = false;
    const Settings settings = settingsForThisRun(found);
    int scale = settings.scale;
    SDL_Rect desktop;
    if (scale > 1 && SDL_GetDisplayUsableBounds(0, &desktop) == 0) scale = fittingScale(scale, desktop.w, desktop.h);
    // Sizes are in desktop units; on a HiDPI desktop the drawing area has more pixels than
    // that, and the picture is enlarged into them by a whole factor like any other.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(kWindowName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale, flags);
    if (!window) {
        SDL_Log("Cannot create the window: %s", SDL_GetError());
        return false;
    }
    setWindowIcon(window);
    if (settings.fullscreen) {
        coverDisplayWithoutWindowManager(window);
        SDL_ShowCursor(SDL_DISABLE);
    }
    game.mainWindow = new AppWindow{window, settings, found};
    game.mainWindow->windowed = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale};
    // A settings file that could not be saved just now is told in the title at once.
    showSaveFailuresInTitle();
    // Shown windows get the focus; the focus events keep this true to the desktop later.
    game.appActive = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0;
    return true;
}

int fittingScale(int wanted, int desktopWidth, int desktopHeight) {
    int scale = wanted;
    while (scale > 1 && (640 * scale > desktopWidth || 480 * scale > desktopHeight)) --scale;
    return scale < 1 ? 1 : scale;
}

void toggleFullscreen() {
    AppWindow* app = game.mainWindow;
    if (!app) return;
    const bool full = (SDL_GetWindowFlags(app->window) & SDL_WINDOW_FULLSCREEN) == 0;
    SDL_Rect& windowed = app->windowed;
    if (full) {
        SDL_GetWindowPosition(app->window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(app->window, &windowed.w, &windowed.h);
    }
    // Desktop fullscreen keeps the display mode: no flicker, no mode change on other screens.
    if (SDL_SetWindowFullscreen(app->window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    if (full) {
        // With no window manager nobody makes the window cover the screen, and SDL would draw
        // for the screen's size into the smaller window: the picture lower, its foot cut off.
        coverDisplayWithoutWindowManager(app->window);
    } else {
        // The same, the other way round, on leaving.
        SDL_SetWindowSize(app->window, windowed.w, windowed.h);
        SDL_SetWindowPosition(app->window, windowed.x, windowed.y);
    }
    SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
    app->settings.fullscreen = full;
    writeSettings(settingsPath(), app->settings);
    invalidatePresentedFrame();
}

int largestWindowScale() {
    AppWindow* app = game.mainWindow;
    SDL_Rect desktop;
    if (!app || SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(app->window)), &desktop) != 0)
        return 1;
    return fittingScale(kLargestWindowScale, desktop.w, desktop.h);
}

void changeSettings(const Settings& wanted) {
    AppWindow* app = game.mainWindow;
    if (!app) return;
    const Settings before = app->settings;
    if (wanted.scale != before.scale) {
        // In fullscreen the new size waits for the window to come back.
        app->windowed = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * wanted.scale, 480 * wanted.scale};
        if (!(SDL_GetWindowFlags(app->window) & SDL_WINDOW_FULLSCREEN)) {
            SDL_SetWindowSize(app->window, app->windowed.w, app->windowed.h);
            SDL_SetWindowPosition(app->window, app->windowed.x, app->windowed.y);
        }
        invalidatePresentedFrame();
    }
    applySoundAndKeySettings(wanted);
    app->settings = wanted;
    app->settings.fullscreen = before.fullscreen;
    // Switching the mode can fail; the settings then keep the mode the window is in.
    if (wanted.fullscreen != before.fullscreen) toggleFullscreen();
    writeSettings(settingsPath(), app->settings);
}

void applySoundAndKeySettings(const Settings& settings) {
    setSoundVolumes(settings.musicVolume, settings.effectsVolume);
    setKeyBindings(settings.keys);
}

SDL_Window* gameWindow() { return game.mainWindow ? game.mainWindow->window : nullptr; }

void releaseWindow() {
    if (game.mainWindow) {
        SDL_DestroyWindow(game.mainWindow->window);
        delete game.mainWindow;
        game.mainWindow = nullptr;
    }
    SDL_Quit();
}

void postClose() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: game.appActive = 1; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: game.appActive = 0; break;
        case SDL_WINDOWEVENT_CLOSE: postClose(); break;
        default: break;
    }
    // Whatever happened to the window, the next frame is drawn whole and shown again: an
    // unchanged frame is otherwise skipped, and the screen may no longer hold it.
    switch (event.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: invalidatePresentedFrame(); break;
        default: break;
    }
}
