// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/initial_state.h"

#include "core/game_state.h"
#include "core/platform.h"
#include "rules/high_score.h"
#include "rules/stage_setup.h"

// Sets the fields runEntryActions sets for the title and starts its music.
void initGameState() {
    game.wallStyle = 1;
    game.stage = 0;
    game.score = 0;
    game.lives = 3;
    game.nextScene = Scene::Title;
    playCue(SoundCue::TitleMusic);
    game.menuCursor = 1;
    setupStage();
    // The border entries are set after setupStage, so they stand over whatever it left.
    for (int c = 1; c <= 10; ++c) {
        hWall(c, 1) = 1;
        hWall(c, 11) = 1;
    }
    for (int r = 1; r <= 10; ++r) {
        vWall(0, r) = 1;
        vWall(10, r) = 1;
    }
    // The best score is loaded last.
    loadHighScore();
}
