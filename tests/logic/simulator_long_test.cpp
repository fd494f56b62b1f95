// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A thousand whole games of each kind of player on the real loop pass, every invariant checked
// after every pass. Labelled slow: the quick loop of `ctest -LE 'window|slow'` leaves them out,
// the test command runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sim/simulator.h"
#include "tests/logic/sim_test_configs.h"

#ifndef PIMBLE_SIM_GAMES
#define PIMBLE_SIM_GAMES 1000
#endif

namespace {

void expectCleanRun(const SimConfig& config) {
    const SimResult result = runSimulation(config);
    const std::string summary = summarize(config, result);
    std::printf("%s", summary.c_str());
    EXPECT_TRUE(result.problems.empty()) << summary;
    ASSERT_EQ(static_cast<int>(result.games.size()), config.games);
    int finished = 0;
    for (const GameReport& g : result.games) {
        EXPECT_GE(g.stageReached, 1);
        EXPECT_LE(g.livesLost, 3);
        finished += g.endedByGameOver;
    }
    EXPECT_GT(finished, 0) << "some games must reach a game over and come back to the title";
}

}  // namespace

TEST(Simulator, RandomPressesBreakNoInvariant) { expectCleanRun(manyGames(Policy::Random, 1001, PIMBLE_SIM_GAMES)); }

TEST(Simulator, BotBreaksNoInvariant) { expectCleanRun(manyGames(Policy::Bot, 2002, PIMBLE_SIM_GAMES)); }
