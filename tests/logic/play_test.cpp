// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The play update: pickups, contests, points, lives, the stage sequences and pause entry.
#include "rules/play.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "input/key_codes.h"
#include "rules/creatures.h"
#include "rules/random.h"
#include "rules/stage_setup.h"
#include "test_support.h"

namespace {

bool highScoreFileExists() {
    FILE* file = std::fopen("high.dat", "rb");
    if (file) std::fclose(file);
    return file != nullptr;
}

// A game in Play at stage `stage`, past its intro, player Active on (5, 5); no fade running.
class PlayTest : public ::testing::Test {
  protected:
    FakePlatform fake;
    Creature& player = game.creatures[0];

    void SetUp() override { startStage(2); }

    void startStage(int stage) {
        fake.startProgram(9);
        game.scene = Scene::Play;
        game.stage = stage;
        setupStage();
        game.lives = 3;
        game.score = 0;
        game.introClock = 400;
        game.releaseTimer = -1;
        game.activeLimit = 0;      // no releases unless a test wants them
        game.pickupTimer = -1000;  // no pickups unless a test wants them
        player.state = CreatureState::Active;
        player.color = CreatureColor::Color1;
        placeAt(player, 5, 5);
        fake.cues.clear();
    }
    // Frees the queue so no creature but those a test places is around.
    void emptyQueue() {
        for (int k = 1; k <= 15; ++k) game.creatures[k].state = CreatureState::Absent;
    }
    Creature& creatureAt(int k, int column, int row, int32_t color, int32_t species = 1) {
        Creature& c = game.creatures[k];
        c.state = CreatureState::Active;
        c.color = color;
        c.species = species;
        c.alertness = 1;
        c.speed = 75;
        placeAt(c, column, row);
        return c;
    }
    // Keeps a creature where it is: mid-step at speed 0, so it neither moves nor decides.
    void hold(Creature& c) {
        c.moving = 1;
        c.speed = 0;
        c.direction = Direction::Right;
        c.targetX = 10000;
    }
    void frame(float dt) {
        game.frameSeconds = dt;
        updatePlay();
    }
};

}  // namespace

TEST_F(PlayTest, PickupSpawnsEveryFiveSecondsByTheStateTable) {
    game.pickupTimer = 0;
    frame(5.0f);
    EXPECT_EQ(fake.countOf(SoundCue::PickupAppears), 0) << "exactly 5 is not above 5";
    frame(0.01f);
    ASSERT_EQ(fake.countOf(SoundCue::PickupAppears), 1);
    int spawned = -1;
    for (int i = 0; i < 3; ++i)
        if (game.pickups[i].state == CreatureState::Rising) spawned = i;
    ASSERT_GE(spawned, 0);
    EXPECT_EQ(game.pickups[spawned].kind, spawned);
    EXPECT_EQ(game.pickups[spawned].rise, 31.5f) << "placed at 32, then rises in the same frame";
    EXPECT_NEAR(game.pickupTimer, 0.01f, 1e-4);

    // Any pickup still rising: nothing placed, the five seconds used up all the same.
    game.pickupTimer = 4.99f;
    frame(0.02f);
    EXPECT_EQ(fake.countOf(SoundCue::PickupAppears), 1);
    EXPECT_NEAR(game.pickupTimer, 0.01f, 1e-4);

    // The kind placed, by the states of pickups 0 to 2; with one Active the phase picks
    // between the other two, with none the draw picks (here 3, so kind 0), and -1 is none.
    constexpr int32_t A = CreatureState::Absent, On = CreatureState::Active, Up = CreatureState::Rising;
    struct Case {
        int32_t states[3];
        float phase;
        int kind;
    };
    const Case cases[] = {
        {{A, A, A}, 0.9f, 0},    {{A, On, On}, 0.9f, 0},   {{On, A, On}, 0.1f, 1},   {{On, On, A}, 0.9f, 2},
        {{On, A, A}, 0.6f, 1},   {{On, A, A}, 0.5f, 2},    {{A, On, A}, 0.7f, 2},    {{A, On, A}, 0.2f, 0},
        {{A, A, On}, 0.9f, 0},   {{A, A, On}, 0.1f, 1},    {{On, On, On}, 0.9f, -1}, {{Up, A, A}, 0.9f, -1},
        {{A, Up, On}, 0.1f, -1}, {{On, On, Up}, 0.9f, -1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            game.pickups[i].state = c.states[i];
            game.pickups[i].rise = 100;
            game.pickups[i].x = -200;  // out of everyone's reach
        }
        game.phase = c.phase;
        game.pickupTimer = 5.0f;
        fake.cues.clear();
        fake.scriptDraws({3});
        frame(0.001f);
        EXPECT_EQ(fake.played(SoundCue::PickupAppears), c.kind >= 0);
        for (int i = 0; i < 3; ++i) {
            const int32_t expected = i == c.kind ? CreatureState::Rising : c.states[i];
            EXPECT_EQ(game.pickups[i].state, expected) << c.states[0] << c.states[1] << c.states[2] << " " << c.phase;
        }
        EXPECT_NEAR(game.pickupTimer, 0.001f, 1e-6);
    }
}

