// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/program_loop.h"

#include <ctime>

#include "app/event_pump.h"
#include "app/game_clock.h"
#include "app/game_recordings.h"
#include "app/help_screen.h"
#include "app/late_failure.h"
#include "app/record_watching.h"
#include "app/results_screen.h"
#include "app/window_replay.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "game/frame_driver.h"
#include "game/initial_state.h"
#include "render/graphics_device.h"
#include "rules/high_score.h"
#include "rules/random.h"

namespace {

enum class Phase { FirstStart, Play, Replay, Ended };

struct Program {
    Phase phase = Phase::Ended;
    bool gameStarted = false;
    bool helpImageDue = false;  // the help screen's image, loaded once the first frame is out
    int status = 0;
};
Program program;

void startPlay() {
    startGameState();
    program.gameStarted = true;
    startRecordingGames();
    program.phase = Phase::Play;
}

bool end() {
    program.phase = Phase::Ended;
    return false;
}

}  // namespace

void beginProgram(const Recording* replay, const std::string& replayPath, int replaySpeed) {
    program = Program{};
    // Begun anew (the page's next game) after Escape on a screen of ours: none is open, and the
    // game's clock runs.
    closeResultsScreen();
    releaseGameClock();
    if (replay) {
        startGameState();
        program.gameStarted = true;
        beginWindowReplay(*replay, replayPath, replaySpeed);
        program.phase = Phase::Replay;
        return;
    }
    // The help image is a big picture to decode: the title's first frame does not wait for it.
    // A first start shows how to play before the title; Escape there ends the program.
    if (firstStartDue()) enableHelpScreen();
    else program.helpImageDue = true;
    if (openFirstStartHelp()) program.phase = Phase::FirstStart;
    else startPlay();
}

bool stepProgram() {
    switch (program.phase) {
        case Phase::FirstStart:
            if (!runHelpScreenPass()) return end();
            if (!helpScreenOpen()) {
                noteFirstStartHelpSeen();
                startPlay();
            }
            return true;
        case Phase::Play:
            // While the results card or the help screen is open the game's pass does not run:
            // the recorder sees nothing. A record watched from there plays its own passes.
            if (watchingRecord()) {
                if (stepWatchingRecord()) return true;
            } else if (resultsCardOpen() || helpScreenOpen()) {
                if (runHelpScreenPass()) return true;
            } else if (runLoopPass()) {
                watchForGameEnd();
                if (program.helpImageDue && (!game.graphics || game.graphics->presents > 0)) {
                    program.helpImageDue = false;
                    enableHelpScreen();
                }
                return true;
            }
            stopRecordingGames();
            return end();
        case Phase::Replay:
            if (stepWindowReplay()) return true;
            program.status = endWindowReplay();
            return end();
        case Phase::Ended: break;
    }
    return false;
}

int endProgram() {
    // Escape, the window's close, the title's Quit and an end signal all end the loop: a best
    // made since the last save point is kept (a replay saves nothing).
    if (program.gameStarted) saveHighScoreAtExit();
    // A sound font that failed once the game ran is a failed start, only later.
    if (startupFailedLate()) {
        reportLateStartupFailure();
        return 1;
    }
    return program.status;
}

void startGameState() {
    game.lastTick = platform.readTick();
    seedRandom(static_cast<uint64_t>(std::time(nullptr)));
    initGameState();
}

bool runHelpScreenPass() {
    const PumpResult message = pumpOneEvent();
    if (message == PumpResult::Quit) return false;
    if (message != PumpResult::NoMessage) return true;
    if (resultsCardOpen()) {
        restBetweenPasses(10);
        showResultsCardFrame();
    } else if (helpScreenOpen()) {
        restBetweenPasses(10);
        showHelpScreenFrame();
    }
    return true;
}
