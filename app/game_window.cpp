#include "app/game_window.h"

#include "core/data_file.h"
#include "core/game_state.h"
#include "devices/input_devices.h"
#include "render/graphics_device.h"
#include "render/image_file.h"

namespace {

// X servers refuse (and Xlib then ends the process) an icon of 2048 x 2048 or more; window
// managers show icons far smaller anyway.
constexpr uint32_t kLargestIcon = 256;

void setWindowIcon(SDL_Window* window) {
    SDL_Surface* icon = loadWindowIcon("icon.png");
    if (!icon) return;  // a missing, broken or oversized icon is no reason not to play
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: game.appActive = 1; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: game.appActive = 0; break;
        case SDL_WINDOWEVENT_CLOSE: postClose(); break;
        default: break;
    }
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
    // offscreen driver and run the game unseen. A driver the user names still wins.
    // (Wayland is worth a try only with a place for its socket; without one its library only
    // complains on stderr.)
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    const bool wayland = SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("XDG_RUNTIME_DIR");
    if (!named || !*named)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland" : "x11", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    SDL_Window* window = SDL_CreateWindow("Pimbleroo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_SHOWN);
    if (!window) return false;
    setWindowIcon(window);
    game.mainWindow = new AppWindow{window};
    // Shown windows get the focus; the focus events keep this true to the desktop later.
    game.appActive = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0;
    return true;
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

PumpResult pumpOneEvent() {
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return PumpResult::NoMessage;
    switch (event.type) {
        case SDL_QUIT: return PumpResult::Quit;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        case SDL_KEYDOWN:
            // Escape closes the game from any screen, also in fades and the pause menu.
            if (event.key.keysym.sym == SDLK_ESCAPE) postClose();
            noteKeyEvent(event.key);
            break;
        case SDL_KEYUP: noteKeyEvent(event.key); break;
        case SDL_RENDER_TARGETS_RESET: noteRenderReset(false); break;
        case SDL_RENDER_DEVICE_RESET: noteRenderReset(true); break;
        default: break;
    }
    return PumpResult::Handled;
}