TEST_F(PlayTest, PickupRisesThenTheLowestIndexTakesIt) {
    emptyQueue();
    // Over the pickup but on neither of the player's lines, so there is no contest.
    Creature& other = creatureAt(3, 5, 5, CreatureColor::Color3);
    other.x += 10;
    other.y += 10;
    hold(other);
    Pickup& p = game.pickups[1];
    p.state = CreatureState::Rising;
    p.kind = 1;
    p.rise = 32;
    p.x = player.x;
    p.y = player.y;
    frame(0.64f);
    EXPECT_EQ(p.state, CreatureState::Rising) << "rise exactly 0 is not yet below";
    frame(0.01f);
    EXPECT_EQ(p.state, CreatureState::Absent) << "became Active and was taken in the same frame";
    EXPECT_EQ(player.color, CreatureColor::Color2);
    EXPECT_EQ(other.color, CreatureColor::Color3);
    EXPECT_EQ(game.score, 1);
    EXPECT_EQ(fake.countOf(SoundCue::PickupTaken), 1);

    // The same color again is worth 2; a creature takes paint without points.
    p.state = CreatureState::Active;
    frame(0.0f);
    EXPECT_EQ(game.score, 3);
    player.state = CreatureState::FadingIn;  // cannot take pickups
    p.state = CreatureState::Active;
    frame(0.0f);
    EXPECT_EQ(other.color, CreatureColor::Color2);
    EXPECT_EQ(game.score, 3);
}

// A pickup is taken only while its centre lies strictly inside the taker's box.
TEST_F(PlayTest, PickupIsTakenWithItsCentreStrictlyInsideTheBox) {
    emptyQueue();
    struct Case {
        float dx, dy;  // the player's offset from the pickup
        bool taken;
    };
    const Case cases[] = {{15.5f, 0, true},  {16, 0, false},   {-15.5f, 0, true},
                          {-16, 0, false},   {0, 15.5f, true}, {0, 16, false},
                          {0, -15.5f, true}, {0, -16, false},  {15.5f, -15.5f, true}};
    Pickup& p = game.pickups[2];
    for (const Case& c : cases) {
        p.state = CreatureState::Active;
        p.kind = 2;
        p.x = cellX(5);
        p.y = cellY(5);
        player.x = p.x + c.dx;
        player.y = p.y + c.dy;
        player.color = CreatureColor::Color1;
        frame(0.0f);
        EXPECT_EQ(p.state == CreatureState::Absent, c.taken) << c.dx << ", " << c.dy;
        EXPECT_EQ(player.color, c.taken ? CreatureColor::Color3 : CreatureColor::Color1) << c.dx << ", " << c.dy;
    }
}

