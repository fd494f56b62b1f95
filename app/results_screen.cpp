// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/results_screen.h"

#include "app/game_clock.h"
#include "app/game_recordings.h"
#include "app/game_window.h"
#include "app/menu_events.h"
#include "app/results_card.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "core/save_failures.h"
#include "devices/input_devices.h"
#include "devices/key_bindings.h"
#include "input/key_codes.h"
#include "render/graphics_device.h"

namespace {

// One screen for the whole program; closeResultsScreen replaces it with a fresh one.
struct ResultsScreen {
    ResultsCard card;
    bool leavingGameOver = false;  // the confirm was taken: the card follows the fade-out
    int64_t bestBeforeGame = 0;    // as shown on the title before the game
    StickLeans leans;
};
ResultsScreen results;

KeyBindings currentKeys() { return game.mainWindow ? game.mainWindow->settings.keys : defaultKeyBindings(); }

void openCard() {
    GameRecord played;
    const bool recorded = recordOfGameUnderWay(played);
    // With no record of the game under way, one is built from the live game: its score times 100,
    // the same scale as the best below, and its stage, at least 1.
    if (!recorded) played = {int64_t{game.score} * 100, std::max(1, game.stage), "", 0, kDefaultInitials};
    openResultsCard(results.card, played, recorded, loadRecords(), results.bestBeforeGame,
                    int64_t{game.highScore} * 100, lastSaveFailed() ? saveFailureNotice() : "");
    // Escape or the window's close on the card keeps the game with the default initials.
    setInitialsOfGameUnderWay(results.card.game.initials);
    // Each card starts with no stick lean remembered.
    results.leans = {};
    // Paired with the releaseGameClock in closeCard.
    holdGameClock();
}

// On to the title: the clock goes on where it stopped, and whatever is still held from here
// acts on nothing there (the confirm would otherwise start a game).
void closeCard() {
    // Saved again on closing, now with the initials chosen, or with the defaults that a Skip
    // restored.
    setInitialsOfGameUnderWay(results.card.game.initials);
    holdBackHeldInput();
    releaseGameClock();
    invalidatePresentedFrame();
}

void press(CardPress what) {
    const std::string before = results.card.game.initials;
    const int initial = results.card.initial;
    if (pressResultsCard(results.card, what)) return closeCard();
    // The cursor sound plays only when a letter or the chosen initial changed, so Left on the
    // first initial is silent.
    if (results.card.game.initials != before || results.card.initial != initial) playCue(SoundCue::CursorMove);
}

void takeKey(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN) return;
    // Backspace skips whatever the bindings say, and only on a fresh press.
    if (key.keysym.sym == SDLK_BACKSPACE) {
        if (!key.repeat) press(CardPress::Skip);
        return;
    }
    // Arrow keys also act on auto-repeat, so a held key steps through the letters; Return acts
    // only on a fresh press.
    switch (keyCodeOf(key.keysym.sym, currentKeys())) {
        case KeyCode::Up: press(CardPress::Up); break;
        case KeyCode::Down: press(CardPress::Down); break;
        case KeyCode::Left: press(CardPress::Left); break;
        case KeyCode::Right: press(CardPress::Right); break;
        case KeyCode::Return:
            if (!key.repeat) press(CardPress::Confirm);
            break;
        default: break;
    }
}

void takePadButton(uint8_t button) {
    // Checked before the switch, so a padConfirm bound to B or Back confirms instead of skipping.
    if (button == currentKeys().padConfirm) return press(CardPress::Confirm);
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return press(CardPress::Up);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return press(CardPress::Down);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return press(CardPress::Left);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return press(CardPress::Right);
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START: return press(CardPress::Confirm);
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return press(CardPress::Skip);
        default: break;
    }
}

void takeStickLean(int axis, int lean) {
    // Axis 0 moves between initials and the other axis changes a letter; a negative lean counts as
    // Left or Up.
    if (axis == 0) press(lean < 0 ? CardPress::Left : CardPress::Right);
    else press(lean < 0 ? CardPress::Up : CardPress::Down);
}

void takePlainButton(uint8_t button) {
    if (button == 0) press(CardPress::Confirm);
}

const MenuEventHandlers kCardHands = {takeKey, takePadButton, takeStickLean, takePlainButton};

std::string confirmKeysText() {
    const KeyBindings keys = currentKeys();
    std::string text;
    // Joins every bound Return key that is not SDLK_UNKNOWN with commas, then the pad's confirm
    // button; with no keys the text starts with "PAD ".
    for (SDL_Keycode key : keys.keys[LogicalKey::Return])
        if (key != SDLK_UNKNOWN) text += (text.empty() ? "" : ", ") + std::string(SDL_GetKeyName(key));
    return text + (text.empty() ? "PAD " : ", PAD ") + padButtonName(keys.padConfirm);
}

}  // namespace

bool resultsCardOpen() { return results.card.open; }

void closeResultsScreen() { results = ResultsScreen{}; }

void watchForGameEnd() {
    // A replay, or a game with no help image to cut the card from, goes straight to the title.
    if (!helpSheetLoaded()) return;
    // A confirm on the game-over screen shows as Play fading out towards the title. It is only
    // noted here; the card opens on a later pass, once the scene has left Play.
    const bool confirmTaken =
        game.scene == Scene::Play && game.fadeState == FadeState::FadeOut && game.nextScene == Scene::Title;
    if (confirmTaken) results.leavingGameOver = true;
    else if (results.leavingGameOver && game.scene != Scene::Play) {
        results.leavingGameOver = false;
        openCard();
    } else if (game.scene == Scene::Title) results.bestBeforeGame = int64_t{game.highScore} * 100;
}

bool resultsCardTakesEvent(const SDL_Event& event) {
    if (!results.card.open) return false;
    return takeMenuEvent(event, kCardHands, results.leans);
}

void showResultsCardFrame() {
    if (!results.card.open) return;
    // The confirm keys are named afresh on each frame, so a change of bindings shows at once.
    renderHelpFrame(resultsCardSprites(results.card, confirmKeysText()));
    restoreDevice();
}
