// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/record_watching.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "app/game_recordings.h"
#include "app/game_window.h"
#include "app/menu_events.h"
#include "app/window_replay.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "devices/key_bindings.h"
#include "game/recording.h"
#include "game/records.h"
#include "input/key_codes.h"
#include "render/graphics_device.h"
#include "rules/high_score.h"

namespace {

// Playback state between startWatchingRecord and endWatching: the input handlers set stopAsked and
// the next step acts on it, and titleState is the whole game copied at the start and copied back
// at the end.
struct Watching {
    bool on = false;
    bool stopAsked = false;
    int speed = 1;
    Recording recording;
    GameState titleState;  // the game as the player left it on the title
    StickLeans leans;
};
Watching watching;

// The player's bindings from the main window's settings; the defaults when there is no window.
KeyBindings currentKeys() { return game.mainWindow ? game.mainWindow->settings.keys : defaultKeyBindings(); }

void stop() { watching.stopAsked = true; }

void switchSpeed() {
    watching.speed = watching.speed == 1 ? kFastWatchSpeed : 1;
    setWindowReplaySpeed(watching.speed);
}

void takeKey(const SDL_KeyboardEvent& key) {
    // Key-ups and auto-repeats are ignored, so holding Space switches the speed only once.
    if (key.type != SDL_KEYDOWN || key.repeat) return;
    const SDL_Keycode sym = key.keysym.sym;
    if (sym == kFastWatchKey) switchSpeed();
    else if (sym == SDLK_F1 || sym == SDLK_BACKSPACE || keyCodeOf(sym, currentKeys()) == KeyCode::Return) stop();
}

void takePadButton(uint8_t button) {
    // X and Y switch speed before the stop buttons are checked; padConfirm is consulted only for a
    // button in neither list.
    if (button == SDL_CONTROLLER_BUTTON_X || button == SDL_CONTROLLER_BUTTON_Y) return switchSpeed();
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START: return stop();
        default:
            if (button == currentKeys().padConfirm) stop();
            break;
    }
}

// Stick leans do nothing while watching.
void takeStickLean(int, int) {}

void takePlainButton(uint8_t button) {
    if (button == 0) stop();
}

const MenuEventHandlers kWatchingHands = {takeKey, takePadButton, takeStickLean, takePlainButton};

// Back to the title as it was: its state, high.dat's saving, the recorder, its music.
void endWatching() {
    // The replay ends before game is overwritten with the title's copy; only then do high.dat
    // saving and the recorder resume.
    endWindowReplay();
    game = watching.titleState;
    allowHighScoreSaving(true);
    watching.on = false;
    watching.recording = Recording{};
    startRecordingGames();
    // The confirm that stopped the playback acts on nothing behind it.
    holdBackHeldInput();
    invalidatePresentedFrame();
}

}  // namespace

std::string startWatchingRecord(const GameRecord& record) {
    const std::string path = recordingPathOf(record);
    struct stat info {};
    // Only a path confirmed absent gets the missing notice; any other lstat failure goes on to
    // loadRecording and, if that fails, is reported as damaged.
    if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) return "THE RECORDING OF THIS GAME IS MISSING.";
    Recording loaded;
    std::string why;
    if (!loadRecording(path, loaded, why)) {
        std::fprintf(stderr, "pimbleroo: cannot watch %s: %s\n", path.c_str(), why.c_str());
        return "THE RECORDING OF THIS GAME IS DAMAGED: NOTHING TO PLAY.";
    }
    // State changes only after a successful load, so a refused recording leaves the title
    // untouched.
    watching.recording = std::move(loaded);
    watching.titleState = game;
    watching.on = true;
    watching.stopAsked = false;
    watching.speed = 1;
    watching.leans = {};
    // The playback's passes are not a game of the player's: nothing records them.
    stopRecordingGames();
    beginWindowReplay(watching.recording, path, watching.speed);
    invalidatePresentedFrame();
    return "";
}

bool watchingRecord() { return watching.on; }

bool stepWatchingRecord() {
    // When not watching there is nothing to step, and the program goes on.
    if (!watching.on) return true;
    if (!watching.stopAsked && stepWindowReplay()) return true;
    // Taken before endWatching runs; on a quit, the title's state is still put back but its music
    // is not started.
    const bool quit = windowReplayQuit();
    endWatching();
    if (quit) return false;
    playCue(SoundCue::TitleMusic);
    return true;
}

bool watchingTakesEvent(const SDL_Event& event) {
    if (!watching.on) return false;
    takeMenuEvent(event, kWatchingHands, watching.leans);
    // Presses and motions count as taken even when no handler acts on them, so none reaches the
    // title behind; releases and other events pass on.
    return event.type == SDL_KEYDOWN || event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_JOYBUTTONDOWN ||
           event.type == SDL_JOYHATMOTION || event.type == SDL_JOYAXISMOTION || event.type == SDL_CONTROLLERAXISMOTION;
}