TEST_F(PlayTest, ContestsOnOneLineByColor) {
    emptyQueue();
    struct Case {
        int32_t playerColor, otherColor;
        float dx, dy;
        bool playerOut, otherOut;
    };
    const Case cases[] = {
        {CreatureColor::Color1, CreatureColor::Color2, 10, 0, false, true},
        {CreatureColor::Color1, CreatureColor::Color3, 0, -15, true, false},
        {CreatureColor::Color2, CreatureColor::Color2, 0, 5, false, false},
        {CreatureColor::Color3, CreatureColor::Color1, 16, 0, false, false},   // 16 apart: not touching
        {CreatureColor::Color3, CreatureColor::Color1, 10, 10, false, false},  // on neither line
        {CreatureColor::Color3, CreatureColor::Color1, 15.5f, 0, false, true},
        {CreatureColor::Color3, CreatureColor::Color1, -15.5f, 0, false, true},
        {CreatureColor::Color3, CreatureColor::Color1, -16, 0, false, false},
        {CreatureColor::Color3, CreatureColor::Color1, 0, 15.5f, false, true},
        {CreatureColor::Color3, CreatureColor::Color1, 0, 16, false, false},
        {CreatureColor::Color3, CreatureColor::Color1, 0, -15.5f, false, true},
        {CreatureColor::Color3, CreatureColor::Color1, 0, -16, false, false},
    };
    for (const Case& c : cases) {
        player.state = CreatureState::Active;
        player.color = c.playerColor;
        placeAt(player, 5, 5);
        Creature& other = creatureAt(2, 5, 5, c.otherColor, 7);
        other.x += c.dx;
        other.y += c.dy;
        hold(other);
        game.score = 65530;
        fake.cues.clear();
        frame(0.0f);
        EXPECT_EQ(player.state == CreatureState::KnockedOut, c.playerOut) << c.playerColor << c.otherColor;
        EXPECT_EQ(other.state == CreatureState::KnockedOut, c.otherOut) << c.playerColor << c.otherColor;
        EXPECT_EQ(game.score, c.otherOut ? 65535 : 65530) << "species 7 is worth 30, capped";
        EXPECT_EQ(fake.played(SoundCue::CreatureKnockedOut), c.otherOut);
        EXPECT_EQ(fake.played(SoundCue::PlayerKnockedOut), c.playerOut);
    }
}

// Each species takes its speed and alertness when it enters the maze and is worth its points
// when the player knocks it out.
TEST_F(PlayTest, EachSpeciesEntersWithItsTraitsAndScoresItsPoints) {
    struct Case {
        int32_t species;
        float speed;
        int32_t alertness, points;
    };
    const Case cases[] = {{1, 75, 1, 3},  {2, 75, 2, 5},   {3, 75, 3, 8},  {4, 90, 2, 10},
                          {5, 90, 3, 15}, {6, 120, 1, 20}, {7, 120, 3, 30}};
    emptyQueue();
    game.activeLimit = 3;
    for (const Case& c : cases) {
        Creature& other = game.creatures[1];
        other.state = CreatureState::Queued;
        other.species = c.species;
        other.x = 442;
        other.y = 20;  // at the exit of the line
        game.releaseTimer = 10;
        frame(0.1f);
        ASSERT_EQ(other.state, CreatureState::Rising) << c.species;
        EXPECT_EQ(other.speed, c.speed) << c.species;
        EXPECT_EQ(other.alertness, c.alertness) << c.species;

        other.state = CreatureState::Active;
        other.color = CreatureColor::Color2;  // the Color1 player beats it
        placeAt(other, 5, 5);
        hold(other);
        game.score = 100;
        frame(0.0f);
        EXPECT_EQ(other.state, CreatureState::KnockedOut) << c.species;
        EXPECT_EQ(game.score, 100 + c.points) << c.species;
        other.state = CreatureState::Absent;
    }
}

