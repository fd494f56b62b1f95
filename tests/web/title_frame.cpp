// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Draws the title as a first start leaves it (an empty directory: no best, no settings), with the
// desktop's own frame builder, into a PNG: what the page's canvas must show at 1x.
//   web_title_frame ATLAS OUT.png
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "game/initial_state.h"
#include "render/graphics_device.h"
#include "rules/random.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_title_frame ATLAS OUT.png\n");
        return 2;
    }
    const std::string atlas = argv[1], out = argv[2];
    char dir[] = "/tmp/pimble-title-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return std::perror("web_title_frame"), 1;
    if (initOffscreenGraphics(atlas.c_str()) != 0)
        return std::fprintf(stderr, "cannot draw with %s\n", atlas.c_str()), 1;
    seedRandom(1);
    initGameState();
    // The title once its fade-in has ended, as the player sees it standing still.
    game.fadeState = FadeState::NoFade;
    game.fadeLevel = 255;
    const int drawn = renderFrame();
    const int saved = saveOffscreenPng(out.c_str());
    releaseGraphics();
    rmdir(dir);
    return drawn == 0 && saved == 0 ? 0 : 1;
}
