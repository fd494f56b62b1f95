// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Starts a game on the logic library alone and walks it through the title into play.
#include <cstdio>

#include "core/game_state.h"
#include "core/platform.h"
#include "game/frame_driver.h"
#include "game/initial_state.h"
#include "input/key_codes.h"
#include "rules/random.h"

int main() {
    uint32_t tick = 0;
    bool confirm = false;
    platform.readTick = [&] { return tick; };
    platform.readKeyboard = [&](uint8_t keys[256]) {
        for (int i = 0; i < 256; ++i) keys[i] = 0;
        keys[KeyCode::Return] = confirm ? 1 : 0;
        return true;
    };
    game.appActive = 1;
    seedRandom(3);
    initGameState();
    confirm = true;  // Start is under the cursor
    for (int pass = 0; pass < 200; ++pass) {
        tick += 16;
        runLoopPass();
    }
    std::printf("scene %d, stage %d, lives %d\n", int(game.scene), int(game.stage), int(game.lives));
    return game.scene == Scene::Play && game.stage == 1 && game.lives == 3 ? 0 : 1;
}