TEST_F(PlayTest, FadingInCannotCatchOrBeCaught) {
    emptyQueue();
    Creature& other = creatureAt(2, 5, 5, CreatureColor::Color3);
    other.state = CreatureState::FadingIn;
    other.opacity = 0;
    frame(0.0f);
    EXPECT_EQ(player.state, CreatureState::Active);
    other.state = CreatureState::Active;
    player.state = CreatureState::FadingIn;
    player.opacity = 0;
    frame(0.0f);
    EXPECT_EQ(player.state, CreatureState::FadingIn);
}

TEST_F(PlayTest, ClearingTheLastCreatureRunsTheBonusAndAdvances) {
    emptyQueue();
    Creature& other = creatureAt(2, 5, 5, CreatureColor::Color2, 1);
    game.timeLeft = 10.9f;
    frame(0.0f);
    ASSERT_EQ(other.state, CreatureState::KnockedOut);
    EXPECT_EQ(game.score, 3);
    for (int i = 0; i < 100 && game.clearClock == 500; ++i) frame(0.05f);
    EXPECT_EQ(game.clearClock, 0.0f) << "the flight ended: stage cleared";
    const float timeAtClear = game.timeLeft;

    int frames = 0;
    while (game.stage == 2 && frames < 10000) {
        frame(0.01f);
        ++frames;
        if (game.stage == 2) {
            EXPECT_LE(game.timeLeft, timeAtClear) << "the stage timer stands still";
        }
    }
    EXPECT_EQ(fake.countOf(SoundCue::StageClear), 1) << "10 ms frames land exactly on 125";
    EXPECT_EQ(game.stage, 3);
    // About one point for every second above 0.5, counted at 20 per second.
    EXPECT_NEAR(game.score, 3 + static_cast<int>(timeAtClear - 0.5f), 1);
    EXPECT_EQ(game.clearClock, 500.0f);
    EXPECT_EQ(game.creatureCount, 5);
    EXPECT_FALSE(fake.played(SoundCue::StageMusic1) || fake.played(SoundCue::StageMusic2));
    EXPECT_TRUE(highScoreFileExists()) << "every advance saves the high score";
}

// When a knocked-out creature's flight ends, the stage is cleared unless some other creature
// is still Active, FadingIn, Queued or Rising; one still flying does not count.
TEST_F(PlayTest, StageClearsWhenNoOtherCreatureIsLeft) {
    struct Case {
        int32_t otherState;
        bool cleared;
    };
    const Case cases[] = {{CreatureState::Active, false},    {CreatureState::FadingIn, false},
                          {CreatureState::Queued, false},    {CreatureState::Rising, false},
                          {CreatureState::KnockedOut, true}, {CreatureState::Absent, true}};
    for (const Case& c : cases) {
        for (int k : {1, 3}) {  // the other creature before and after the flying one
            emptyQueue();
            game.clearClock = 500;
            Creature& flying = creatureAt(2, 9, 9, CreatureColor::Color2);
            flying.state = CreatureState::KnockedOut;
            flying.y = -319;
            Creature& other = creatureAt(k, 1, 10, CreatureColor::Color2);
            other.state = c.otherState;
            other.rise = 100;      // stays Rising
            other.opacity = -100;  // stays FadingIn
            hold(other);
            frame(0.01f);
            ASSERT_EQ(flying.state, CreatureState::Absent);
            EXPECT_EQ(game.clearClock == 0.0f, c.cleared) << "other creature " << k << " in state " << c.otherState;
        }
    }
}

