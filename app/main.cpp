// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Pimbleroo: start-up, the main loop until the window closes, and shutdown.
#include <cstdio>

#include "app/end_signals.h"
#include "app/game_recordings.h"
#include "app/options.h"
#include "app/program_loop.h"
#include "app/startup.h"
#include "app/x_session_end.h"
#include "game/recording.h"
#include "game/records.h"
#include "rules/high_score.h"

int main(int argc, char** argv) {
    catchEndSignals();
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "pimbleroo: %s\n%s", error.c_str(), usageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("pimbleroo %s\n", PIMBLE_VERSION);
        return 0;
    }
    if (options.records) {
        int place = 0;
        for (const GameRecord& r : loadRecords()) std::printf("%s\n", describeRecord(++place, r).c_str());
        return 0;
    }
    // A recording that cannot be played is told before any window opens.
    Recording recording;
    if (!options.replayPath.empty() && !loadRecording(options.replayPath, recording, error)) {
        std::fprintf(stderr, "pimbleroo: %s\n", error.c_str());
        return 2;
    }
    // A failed start-up has shown its message; the status tells scripts and launchers too.
    if (!startDevices()) return 1;
    // The X session ending under the game ends it as Escape does, in the midst of any pass.
    endQuietlyWhenXGoes([] {
        stopRecordingGames();
        saveHighScoreAtExit();
    });
    const bool replay = !options.replayPath.empty();
    beginProgram(replay ? &recording : nullptr, options.replayPath, options.replaySpeed);
    while (stepProgram()) {
    }
    const int status = endProgram();
    releaseAll();
    return status;
}
