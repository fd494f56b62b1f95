// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Game states that touch every layer, set field by field, for pixel tests and
// benchmarks that must not depend on the play rules.
#pragma once

#include "core/game_state.h"
#include "tests/render/frame_test_support.h"

// A fresh game state that keeps the graphics device.
inline void resetGameKeepingDevice() {
    GraphicsDevice* device = game.graphics;
    game = GameState{};
    game.graphics = device;
}

// The title behind its menu, with a maze of scattered walls.
inline void setSampleTitle() {
    resetGameKeepingDevice();
    closeOuterWalls();
    for (int c = 1; c <= 10; ++c)
        for (int j = 2; j <= 10; ++j) hWall(c, j) = (c + j) % 3 == 0;
    game.highScore = 777;
}

// Stage 13 with twelve creatures in every state, pickups and the clear message; one
// queued creature is half under the exit cover.
inline void setBusyPlay(int32_t scene, int32_t fade) {
    resetGameKeepingDevice();
    game.scene = scene;
    game.stage = 13;
    game.wallStyle = 1;
    game.lives = 3;
    game.score = 4321;
    game.highScore = 4321;  // as the loop pass leaves it before drawing: never below the score
    game.timeLeft = 57.3f;
    game.phase = 0.8f;
    game.fadeState = fade;
    game.fadeLevel = fade == FadeState::NoFade ? 255 : 140.5f;
    game.introClock = 400;
    game.clearClock = 140;
    game.gameOverClock = 500;
    closeOuterWalls();
    for (int c = 1; c <= 10; ++c)
        for (int j = 2; j <= 10; ++j) hWall(c, j) = (c * 7 + j * 3) % 4 == 0;
    for (int i = 1; i <= 9; ++i)
        for (int r = 1; r <= 10; ++r) vWall(i, r) = (i * 5 + r) % 3 == 0;
    for (int n = 0; n <= 12; ++n) {
        Creature& cr = game.creatures[n];
        cr.species = n % 8;
        cr.color = 1 + n % 3;
        cr.direction = n % 4;
        cr.x = 22.0f + 31.3f * n;
        cr.y = 66.0f + 23.7f * n;
        cr.opacity = 20.0f * n;
        cr.rise = 2.5f * n;
        const int32_t fieldStates[4] = {CreatureState::Active, CreatureState::FadingIn, CreatureState::KnockedOut,
                                        CreatureState::Rising};
        cr.state = n >= 9 ? CreatureState::Queued : fieldStates[n % 4];
        if (cr.state == CreatureState::Queued) {
            cr.color = CreatureColor::Uncolored;
            cr.x = n == 9 ? 444.0f : 480.0f + 36 * (n - 10);
            cr.y = n == 9 ? 40.0f : 100.0f;
        }
    }
    game.pickups[0] = Pickup{142, 186, CreatureState::Rising, 0, 12.5f};
    game.pickups[1] = Pickup{302, 226, CreatureState::Active, 1, 0};
}
