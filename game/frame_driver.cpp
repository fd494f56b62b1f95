// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/frame_driver.h"

#include "core/game_state.h"
#include "core/platform.h"
#include "game/menus.h"
#include "input/input_mapping.h"
#include "rules/high_score.h"
#include "rules/play.h"
#include "rules/stage_setup.h"

namespace {

void runSceneUpdate() {
    switch (game.scene) {
        case Scene::Title: updateTitleMenu(); break;
        case Scene::Play: updatePlay(); break;
        case Scene::Pause: updatePauseMenu(); break;
        default: break;
    }
}

void runEntryActions() {
    if (game.nextScene == Scene::Title) {
        playCue(SoundCue::TitleMusic);
        game.menuCursor = 1;
        game.stage = 0;
        setupStage();
    } else if (game.nextScene == Scene::Play) {
        game.stage = 1;
        setupStage();
        playCue(SoundCue::StageMusic1);
        game.lives = 3;
        game.score = 0;
    }
}

void advanceFade() {
    if (game.fadeState == FadeState::FadeOut) {
        game.fadeLevel = game.fadeLevel - 1100.0f * game.frameSeconds;
        if (game.fadeLevel <= 0.0f) {
            game.fadeLevel = 0;
            game.scene = game.nextScene;
            game.fadeState = FadeState::FadeIn;
            runEntryActions();
        }
    } else {
        game.fadeLevel = game.fadeLevel + 700.0f * game.frameSeconds;
        if (!(game.fadeLevel < 255.0f)) {
            game.fadeLevel = 255;
            game.fadeState = FadeState::NoFade;
        }
    }
}

void stepClock() {
    game.frameTick = platform.readTick();
    // Read as a signed difference, so the wrap of the 32-bit tick count is harmless.
    const int32_t elapsed = static_cast<int32_t>(game.frameTick - game.lastTick);
    game.frameSeconds = static_cast<float>(elapsed) * 0.001f;
    game.lastTick = game.frameTick;
    game.phase = game.phase + game.frameSeconds;
    if (game.phase >= 1.0f) game.phase = game.phase - 1.0f;
}

}  // namespace

void updateFrame() {
    if (!game.appActive) return;
    if (game.fadeState == FadeState::NoFade) runSceneUpdate();
    else advanceFade();
    stepClock();
}

bool runLoopPass() {
    const PumpResult message = platform.pumpMessage();
    if (message == PumpResult::Quit) return false;
    if (message == PumpResult::Handled) return true;
    platform.sleep(10);
    pollInput();
    updateFrame();
    // The best shown never falls below the score. Raised here, on every pass that draws, so
    // whatever fills renderFrame (the window, the simulator, a test) sees the same state.
    raiseShownHighScore();
    platform.renderFrame();
    platform.restoreDevice();
    return true;
}
