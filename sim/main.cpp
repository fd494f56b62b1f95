// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// pimbleroo-sim: plays games headless and checks the rules' invariants on every pass.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/simulator.h"

namespace {

// Prints the option summary to stderr. main calls it for an unknown option or an option missing
// its value, then exits with 2.
void usage() {
    std::fprintf(stderr,
                 "usage: pimbleroo-sim [--games N] [--seed S] [--policy idle|random|bot]\n"
                 "                     [--interval MS | --interval MIN:MAX] [--long-share P]\n"
                 "                     [--max-game-seconds S] [--per-game] [--record FILE] [--replay FILE]\n"
                 "Plays N games from the seed and prints a summary; exits 1 if an invariant broke.\n"
                 "--replay plays a recording (the simulator's or the game's) and checks its final state:\n"
                 "exit 0 when it matches, 1 when not (or an invariant broke), 2 when the file cannot be\n"
                 "read, 3 when it was cut short (played up to its last complete piece).\n");
}

// Tries MIN:MAX first and then a single number that fixes both ends. For example, "16:33" gives 16
// to 33 ms and "16" gives exactly 16 ms. Returns false, leaving the range as it was, when neither
// form parses.
bool parseInterval(const char* text, IntervalChoice& choice) {
    unsigned a = 0, b = 0;
    // MIN must not exceed MAX, since chooseInterval draws a uniform integer between them.
    if (std::sscanf(text, "%u:%u", &a, &b) == 2 && a <= b) {
        choice.minMs = a, choice.maxMs = b;
        return true;
    }
    if (std::sscanf(text, "%u", &a) == 1) {
        choice.minMs = choice.maxMs = a;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    SimConfig config;
    // Replaces the header's fixed 16 ms default with passes of 0 to 500 ms. There are no long
    // passes unless --long-share is given; when there are, they take 2000 to 6000 ms.
    config.interval = {0, 500, 0.0, 2000, 6000};
    std::string recordPath, replayPath;
    bool perGame = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--per-game") {
            perGame = true;
            continue;
        }
        // Every option except --per-game takes the next argument as its value. At the end of argv
        // there is none, so ok starts false and the option is rejected.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (arg == "--games" && ok) config.games = std::atoi(value);
        else if (arg == "--seed" && ok) config.seed = std::strtoull(value, nullptr, 10);
        else if (arg == "--policy" && ok) ok = parsePolicy(value, config.policy);
        else if (arg == "--interval" && ok) ok = parseInterval(value, config.interval);
        else if (arg == "--long-share" && ok) config.interval.longShare = std::atof(value);
        else if (arg == "--max-game-seconds" && ok) config.maxGameSeconds = std::atof(value);
        else if (arg == "--record" && ok) recordPath = value;
        else if (arg == "--replay" && ok) replayPath = value;
        else ok = false;
        if (!ok) {
            usage();
            return 2;
        }
        // Skips the value just consumed.
        ++i;
    }

    // With --replay, the game-count, policy and interval options are not used: the recording's own
    // passes drive the game.
    if (!replayPath.empty()) {
        Recording recording;
        std::string error;
        if (!loadRecording(replayPath, recording, error)) {
            std::fprintf(stderr, "pimbleroo-sim: %s\n", error.c_str());
            return ReplayStatus::Unreadable;
        }
        const SimResult result = replayRecording(recording);
        // A recording without its end has no final digest to compare, so only the invariants
        // decide. The result is cut short when none broke and a mismatch otherwise.
        if (!recording.complete) {
            std::printf("replayed %s (recorded by %s): %s\n", replayPath.c_str(), recording.recordedBy.c_str(),
                        cutShortReplayLine(recording.passes.size(), result.playedMilliseconds).c_str());
            for (const std::string& p : result.problems) std::printf("  ! %s\n", p.c_str());
            return result.problems.empty() ? ReplayStatus::CutShort : ReplayStatus::Mismatch;
        }
        const bool same = result.finalDigest == recording.finalDigest;
        std::printf("replayed %zu passes (recorded by %s): final state %016llx, recorded %016llx: %s\n",
                    recording.passes.size(), recording.recordedBy.c_str(),
                    static_cast<unsigned long long>(result.finalDigest),
                    static_cast<unsigned long long>(recording.finalDigest), same ? "match" : "MISMATCH");
        for (const std::string& p : result.problems) std::printf("  ! %s\n", p.c_str());
        // A match needs both equal digests and no broken invariant.
        return same && result.problems.empty() ? ReplayStatus::Match : ReplayStatus::Mismatch;
    }

    Recording recording;
    // A recording is built only when --record names a file. Passing nullptr skips the recorder
    // entirely.
    const SimResult result = runSimulation(config, recordPath.empty() ? nullptr : &recording);
    if (perGame) std::fputs(describeGames(result).c_str(), stdout);
    std::fputs(summarize(config, result).c_str(), stdout);
    // The summary is printed before saving, so a failed write still shows the results but exits
    // with 2.
    if (!recordPath.empty() && !saveRecording(recording, recordPath)) {
        std::fprintf(stderr, "cannot write recording %s\n", recordPath.c_str());
        return 2;
    }
    // Exits with 1 when any invariant broke in any game, 0 otherwise.
    return result.problems.empty() ? 0 : 1;
}
