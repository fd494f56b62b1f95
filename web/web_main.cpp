// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Pimbleroo on a web page: the desktop's program, one pass a call, run from the browser's frames.
#include <SDL.h>
#include <dirent.h>
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/event_pump.h"
#include "app/game_clock.h"
#include "app/game_recordings.h"
#include "app/game_window.h"
#include "app/help_screen.h"
#include "app/options.h"
#include "app/program_loop.h"
#include "app/results_screen.h"
#include "app/settings_file.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "game/recording.h"
#include "render/graphics_device.h"
#include "rules/high_score.h"
#include "web/web_sound.h"

namespace {

// The game's pass rate; the browser's frames come at whatever rate the display has.
constexpr uint32_t kPassMs = 10;
// After a long stall (a hidden tab, a slow machine) the game goes on from now, not in a rush.
constexpr uint32_t kMostPassesPerFrame = 10;
// Events taken in one frame besides the passes, a bound for a flood of them.
constexpr int kMostCallsPerFrame = 200;

// Browser frames are asked for only while the picture changes: a picture standing still (the
// title, a pause) needs none, and its passes run from a timer at the pass rate instead, which
// spares the browser drawing 60 empty frames a second. A change brings the frames back at once;
// this many frames with none let them go.
constexpr int kStillFramesBeforeTimer = 6;

uint64_t passedUntil = 0;
int stillFrames = 0;
bool onDisplayFrames = true;
bool titleShown = false;
// Passes run since the page opened, for the budgets' pass rate.
uint64_t passesRun = 0;
bool running = false;
// A recording opened on the page; it outlives its playback.
Recording watched;

bool startPageDevices() {
    if (!initWindow()) return false;
    if (initGraphics(gameWindow()) < 0) return false;
    installGraphicsHooks();
    if (initInput(gameWindow()) < 0) return false;
    initJoystick();
    // A browser with no audio plays the game silent, as --no-sound does.
    if (!startPageSound()) std::fprintf(stderr, "pimbleroo: no sound: %s\n", SDL_GetError());
    applySoundAndKeySettings(game.mainWindow->settings);
    platform.pumpMessage = pumpOneEvent;
    // The page rests between the browser's frames, never within a pass.
    platform.sleep = [](uint32_t) {};
    platform.readTick = gameClockTicks;
    platform.requestClose = postClose;
    return true;
}

// The program has ended (Escape, the title's Quit): the best is saved and the recording
// finished, as on the desktop. A page has no end of its own, so its devices stay for the next
// start (playAgain).
void finish() {
    emscripten_cancel_main_loop();
    running = false;
    const int status = endProgram();
    stopPageSound();
    EM_ASM(
        {
            if (Module.onGameEnded) Module.onGameEnded($0);
        },
        status);
}

// One browser frame: the passes due since the last one, each window event taking a call of
// its own as on the desktop.
void browserFrame() {
    const uint64_t now = SDL_GetTicks64();
    if (passedUntil == 0 || now > passedUntil + kMostPassesPerFrame * kPassMs) passedUntil = now - kPassMs;
    const int32_t presentsBefore = game.graphics ? game.graphics->presents : 0;
    int calls = 0;
    while (passedUntil + kPassMs <= now && calls < kMostCallsPerFrame) {
        SDL_PumpEvents();
        const bool event = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        if (!stepProgram()) return finish();
        ++calls;
        if (!event) {
            passedUntil += kPassMs;
            ++passesRun;
        }
    }
    const bool presented = game.graphics && game.graphics->presents != presentsBefore;
    if (presented && !titleShown && game.scene == Scene::Title && !helpScreenOpen() && !resultsCardOpen()) {
        // The page decodes its sounds from now on (web/sound_decoding.js), out of the way of
        // the first pictures.
        titleShown = true;
        EM_ASM({
            if (Module.onTitleShown) Module.onTitleShown();
        });
    }
    stillFrames = presented ? 0 : stillFrames + 1;
    if (presented && !onDisplayFrames) {
        onDisplayFrames = true;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    } else if (onDisplayFrames && stillFrames >= kStillFramesBeforeTimer) {
        onDisplayFrames = false;
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kPassMs);
    }
}

// The data files are packed into /data; the game reads them where it runs, in the player's
// directory (kept in the browser's storage), through links as the desktop's launcher makes.
void linkDataFiles() {
    DIR* data = opendir("/data");
    if (!data) return std::perror("pimbleroo: /data");
    while (const dirent* entry = readdir(data)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string link = "/pimbleroo/" + name;
        unlink(link.c_str());
        if (symlink(("/data/" + name).c_str(), link.c_str()) != 0) std::perror(link.c_str());
    }
    closedir(data);
}

void beginPage(const Recording* replay = nullptr, const std::string& replayPath = "") {
    passedUntil = 0;
    stillFrames = 0;
    onDisplayFrames = true;
    running = true;
    beginProgram(replay, replayPath, 1);
    emscripten_set_main_loop(browserFrame, 0, false);
}

// The state a new process starts from, with the page's devices kept.
void freshProgramState() {
    if (running) {
        // The program under way ends as Escape would end it, quietly: the page starts another.
        emscripten_cancel_main_loop();
        running = false;
        stopRecordingGames();
        endProgram();
    }
    GameState fresh;
    fresh.appActive = game.appActive;
    fresh.mainWindow = game.mainWindow;
    fresh.graphics = game.graphics;
    fresh.inputDevices = game.inputDevices;
    fresh.sound = game.sound;
    game = fresh;
    game.mainWindow->settingsFound = access(kSettingsFile, F_OK) == 0;
    // A playback ended saves nothing; the games after it do.
    allowHighScoreSaving(true);
}

}  // namespace

// The page's overlay starts the program again once it has ended: no reload. As a second start
// on the desktop, it shows How to play only while there is no settings file.
extern "C" EMSCRIPTEN_KEEPALIVE void playAgain() {
    freshProgramState();
    beginPage();
}

extern "C" EMSCRIPTEN_KEEPALIVE double passesSinceStart() { return static_cast<double>(passesRun); }

// Whether the passes run from the browser's frames (true) or from the timer of a picture
// standing still; for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE bool onBrowserFrames() { return onDisplayFrames; }

// Plays the recording at `path` (a file the player opened on the page, or one of the page's
// own) as the desktop's --replay does; false, with the reason on stderr, when it cannot be read.
extern "C" EMSCRIPTEN_KEEPALIVE bool watchRecording(const char* path) {
    std::string error;
    Recording opened;
    if (!loadRecording(path, opened, error)) {
        std::fprintf(stderr, "pimbleroo: %s: %s\n", path, error.c_str());
        return false;
    }
    freshProgramState();
    watched = std::move(opened);
    beginPage(&watched, path);
    return true;
}

int main() {
    linkDataFiles();
    if (chdir("/pimbleroo") != 0) std::perror("pimbleroo: /pimbleroo");
    if (!startPageDevices()) {
        std::fprintf(stderr, "pimbleroo: the page could not start: %s\n", SDL_GetError());
        return 1;
    }
    beginPage();
    return 0;
}