// Single frames of the stage-clear sequence: the clock waits while the time bonus counts
// timeLeft down at 20 per second, a point for every whole unit, and the stage advances at 400.
TEST_F(PlayTest, StageClearFrameByFrame) {
    emptyQueue();
    struct Case {
        float clock, timeLeft, fraction, dt;
        float clockAfter, timeLeftAfter, fractionAfter;
        int points;
    };
    const Case cases[] = {
        {300, 10, 0, 0.01f, 301, 10, 0, 0},          // not yet counting
        {301, 10, 0.5f, 0.01f, 301, 9.8f, 0.7f, 0},  // counting: the clock waits
        {301, 10, 0.9f, 0.01f, 301, 9.8f, 0.1f, 1},  // a whole unit: one point
        {301, 10, 0.5f, 0.1f, 301, 8, 1.5f, 1},      // at most one point a frame
        {301, 0.6f, 0, 0.01f, 301, 0.3f, 0.2f, 0},   // below 0.5: set to 0.3
        {301, 0.5f, 0, 0.01f, 302, 0.5f, 0, 0},      // nothing above 0.5 is left
        {399, 0.3f, 0, 0.005f, 399.5f, 0.3f, 0, 0},  // just short of the advance
    };
    for (const Case& c : cases) {
        game.stage = 4;
        game.clearClock = c.clock;
        game.timeLeft = c.timeLeft;
        game.bonusFraction = c.fraction;
        game.score = 50;
        frame(c.dt);
        EXPECT_FLOAT_EQ(game.clearClock, c.clockAfter) << c.clock << " " << c.timeLeft;
        EXPECT_FLOAT_EQ(game.timeLeft, c.timeLeftAfter) << c.clock << " " << c.timeLeft;
        EXPECT_NEAR(game.bonusFraction, c.fractionAfter, 1e-5) << c.clock << " " << c.timeLeft;
        EXPECT_EQ(game.score, 50 + c.points) << c.clock << " " << c.timeLeft;
        EXPECT_EQ(game.stage, 4);
    }
    game.clearClock = 399;
    game.timeLeft = 0.3f;
    frame(0.01f);
    EXPECT_EQ(game.stage, 5) << "the advance comes at 400";
    EXPECT_EQ(game.clearClock, 500.0f);
}

TEST_F(PlayTest, AdvanceChangesMusicAtTheStartOfEachBlock) {
    const int from[] = {5, 10, 15, 20, 25, 30, 1};
    const int32_t music[] = {SoundCue::StageMusic2,
                             SoundCue::StageMusic3,
                             SoundCue::StageMusic1,
                             SoundCue::StageMusic2,
                             SoundCue::StageMusic3,
                             SoundCue::StageMusic1,
                             -1};
    for (int i = 0; i < 7; ++i) {
        startStage(from[i]);
        game.score = 77;
        game.lives = 2;
        game.timeLeft = 0.2f;  // time ran out: no bonus, advance 4 s after the clear
        game.clearClock = 0;
        int frames = 0;
        while (game.stage == from[i] && frames < 1000) {
            frame(0.1f);
            ++frames;
        }
        EXPECT_EQ(frames, 40) << from[i];
        EXPECT_EQ(game.stage, from[i] == 30 ? 1 : from[i] + 1);
        EXPECT_EQ(game.score, 77);
        EXPECT_EQ(game.lives, 2);
        const bool anyMusic = fake.played(SoundCue::StageMusic1) || fake.played(SoundCue::StageMusic2) ||
                              fake.played(SoundCue::StageMusic3);
        if (music[i] < 0) EXPECT_FALSE(anyMusic);
        else EXPECT_TRUE(fake.played(music[i])) << from[i];
    }
}

TEST_F(PlayTest, TimeUpHurriesEveryOtherCreatureOnce) {
    game.timeLeft = 1.0f;
    const float queuedSpeed = game.creatures[1].speed;
    frame(0.15f);
    EXPECT_FLOAT_EQ(game.timeLeft, 0.85f);
    frame(0.05f);
    EXPECT_EQ(game.timeLeft, 0.2f);
    EXPECT_EQ(fake.countOf(SoundCue::TimeUp), 1);
    EXPECT_EQ(game.creatures[1].speed, queuedSpeed + 50);
    EXPECT_EQ(game.creatures[15].speed, 150.0f);
    frame(1.0f);
    EXPECT_EQ(fake.countOf(SoundCue::TimeUp), 1);
    EXPECT_EQ(game.timeLeft, 0.2f);
}

