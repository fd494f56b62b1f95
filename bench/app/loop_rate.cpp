// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Passes per second and CPU share of the real game loop in its window, while a stage is played.
// Run it from the game's directory, under a display (Xvfb will do):
//   cd build/pimbleroo && SDL_AUDIODRIVER=dummy ../bench/app/loop_rate [seconds]
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/startup.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "game/frame_driver.h"
#include "input/key_codes.h"
#include "render/graphics_device.h"

namespace {

// Milliseconds since the process started (the kernel counts its start in clock ticks).
double msSinceProcessStart() {
    unsigned long long startTicks = 0;
    if (std::FILE* stat = std::fopen("/proc/self/stat", "r")) {
        // Field 22; the command name in field 2 may hold spaces, so skip past its ')'.
        char line[1024] = {};
        if (std::fgets(line, sizeof line, stat)) {
            const char* rest = std::strrchr(line, ')');
            if (rest) {
                int field = 2;
                for (const char* p = rest + 1; *p && field < 22; ++p)
                    if (*p == ' ' && ++field == 22) startTicks = std::strtoull(p + 1, nullptr, 10);
            }
        }
        std::fclose(stat);
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!startUp()) return 1;
    // Return held for one pass starts a game; afterwards the right and down arrows alternate.
    long long passes = 0, polls = 0;
    platform.readKeyboard = [&polls](uint8_t keys[256]) {
        ++polls;
        for (int i = 0; i < 256; ++i) keys[i] = 0;
        if (polls == 5) keys[KeyCode::Return] = 1;
        if (polls > 50) keys[(polls / 200) % 2 ? KeyCode::Right : KeyCode::Down] = 1;
        return true;
    };
    game.appActive = 1;
    const Uint64 start = SDL_GetTicks64();
    const std::clock_t cpuStart = std::clock();
    bool firstShown = false;
    while (runLoopPass()) {
        if (!firstShown && game.graphics && game.graphics->presents > 0) {
            firstShown = true;
            std::printf("first frame presented %.0f ms after the process started (10 ms resolution)\n",
                        msSinceProcessStart());
        }
        ++passes;
        if (SDL_GetTicks64() - start >= static_cast<Uint64>(seconds * 1000)) break;
    }
    const double wall = (SDL_GetTicks64() - start) / 1000.0;
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("scene %d stage %d: %lld passes in %.1f s = %.1f passes per second, CPU %.1f %% of one core\n",
                game.scene, game.stage, passes, wall, passes / wall, 100.0 * cpu / wall);
    releaseAll();
    return 0;
}
