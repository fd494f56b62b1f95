// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The small pure rules: colors, the random draw, cells, appearance, layouts and stage setup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "rules/creatures.h"
#include "rules/layouts.h"
#include "rules/random.h"
#include "rules/stage_setup.h"
#include "test_support.h"

using namespace CreatureColor;

TEST(ColorRules, ContestAndAttitudeFollowTheCycle) {
    struct Case {
        int32_t player, creature, outcome, attitude;
    };
    // Color1 beats Color2, Color2 beats Color3 and Color3 beats Color1. A creature the player
    // beats flees, one that beats the player chases, and an equal color is ignored. Any pair with
    // a side outside the three colors (0, 4 or Uncolored) has no contest and no attitude.
    const Case cases[] = {
        {Color1, Color1, ContestOutcome::Draw, Attitude::Ignore},
        {Color1, Color2, ContestOutcome::PlayerWins, Attitude::Flee},
        {Color1, Color3, ContestOutcome::CreatureWins, Attitude::Chase},
        {Color2, Color1, ContestOutcome::CreatureWins, Attitude::Chase},
        {Color2, Color2, ContestOutcome::Draw, Attitude::Ignore},
        {Color2, Color3, ContestOutcome::PlayerWins, Attitude::Flee},
        {Color3, Color1, ContestOutcome::PlayerWins, Attitude::Flee},
        {Color3, Color2, ContestOutcome::CreatureWins, Attitude::Chase},
        {Color3, Color3, ContestOutcome::Draw, Attitude::Ignore},
        {Uncolored, Color1, ContestOutcome::NoContest, Attitude::NoAttitude},
        {Color1, 0, ContestOutcome::NoContest, Attitude::NoAttitude},
        {4, Color2, ContestOutcome::NoContest, Attitude::NoAttitude},
        {Color3, Uncolored, ContestOutcome::NoContest, Attitude::NoAttitude},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(contestOutcome(c.player, c.creature), c.outcome) << c.player << " vs " << c.creature;
        EXPECT_EQ(creatureAttitude(c.player, c.creature), c.attitude) << c.player << " vs " << c.creature;
    }
}

TEST(RandomDraw, RangesAndInvalidArgumentsDrawNothing) {
    FakePlatform fake;
    // A fixed seed makes the thousand draws below the same on every run.
    seedRandom(7);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = randomInRange(1, 10);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 10);
        // A range of one value always yields that value.
        ASSERT_EQ(randomInRange(5, 5), 5);
    }
    const uint64_t before = game.randomState;
    // A range whose high end is below its low end yields 0.
    EXPECT_EQ(randomInRange(3, 2), 0);
    // A negative low end also yields 0.
    EXPECT_EQ(randomInRange(-1, 4), 0);
    // Neither call touches randomState, so a rejected range uses up no draw from the sequence.
    EXPECT_EQ(game.randomState, before);
    // All fifteen bits are used.
    int32_t highest = 0;
    // Over 100000 draws the highest value should pass 32000 but never exceed 32767, so the draws
    // span fifteen bits.
    for (int i = 0; i < 100000; ++i) highest = std::max(highest, drawRandom());
    EXPECT_GT(highest, 32000);
    EXPECT_LE(highest, 32767);
}

TEST(Cells, CornersMapToTheirCells) {
    struct Case {
        float x, y;
        int32_t column, row;
    };
    // Column 1 starts at x 22 and column 2 at x 62, so cells are 40 wide. Row 10 starts at y 426,
    // which is 66+9×40, so rows are 40 high as well. Values 0.1 short of the next cell still fall
    // in the earlier one.
    const Case cases[] = {{22, 66, 1, 1}, {382, 426, 10, 10}, {61.9f, 66, 1, 1}, {62, 66, 2, 1}, {22, 105.9f, 1, 1}};
    for (const Case& c : cases) {
        const Cell cell = cellOf(c.x, c.y);
        EXPECT_EQ(cell.column, c.column) << c.x;
        EXPECT_EQ(cell.row, c.row) << c.y;
    }
    for (int n = 1; n <= 10; ++n) {
        // cellX and cellY give a point that cellOf maps back to the same column and row, for all
        // ten.
        EXPECT_EQ(cellOf(cellX(n), cellY(n)).column, n);
        EXPECT_EQ(cellOf(cellX(n), cellY(n)).row, n);
    }
}