TEST_F(PlayTest, LosingTheLastLifeStartsGameOverAndConfirmLeads) {
    emptyQueue();
    creatureAt(2, 5, 5, CreatureColor::Color3);
    game.lives = 1;
    frame(0.0f);
    ASSERT_EQ(player.state, CreatureState::KnockedOut);
    for (int i = 0; i < 100 && game.gameOverClock == 500; ++i) frame(0.05f);
    ASSERT_EQ(game.gameOverClock, 0.0f);
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(player.state, CreatureState::Absent);

    // Confirm held in the first two seconds does nothing, neither pause nor exit.
    game.input.confirmHeld = 1;
    for (int i = 0; i < 20; ++i) frame(0.1f);
    EXPECT_EQ(game.scene, Scene::Play);
    EXPECT_EQ(game.fadeState, FadeState::NoFade);
    EXPECT_EQ(fake.countOf(SoundCue::GameOver), 1);
    frame(0.05f);
    EXPECT_EQ(game.fadeState, FadeState::FadeOut) << "the held press acts as soon as the clock passes 200";
    EXPECT_EQ(game.nextScene, Scene::Title);
    EXPECT_EQ(game.input.confirmLatch, 1);
    EXPECT_TRUE(highScoreFileExists());
}

TEST_F(PlayTest, OneVeryLongFrameCannotLockTheGameOverSequence) {
    game.gameOverClock = 150;
    frame(3.0f);
    EXPECT_EQ(game.gameOverClock, 400.0f);
    game.input.confirmHeld = 1;
    frame(0.01f);
    EXPECT_EQ(game.fadeState, FadeState::FadeOut);
}

TEST_F(PlayTest, RespawnCyclesTheColorAndKeepsTheDirection) {
    emptyQueue();
    creatureAt(2, 5, 5, CreatureColor::Color3);
    player.direction = Direction::Left;
    player.opacity = 255;  // as a player that has faded in and walked
    player.targetX = player.targetY = 300;
    frame(0.0f);
    ASSERT_EQ(player.state, CreatureState::KnockedOut);
    game.creatures[2].state = CreatureState::Absent;
    for (int i = 0; i < 100 && player.state == CreatureState::KnockedOut; ++i) frame(0.05f);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(player.state, CreatureState::Rising);
    EXPECT_EQ(player.color, CreatureColor::Color2);
    EXPECT_EQ(player.direction, Direction::Left);
    EXPECT_EQ(player.speed, 90.0f);
    EXPECT_EQ(player.moving, 0);
    EXPECT_FLOAT_EQ(player.rise, 32 - 50 * 0.05f) << "set to 32, then rising in the same frame";
    EXPECT_EQ(player.opacity, 0.0f);
    EXPECT_EQ(player.targetX, 0.0f);
    EXPECT_EQ(player.targetY, 0.0f);
}

TEST_F(PlayTest, PauseOpensOutsideGameOverOnly) {
    game.input.confirmHeld = 1;
    game.menuCursor = 2;
    frame(0.01f);
    EXPECT_EQ(game.scene, Scene::Pause);
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_TRUE(fake.played(SoundCue::PauseToggle));

    game.scene = Scene::Play;
    game.input.confirmLatch = 0;
    game.gameOverClock = 50;
    frame(0.01f);
    EXPECT_EQ(game.scene, Scene::Play);
}

TEST_F(PlayTest, IntroRaisesThePlayerAtHalfASecond) {
    game.introClock = 0;
    player.state = CreatureState::Absent;
    frame(0.0f);
    frame(0.49f);
    EXPECT_EQ(player.state, CreatureState::Absent);
    frame(0.01f);
    EXPECT_EQ(player.state, CreatureState::Rising);
}

