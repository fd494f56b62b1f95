// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Plays whole games headless on the real loop pass, from a seed, with chosen inputs and frame intervals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/recording.h"
#include "sim/policies.h"

struct IntervalChoice {
    uint32_t minMs = 16;  // equal min and max: a fixed interval
    uint32_t maxMs = 16;
    double longShare = 0;  // share of passes that take several seconds instead
    uint32_t longMinMs = 2000;
    uint32_t longMaxMs = 6000;
};

struct SimConfig {
    uint64_t seed = 1;
    Policy policy = Policy::Bot;
    IntervalChoice interval;
    int games = 1;
    double maxGameSeconds = 3 * 3600;  // a game still running after this long is cut off
};

struct GameReport {
    int stageReached = 0;
    int score = 0;
    int livesLost = 0;
    double gameSeconds = 0;
    bool endedByGameOver = false;
    bool cutOff = false;
};

struct SimResult {
    std::vector<GameReport> games;
    std::vector<std::string> problems;  // broken invariants, with the pass they happened in
    long long passes = 0;
    uint64_t playedMilliseconds = 0;  // of a replay: the recorded clock's time played
    int mostInPlayOverLimit = 0;
    uint64_t finalDigest = 0;
};

// With `record`, the whole run is recorded in the game's recording format, from the state
// after start-up (its seed field is the run's seed).
SimResult runSimulation(const SimConfig& config, Recording* record = nullptr);

// Plays a recording back pass by pass, a simulated run's or a game's from the window; the
// result's digest must equal the recorded one. Never writes the high score file.
SimResult replayRecording(const Recording& recording);

std::string summarize(const SimConfig& config, const SimResult& result);

// One line per game: stage reached, score, lives lost, game time and how it ended.
std::string describeGames(const SimResult& result);
