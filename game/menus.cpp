// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/menus.h"

#include "core/game_state.h"
#include "core/platform.h"

namespace {

// Acts once per press: the latch stays set until the poll sees the button up.
bool takePress(uint8_t held, uint8_t& latch) {
    if (!held || latch) return false;
    latch = 1;
    return true;
}

}  // namespace

void updateTitleMenu() {
    InputState& in = game.input;
    // The cursor moves before Confirm is read, so Up + Return on Quit starts a game.
    if (game.menuCursor != 1 && takePress(in.upHeld, in.upLatch)) {
        game.menuCursor = game.menuCursor - 1;
        playCue(SoundCue::CursorMove);
    } else if (game.menuCursor != 2 && takePress(in.downHeld, in.downLatch)) {
        game.menuCursor = game.menuCursor + 1;
        playCue(SoundCue::CursorMove);
    }
    if (!takePress(in.confirmHeld, in.confirmLatch)) return;
    if (game.menuCursor == 1) {
        stopMusic(SoundCue::TitleMusic);
        game.fadeState = FadeState::FadeOut;
        game.nextScene = Scene::Play;
        game.wallStyle = 1;
        playCue(SoundCue::GameStart);
    } else if (game.menuCursor == 2) {
        requestClose();
    }
}

void updatePauseMenu() {
    InputState& in = game.input;
    // Confirm is read before the cursor moves, the reverse of the title menu.
    if (takePress(in.confirmHeld, in.confirmLatch)) {
        if (game.menuCursor == 1) {
            playCue(SoundCue::PauseToggle);
            game.scene = Scene::Play;
        } else if (game.menuCursor == 2) {
            game.fadeState = FadeState::FadeOut;
            game.nextScene = Scene::Title;
        }
    }
    if (game.menuCursor == 2 && takePress(in.upHeld, in.upLatch)) {
        game.menuCursor = 1;
        playCue(SoundCue::CursorMove);
    }
    if (game.menuCursor == 1 && takePress(in.downHeld, in.downLatch)) {
        game.menuCursor = 2;
        playCue(SoundCue::CursorMove);
    }
}
