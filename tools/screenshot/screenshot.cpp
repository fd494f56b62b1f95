// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Renders a chosen moment of the game to a PNG, headless:
//   screenshot [options] title|play|pause|fade-out|fade-in OUT.png
// Options: --atlas PATH (default bitmap.png), --seed N, --stage N (1..30),
// --seconds S of play before the picture, --cursor 1|2, --level L (fade level to stop at).
// The game runs through its own main-loop pass with a fake 16 ms clock; during
// play the simulator's bot presses the arrow keys.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/platform.h"
#include "game/frame_driver.h"
#include "game/initial_state.h"
#include "input/key_codes.h"
#include "render/graphics_device.h"
#include "rules/random.h"
#include "rules/stage_setup.h"
#include "sim/policies.h"

namespace {

struct Options {
    std::string scene;
    std::string output;
    std::string atlasPath = "bitmap.png";
    uint64_t seed = 1;
    int32_t stage = 1;
    float seconds = 3;
    int32_t cursor = 1;
    float level = 128;
};

uint32_t tick = 1000;
uint8_t keys[256] = {};
std::mt19937_64 botRandom;

void pass() {
    tick += 16;
    runLoopPass();
}

void passes(int count) {
    for (int i = 0; i < count; ++i) pass();
}

void tap(uint8_t key) {
    keys[key] = 1;
    pass();
    keys[key] = 0;
    pass();
}

// The bot's arrows for the next pass; Return stays up so the game is never paused or left.
void holdBotArrows() {
    static uint8_t previous = 0;
    previous = chooseInput(Policy::Bot, botRandom, previous) & ~InputBit::Return;
    keys[KeyCode::Left] = (previous & InputBit::Left) ? 1 : 0;
    keys[KeyCode::Right] = (previous & InputBit::Right) ? 1 : 0;
    keys[KeyCode::Up] = (previous & InputBit::Up) ? 1 : 0;
    keys[KeyCode::Down] = (previous & InputBit::Down) ? 1 : 0;
}

void startGame() {
    tap(KeyCode::Return);
    while (game.scene != Scene::Play || game.fadeState != FadeState::NoFade) pass();
}

// Plays for a while with the bot; a stage other than 1 is entered as a stage clear enters it.
void playFor(const Options& options) {
    if (options.stage != 1) {
        game.stage = options.stage;
        setupStage();
    }
    const int total = static_cast<int>(options.seconds * 1000 / 16);
    for (int i = 0; i < total; ++i) {
        holdBotArrows();
        pass();
    }
    for (uint8_t& key : keys) key = 0;
    pass();
}

bool parse(int argc, char** argv, Options& options) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--atlas" && hasValue) options.atlasPath = argv[++i];
        else if (arg == "--seed" && hasValue) options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--stage" && hasValue) options.stage = std::atoi(argv[++i]);
        else if (arg == "--seconds" && hasValue) options.seconds = std::strtof(argv[++i], nullptr);
        else if (arg == "--cursor" && hasValue) options.cursor = std::atoi(argv[++i]);
        else if (arg == "--level" && hasValue) options.level = std::strtof(argv[++i], nullptr);
        else if (positional == 0) options.scene = arg, ++positional;
        else if (positional == 1) options.output = arg, ++positional;
        else return false;
    }
    const bool knownScene = options.scene == "title" || options.scene == "play" || options.scene == "pause" ||
                            options.scene == "fade-out" || options.scene == "fade-in";
    return positional == 2 && knownScene && options.stage >= 1 && options.stage <= 30 &&
           (options.cursor == 1 || options.cursor == 2);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: screenshot [--atlas PATH] [--seed N] [--stage 1..30] [--seconds S] [--cursor 1|2] "
                     "[--level L] title|play|pause|fade-out|fade-in OUT.png\n");
        return 2;
    }
    if (initOffscreenGraphics(options.atlasPath.c_str()) < 0) {
        std::fprintf(stderr, "screenshot: cannot set up drawing with the atlas %s\n", options.atlasPath.c_str());
        return 1;
    }
    installGraphicsHooks();
    platform.readTick = [] { return tick; };
    platform.readKeyboard = [](uint8_t out[256]) {
        std::memcpy(out, keys, 256);
        return true;
    };
    seedRandom(options.seed);
    botRandom.seed(options.seed);
    game.lastTick = tick;
    initGameState();
    game.appActive = 1;

    if (options.scene == "title") {
        if (options.cursor == 2) tap(KeyCode::Down);
        passes(2);
    } else if (options.scene == "fade-out") {
        tap(KeyCode::Return);
        while (game.fadeState == FadeState::FadeOut && game.fadeLevel > options.level) pass();
    } else if (options.scene == "fade-in") {
        tap(KeyCode::Return);
        while (game.fadeState == FadeState::FadeOut) pass();
        while (game.fadeState == FadeState::FadeIn && game.fadeLevel < options.level) pass();
    } else {
        startGame();
        playFor(options);
        if (options.scene == "pause") {
            tap(KeyCode::Return);
            if (options.cursor == 2) tap(KeyCode::Down);
        }
    }
    renderFrame();
    const int32_t saved = saveOffscreenPng(options.output.c_str());
    releaseGraphics();
    if (saved < 0) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", options.output.c_str());
        return 1;
    }
    return 0;
}
