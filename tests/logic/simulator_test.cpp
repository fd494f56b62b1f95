// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Whole games on the real loop pass: determinism and recordings (the long runs that check the
// invariants over a thousand games are in simulator_long_test.cpp).
#include "sim/simulator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/logic/sim_test_configs.h"
#include "tests/support/scratch_dir.h"

TEST(Simulator, TheSameSeedGivesTheSameSummary) {
    for (Policy policy : {Policy::Idle, Policy::Random, Policy::Bot}) {
        SimConfig config = manyGames(policy, 77, 20);
        config.maxGameSeconds = 1200;
        const std::string first = summarize(config, runSimulation(config));
        const std::string second = summarize(config, runSimulation(config));
        EXPECT_EQ(first, second);
        config.seed = 78;
        EXPECT_NE(first, summarize(config, runSimulation(config))) << "the seed matters";
    }
}

TEST(Simulator, ARecordedRunReplaysToTheSameStateAndATamperedOneDoesNot) {
    const SimConfig config = manyGames(Policy::Bot, 31, 3);
    Recording recording;
    const SimResult original = runSimulation(config, &recording);
    ASSERT_GT(recording.passes.size(), 100u);
    EXPECT_EQ(recording.finalDigest, original.finalDigest);

    ScratchDir scratch("pimble-sim-test");
    const std::string path = scratch.file("run.rec");
    ASSERT_TRUE(saveRecording(recording, path));
    Recording loaded;
    std::string error;
    ASSERT_TRUE(loadRecording(path, loaded, error)) << error;
    std::remove(path.c_str());
    EXPECT_EQ(loaded.seed, recording.seed);
    EXPECT_EQ(loaded.passes, recording.passes);
    ASSERT_EQ(loaded.passes.size(), recording.passes.size());
    EXPECT_EQ(replayRecording(loaded).finalDigest, recording.finalDigest);

    // Other arrows for a few seconds in the first game change how everything after it went,
    // though the clock readings stay exactly the same.
    Recording tampered = loaded;
    const size_t from = tampered.passes.size() / 6;
    for (size_t i = from; i < from + 40; ++i)
        tampered.passes[i].flags ^= PassBits::keyFlag(LogicalKey::Left) | PassBits::keyFlag(LogicalKey::Right);
    EXPECT_NE(replayRecording(tampered).finalDigest, recording.finalDigest);
}

TEST(Simulator, ARecordingThatIsCutShortIsRefused) {
    ScratchDir scratch("pimble-sim-test");
    const std::string path = scratch.file("cut.rec");
    Recording recording;
    runSimulation(manyGames(Policy::Random, 5, 1), &recording);
    ASSERT_TRUE(saveRecording(recording, path));
    ASSERT_EQ(truncate(path.c_str(), 30), 0);
    Recording loaded;
    std::string error;
    EXPECT_FALSE(loadRecording(path, loaded, error));
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    std::remove(path.c_str());
}
