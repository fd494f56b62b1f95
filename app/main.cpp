// Pimbleroo: start-up, the main loop, and shutdown.
#include <SDL.h>

#include <ctime>

#include "app/game_window.h"
#include "app/startup_messages.h"
#include "game/frame_driver.h"
#include "game/game_state.h"
#include "game/platform.h"
#include "input/input_devices.h"
#include "render/graphics_device.h"
#include "rules/random.h"
#include "sound/sound_system.h"

namespace {

void releaseAll() {
    releaseSound();
    releaseInput();
    releaseGraphics();
    releaseWindow();
}

int fail(const char* message) {
    showStartupFailure(message);
    return 0;
}

}  // namespace

int main(int, char**) {
    if (!initWindow()) return fail(StartupMessage::Window);
    if (initGraphics(gameWindow()) < 0) return fail(StartupMessage::Graphics);
    installGraphicsHooks();
    if (initInput(gameWindow()) < 0) return fail(StartupMessage::Input);
    initJoystick();
    if (initSound() < 0) return fail(StartupMessage::Sound);

    platform.pumpMessage = pumpOneEvent;
    platform.sleep = [](uint32_t milliseconds) { SDL_Delay(milliseconds); };
    platform.readTick = [] { return static_cast<uint32_t>(SDL_GetTicks()); };
    platform.requestClose = postClose;
    game.lastTick = platform.readTick();
    seedRandom(static_cast<uint64_t>(std::time(nullptr)));
    initGameState();

    while (runLoopPass()) {
    }
    releaseAll();
    return 0;
}