TEST(Appearance, ExactBoundariesAndCarryIntoFading) {
    FakePlatform fake;
    Creature c;
    c.state = CreatureState::Rising;
    c.rise = 16;
    // 0.32 s takes exactly 16 off the rise, so rise falls at 50 per second. It lands on 0, not
    // below.
    game.frameSeconds = 0.32f;  // rise falls by exactly 16
    advanceAppearance(c);
    EXPECT_EQ(c.state, CreatureState::Rising) << "rise exactly 0 is still rising";
    EXPECT_EQ(c.opacity, 0.0f);

    game.frameSeconds = 0.1f;
    advanceAppearance(c);
    EXPECT_EQ(c.state, CreatureState::FadingIn);
    // The whole 0.1 s frame is both the one that leaves Rising and one of fading in, giving 25.5
    // opacity, i.e. 255 per second.
    EXPECT_FLOAT_EQ(c.opacity, 25.5f) << "the frame that ends Rising also fades";

    c.opacity = 250.0f;
    game.frameSeconds = 0;
    advanceAppearance(c);
    // With a zero-length frame opacity stays at exactly 250, and the creature keeps fading.
    EXPECT_EQ(c.state, CreatureState::FadingIn) << "opacity exactly 250 keeps fading";
    game.frameSeconds = 0.01f;
    advanceAppearance(c);
    // 0.01 s adds 2.55, which takes opacity past 250, and the creature becomes Active.
    EXPECT_EQ(c.state, CreatureState::Active);
}

TEST(Layouts, WallCountsOfEveryLayout) {
    FakePlatform fake;
    // Each pair is the count of interior horizontal and vertical walls in one layout. Outer
    // borders are left out of the sums.
    const int expected[kLayoutCount][2] = {{34, 34}, {30, 38}, {34, 34}, {46, 12}, {34, 32}, {34, 34},
                                           {30, 24}, {34, 34}, {26, 38}, {34, 38}, {16, 20}};
    for (int n = 0; n < kLayoutCount; ++n) {
        writeLayout(n);
        int horizontal = 0, vertical = 0;
        for (int c = 1; c <= 10; ++c)
            for (int j = 2; j <= 10; ++j) horizontal += hWall(c, j);
        for (int i = 1; i <= 9; ++i)
            for (int r = 1; r <= 10; ++r) vertical += vWall(i, r);
        EXPECT_EQ(horizontal, expected[n][0]) << "layout " << n;
        EXPECT_EQ(vertical, expected[n][1]) << "layout " << n;
    }
    // A few walls read straight off the pictures.
    writeLayout(3);
    EXPECT_EQ(hWall(1, 3), 1);
    EXPECT_EQ(hWall(2, 3), 0);
    EXPECT_EQ(vWall(2, 3), 1);
    // The title layout matches layout 3 at two of these walls but has a horizontal wall at (3,3)
    // where layout 3 has none.
    writeLayout(kTitleLayout);
    EXPECT_EQ(vWall(2, 3), 1);
    EXPECT_EQ(hWall(3, 3), 1);
    EXPECT_EQ(hWall(2, 3), 0);
}

TEST(StageSetup, StartUpLeavesTheTitleConfiguration) {
    FakePlatform fake;
    fake.startProgram(3);
    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_EQ(game.stage, 0);
    // On the title screen creatureCount is 2, and creatures 0 through 2 (three of them) are set
    // rising.
    EXPECT_EQ(game.creatureCount, 2);
    EXPECT_EQ(game.activeLimit, 3);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.highScore, 0);
    EXPECT_EQ(fake.cues, std::vector<int32_t>{SoundCue::TitleMusic});
    for (int i = 0; i <= 2; ++i) {
        const Creature& c = game.creatures[i];
        EXPECT_EQ(c.state, CreatureState::Rising);
        EXPECT_EQ(c.rise, 32.0f);
        EXPECT_EQ(c.species, 0);
        EXPECT_EQ(c.speed, 80);
        // Creature i takes color i+1, so the three show one of each color.
        EXPECT_EQ(c.color, i + 1);
        EXPECT_EQ(c.direction, Direction::Down);
        const Cell cell = cellOf(c.x, c.y);
        // Each title creature starts inside columns and rows 3 to 8, away from the border cells.
        EXPECT_TRUE(cell.column >= 3 && cell.column <= 8 && cell.row >= 3 && cell.row <= 8);
    }
    for (int k = 3; k <= 14; ++k) EXPECT_EQ(game.creatures[k].state, CreatureState::Absent);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(hWall(n, 1), 1);
        EXPECT_EQ(hWall(n, 11), 1);
        EXPECT_EQ(vWall(0, n), 1);
        EXPECT_EQ(vWall(10, n), 1);
    }
    EXPECT_EQ(hWall(3, 3), 1) << "title layout";
}

