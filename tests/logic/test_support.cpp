// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "test_support.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "game/frame_driver.h"
#include "game/initial_state.h"
#include "rules/creatures.h"
#include "rules/random.h"

// Saves the current directory so the destructor can return to it, then moves into a fresh
// directory made by mkdtemp, which fills in the XXXXXX of the writable pattern array in place.
FakePlatform::FakePlatform() {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) previousDirectory = cwd;
    char pattern[] = "/tmp/pimble-test-XXXXXX";
    directory = mkdtemp(pattern);
    EXPECT_EQ(chdir(directory.c_str()), 0);

    // The hooks below are set after resetPlatform runs, so they are the ones in force when a test
    // starts passing.
    game = GameState{};
    resetPlatform();
    // Every hook captures this and reads the fields only when called, so changing tick, keys or
    // joystick between passes takes effect at once, and the object must outlive every pass that
    // calls them.
    platform.readTick = [this] { return tick; };
    platform.readKeyboard = [this](uint8_t out[256]) {
        if (keyboardFails) return false;
        std::copy(keys, keys + 256, out);
        return true;
    };
    platform.readJoystick = [this](JoystickState& state) {
        // Only an Ok result writes the caller's state; any other result leaves it as it was.
        if (joystickResult == JoystickRead::Ok) state = joystick;
        return joystickResult;
    };
    platform.playCue = [this](int32_t cue) { cues.push_back(cue); };
    platform.stopMusic = [this](int32_t cue) { stoppedMusic.push_back(cue); };
    platform.requestClose = [this] { ++closeRequests; };
    platform.renderFrame = [this] {
        ++renders;
        return int32_t{0};
    };
}

// Undoes the constructor in reverse: the hooks that point into this object are reset first, then
// the old directory is restored and the temporary one removed, with any removal error ignored.
FakePlatform::~FakePlatform() {
    resetPlatform();
    if (!previousDirectory.empty()) {
        EXPECT_EQ(chdir(previousDirectory.c_str()), 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

void FakePlatform::startProgram(uint64_t seed) {
    game.appActive = 1;
    // lastTick matches the clock, so the first pass measures only its own step.
    game.lastTick = tick;
    seedRandom(seed);
    initGameState();
}

void FakePlatform::pass(uint32_t milliseconds) {
    tick += milliseconds;
    runLoopPass();
}

void FakePlatform::passes(int count, uint32_t milliseconds) {
    for (int i = 0; i < count; ++i) pass(milliseconds);
}

void FakePlatform::releaseAll() { std::fill(keys, keys + 256, 0); }

void FakePlatform::tap(uint8_t key, uint32_t milliseconds) {
    press(key);
    pass(milliseconds);
    release(key);
    pass(milliseconds);
}

void FakePlatform::scriptDraws(std::vector<int32_t> values) {
    scriptedDraws = std::move(values);
    drawsTaken = 0;
    // Draws past the end of the list return 0: with values {4, 9} the draws are 4, 9, 0, 0 and so
    // on, while drawsTaken keeps counting.
    platform.drawRandom = [this] {
        const size_t next = drawsTaken++;
        return next < scriptedDraws.size() ? scriptedDraws[next] : 0;
    };
}

bool FakePlatform::played(int32_t cue) const { return countOf(cue) > 0; }

// Each entry of the cue record is counted, so a cue played twice counts 2.
int FakePlatform::countOf(int32_t cue) const { return static_cast<int>(std::count(cues.begin(), cues.end(), cue)); }

void placeAt(Creature& c, int column, int row) {
    c.x = cellX(column);
    c.y = cellY(row);
    // Clearing moving leaves the creature at rest on the cell.
    c.moving = 0;
}