// A test can script the rules' random draws through the seam; the game's own generator is
// untouched meanwhile and takes over again when the script is removed.
TEST_F(PlayTest, ScriptedDrawsDecideWhichPaintAppearsAndWhere) {
    std::vector<int32_t> script = {2, 32767, 3};  // kind 2; column 32767 % 10 + 1 = 8; row 4
    size_t next = 0;
    platform.drawRandom = [&] { return script.at(next++); };
    const uint64_t ownState = game.randomState;
    game.pickupTimer = 5.0f;
    frame(0.01f);
    ASSERT_EQ(next, script.size()) << "one draw for the kind, one per coordinate";
    const Pickup& paint = game.pickups[2];
    EXPECT_EQ(paint.state, CreatureState::Rising);
    EXPECT_EQ(paint.x, 40.0f * 8 - 18);
    EXPECT_EQ(paint.y, 40.0f * 4 + 26);
    EXPECT_EQ(game.randomState, ownState);

    platform.drawRandom = nullptr;
    drawRandom();
    EXPECT_NE(game.randomState, ownState);
}

// Every place the rules put something on a random cell draws its column, then its row, from the
// maze's own range: the whole maze, or columns and rows 3 to 8 for the title creatures. The
// draws are scripted so the extreme values of each range come up every time.
TEST_F(PlayTest, SpawnCellsComeFromTheMazeColumnThenRow) {
    struct Draws {
        int32_t column, row;  // the values drawn
        int expectedColumn, expectedRow;
    };
    const std::vector<Draws> wholeMaze = {{10, 9, 1, 10}, {9, 10, 10, 1}, {32767, 0, 8, 1}};
    const std::vector<Draws> titleSquare = {{6, 5, 3, 8}, {5, 6, 8, 3}};
    auto setUpStage = [](int stage) {
        return [stage] {
            game.stage = stage;
            setupStage();
        };
    };
    auto respawn = [this] {
        player.state = CreatureState::KnockedOut;
        player.y = -319;
        frame(0.01f);
    };
    auto placePickup = [this] {
        game.pickupTimer = 5;
        frame(0.01f);
    };
    auto creature = [](int k) { return [k] { return std::make_pair(game.creatures[k].x, game.creatures[k].y); }; };
    auto firstPickup = [] { return std::make_pair(game.pickups[0].x, game.pickups[0].y); };
    struct Site {
        const char* name;
        std::function<void()> run;
        size_t columnDraw;  // which draw of the run gives the column; the row is the next
        std::function<std::pair<float, float>()> position;
        const std::vector<Draws>& cases;
    };
    const Site sites[] = {
        {"stage 1 start (after the color)", setUpStage(1), 1, creature(0), wholeMaze},
        {"stage 2 start", setUpStage(2), 0, creature(0), wholeMaze},
        {"respawn", respawn, 0, creature(0), wholeMaze},
        {"pickup (after its kind)", placePickup, 1, firstPickup, wholeMaze},
        {"title creature 0", setUpStage(0), 4, creature(0), titleSquare},
        {"title creature 1", setUpStage(0), 6, creature(1), titleSquare},
        {"title creature 2", setUpStage(0), 8, creature(2), titleSquare},
    };
    for (const Site& site : sites) {
        for (const Draws& d : site.cases) {
            startStage(2);
            emptyQueue();
            std::vector<int32_t> draws(12, 0);
            draws[site.columnDraw] = d.column;
            draws[site.columnDraw + 1] = d.row;
            fake.scriptDraws(draws);
            site.run();
            ASSERT_GE(fake.drawsTaken, site.columnDraw + 2) << site.name;
            const auto [x, y] = site.position();
            EXPECT_EQ(x, 40.0f * d.expectedColumn - 18) << site.name << ", drawn " << d.column;
            EXPECT_EQ(y, 40.0f * d.expectedRow + 26) << site.name << ", drawn " << d.row;
        }
    }
}