TEST(StageSetup, CountsQueueAndLayoutByStage) {
    FakePlatform fake;
    fake.startProgram();
    // Row (s-1)/5 and column (s-1)%5 give 3+row+column creatures. Stage 1 has 3, and stage 30 (row
    // 5, column 4) has 12.
    const int countsByRow[6][5] = {{3, 4, 5, 6, 7},  {4, 5, 6, 7, 8},   {5, 6, 7, 8, 9},
                                   {6, 7, 8, 9, 10}, {7, 8, 9, 10, 11}, {8, 9, 10, 11, 12}};
    Creature& player = game.creatures[0];
    for (int s = 1; s <= 30; ++s) {
        game.stage = s;
        game.pickups[1].state = CreatureState::Active;
        // What the end of a stage may leave behind: running clocks, a player mid-step.
        game.introClock = game.clearClock = game.gameOverClock = 390;
        game.bonusFraction = game.pickupTimer = 0.7f;
        player.state = CreatureState::KnockedOut;
        player.moving = 1;
        player.targetX = player.targetY = 300;
        player.rise = player.opacity = -1;
        player.speed = 140;
        setupStage();
        // The active limit rises by one every five stages, from 3 on stages 1–5 to 8 on stages
        // 26–30.
        EXPECT_EQ(game.activeLimit, 3 + (s - 1) / 5) << s;
        EXPECT_EQ(game.creatureCount, countsByRow[(s - 1) / 5][(s - 1) % 5]) << s;
        EXPECT_EQ(game.pickups[1].state, CreatureState::Absent);
        EXPECT_EQ(game.introClock, 0.0f);
        EXPECT_EQ(game.clearClock, 500.0f);
        EXPECT_EQ(game.gameOverClock, 500.0f);
        EXPECT_EQ(game.bonusFraction, 0.0f);
        EXPECT_EQ(game.pickupTimer, 0.0f);
        EXPECT_FLOAT_EQ(game.timeLeft, 100.9f);
        EXPECT_EQ(player.state, CreatureState::Absent);
        EXPECT_EQ(player.moving, 0);
        EXPECT_EQ(player.targetX, 0.0f);
        EXPECT_EQ(player.targetY, 0.0f);
        EXPECT_EQ(player.rise, 32.0f);
        EXPECT_EQ(player.opacity, 0.0f);
        EXPECT_EQ(player.speed, 90.0f);
        for (int k = 1; k <= game.creatureCount; ++k) {
            EXPECT_EQ(game.creatures[k].state, CreatureState::Queued);
            EXPECT_EQ(game.creatures[k].color, Uncolored);
            EXPECT_TRUE(game.creatures[k].species >= 1 && game.creatures[k].species <= 7);
        }
        for (int k = game.creatureCount + 1; k <= 15; ++k) EXPECT_EQ(game.creatures[k].state, CreatureState::Absent);
    }
    // Stage 30: the whole queue, layout 0.
    const float xs[13] = {0, 442, 478, 514, 550, 586, 586, 550, 514, 478, 442, 442, 478};
    const float ys[13] = {0, 90, 90, 90, 90, 90, 126, 126, 126, 126, 126, 162, 162};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(game.creatures[k].x, xs[k]) << k;
        EXPECT_EQ(game.creatures[k].y, ys[k]) << k;
    }
    // Copies the state stage 30 left, rewrites layout 0 and compares the wall arrays byte for
    // byte, which proves stage 30 used layout 0.
    GameState stage30 = game;
    writeLayout(0);
    EXPECT_EQ(0, std::memcmp(stage30.hWalls, game.hWalls, sizeof game.hWalls));
    EXPECT_EQ(0, std::memcmp(stage30.vWalls, game.vWalls, sizeof game.vWalls));
}

TEST(StageSetup, PlayerColorIsDrawnOnlyOnStageOne) {
    FakePlatform fake;
    fake.startProgram(11);
    bool seen[4] = {};
    for (int i = 0; i < 60; ++i) {
        game.stage = 1;
        // On stage 1 the player's color is drawn from 1 to 3. Sixty tries under seed 11 must hit
        // all three.
        setupStage();
        const int32_t color = game.creatures[0].color;
        ASSERT_TRUE(color >= 1 && color <= 3);
        seen[color] = true;
        game.creatures[0].color = Color2;
        game.creatures[0].direction = Direction::Left;
        game.stage = 2;
        // Stage 2 keeps the hand-set color and direction, but it still resets the player to Absent
        // at speed 90.
        setupStage();
        EXPECT_EQ(game.creatures[0].color, Color2);
        EXPECT_EQ(game.creatures[0].direction, Direction::Left);
        EXPECT_EQ(game.creatures[0].state, CreatureState::Absent);
        EXPECT_EQ(game.creatures[0].speed, 90.0f);
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}
