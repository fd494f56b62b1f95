// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The step machine, the queue's releases and the other creatures' decisions.
#include <gtest/gtest.h>

#include "rules/behaviour.h"
#include "rules/creatures.h"
#include "rules/layouts.h"
#include "rules/movement.h"
#include "rules/random.h"
#include "rules/stage_setup.h"
#include "test_support.h"

namespace {

// One frame of the step machine for creature k with its cell taken first, as play does.
void step(int k, const StepRequest& request, float dt) {
    game.frameSeconds = dt;
    const Cell cell = cellOf(game.creatures[k].x, game.creatures[k].y);
    moveCreature(k, request, cell.column, cell.row);
}

class Movement : public ::testing::Test {
  protected:
    FakePlatform fake;
    Creature& mover = game.creatures[1];
    void SetUp() override {
        fake.startProgram();
        writeLayout(3);  // row 1 is an open corridor
        mover = Creature{};
        mover.state = CreatureState::Active;
        mover.speed = 90;
    }
};

}  // namespace

TEST_F(Movement, WalksACorridorCellByCellAndStopsOnCorners) {
    placeAt(mover, 1, 1);
    step(1, stepToward(Direction::Right), 0.0f);
    EXPECT_EQ(mover.moving, 1) << "a zero interval still starts a step";
    EXPECT_EQ(mover.x, cellX(1));
    int frames = 0;
    while (mover.moving == 1 && frames < 100) {
        step(1, stepToward(Direction::Right), 0.05f);
        ++frames;
    }
    EXPECT_EQ(frames, 9) << "40 px at 90 px/s in 0.05 s frames";
    EXPECT_EQ(mover.x, cellX(2));
    EXPECT_EQ(mover.y, cellY(1));
    // A long interval never carries the creature past the next corner.
    step(1, stepToward(Direction::Right), 0.0f);
    step(1, stepToward(Direction::Right), 5.0f);
    EXPECT_EQ(mover.x, cellX(3));
    EXPECT_EQ(mover.moving, 0);
}

// One step in each direction from (5, 5) in an open maze, at a speed that lands exactly on the
// corner and at one that overshoots it in the last frame: either way the step ends on the corner.
TEST_F(Movement, AStepInEachDirectionEndsExactlyOnItsCorner) {
    for (int c = 1; c <= 10; ++c)
        for (int j = 2; j <= 10; ++j) hWall(c, j) = 0;
    for (int i = 1; i <= 9; ++i)
        for (int r = 1; r <= 10; ++r) vWall(i, r) = 0;
    struct Case {
        int32_t direction;
        float speed, dt;
        int frames;  // frames of advance until the step is over
        int column, row;
    };
    const Case cases[] = {
        {Direction::Right, 64, 0.0625f, 10, 6, 5}, {Direction::Right, 90, 0.05f, 9, 6, 5},
        {Direction::Left, 64, 0.0625f, 10, 4, 5},  {Direction::Left, 90, 0.05f, 9, 4, 5},
        {Direction::Up, 64, 0.0625f, 10, 5, 4},    {Direction::Up, 90, 0.05f, 9, 5, 4},
        {Direction::Down, 64, 0.0625f, 10, 5, 6},  {Direction::Down, 90, 0.05f, 9, 5, 6},
    };
    for (const Case& c : cases) {
        placeAt(mover, 5, 5);
        mover.speed = c.speed;
        mover.targetX = mover.targetY = 0;
        mover.direction = c.direction == Direction::Down ? Direction::Up : Direction::Down;
        step(1, stepToward(c.direction), c.dt);
        EXPECT_EQ(mover.direction, c.direction);
        EXPECT_EQ(mover.x, 40.0f * 5 - 18) << "no movement in the frame a step starts";
        EXPECT_EQ(mover.y, 40.0f * 5 + 26);
        int frames = 0;
        while (mover.moving == 1 && frames < 100) {
            step(1, {}, c.dt);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.direction << " at " << c.speed;
        EXPECT_EQ(mover.x, 40.0f * c.column - 18) << c.direction << " at " << c.speed;
        EXPECT_EQ(mover.y, 40.0f * c.row + 26) << c.direction << " at " << c.speed;
    }
}

TEST_F(Movement, WallsStopStepsWithoutTurning) {
    placeAt(mover, 10, 1);
    mover.direction = Direction::Up;
    step(1, stepToward(Direction::Right), 0.1f);
    EXPECT_EQ(mover.moving, 0) << "the outer wall is always closed";
    EXPECT_EQ(mover.direction, Direction::Up) << "the facing does not turn to the wall";

    // Right is tried first and is walled: Up is not tried even though it is open.
    writeLayout(kTitleLayout);
    placeAt(mover, 2, 3);  // title layout: wall on the right of (2, 3), open above
    ASSERT_EQ(vWall(2, 3), 1);
    ASSERT_EQ(hWall(2, 3), 0);
    StepRequest both;
    both.right = both.up = true;
    step(1, both, 0.1f);
    EXPECT_EQ(mover.moving, 0);
    step(1, stepToward(Direction::Up), 0.1f);
    EXPECT_EQ(mover.moving, 1);
    EXPECT_EQ(mover.direction, Direction::Up);
}

TEST_F(Movement, StateDecidesWhoMoves) {
    struct Case {
        int32_t state;
        bool starts;
    };
    const Case cases[] = {{CreatureState::Active, true},  {CreatureState::FadingIn, true},
                          {CreatureState::Rising, false}, {CreatureState::Queued, false},
                          {CreatureState::Absent, false}, {CreatureState::KnockedOut, false}};
    for (const Case& c : cases) {
        placeAt(mover, 1, 1);
        mover.state = c.state;
        step(1, stepToward(Direction::Right), 0.0f);
        EXPECT_EQ(mover.moving == 1, c.starts) << c.state;
    }
}

TEST_F(Movement, KnockedOutFlightIgnoresWallsAndMovingFlag) {
    placeAt(mover, 5, 5);
    mover.state = CreatureState::KnockedOut;
    mover.moving = 1;
    mover.speed = 100;
    step(1, {}, 0.5f);
    EXPECT_FLOAT_EQ(mover.x, cellX(5) + 150);
    EXPECT_FLOAT_EQ(mover.y, cellY(5) - 150);
}

TEST_F(Movement, PlayerRequestCopiesHeldFlags) {
    game.input.leftHeld = 1;
    game.input.downHeld = 1;
    const StepRequest r = playerRequest();
    EXPECT_TRUE(r.left && r.down && !r.right && !r.up);
}

namespace {

class Queue : public ::testing::Test {
  protected:
    FakePlatform fake;
    void SetUp() override {
        fake.startProgram(5);
        game.stage = 1;
        setupStage();
        game.releaseTimer = 0;
    }
    void frame(float dt) {
        game.frameSeconds = dt;
        advanceQueue();
    }
};

}  // namespace

TEST_F(Queue, NoReleaseInTheFirstSecondWhateverTheTimer) {
    game.releaseTimer = 20;
    game.introClock = 100;
    frame(0.1f);
    EXPECT_EQ(game.releaseTimer, 20.0f);
    EXPECT_EQ(game.creatures[1].y, 90.0f);
}

TEST_F(Queue, AReleaseWalksTheLineOneSlotAndLetsTheFrontIn) {
    // Stage setup leaves these as an earlier stage left them; entering the maze resets them.
    game.creatures[1].moving = 1;
    game.creatures[1].opacity = 255;
    game.creatures[1].rise = -1;
    game.introClock = 101;
    frame(0.1f);
    EXPECT_EQ(game.releaseTimer, 36.0f) << "granted";
    EXPECT_EQ(game.creatures[1].y, 90.0f) << "nothing moves in the granting frame";
    for (int i = 0; i < 9; ++i) frame(0.1f);
    EXPECT_EQ(game.creatures[1].state, CreatureState::Queued) << "y is not yet below 18";
    EXPECT_NEAR(game.creatures[1].y, 90 - 72 * 0.9f, 1e-3);
    fake.scriptDraws({3});  // the color draw: 3 gives Color1 in 1..3 (and 4 in 1..4)
    frame(0.11f);
    const Creature& front = game.creatures[1];
    EXPECT_EQ(front.state, CreatureState::Rising);
    EXPECT_EQ(cellOf(front.x, front.y).column, entryCellColumn(1, 0));
    EXPECT_EQ(cellOf(front.x, front.y).row, entryCellRow(1, 0));
    EXPECT_EQ(front.speed, speciesTraits(front.species).speed);
    EXPECT_EQ(front.color, CreatureColor::Color1);
    EXPECT_EQ(front.direction, Direction::Down);
    EXPECT_EQ(front.rise, 32.0f);
    EXPECT_EQ(front.moving, 0);
    EXPECT_EQ(front.opacity, 0.0f);
    EXPECT_NEAR(game.creatures[2].x, 442 - 36 * 0.01f, 1e-3) << "second moved one slot left";
    EXPECT_NEAR(game.creatures[3].x, 478 - 36 * 0.01f, 1e-3);
    EXPECT_NEAR(game.releaseTimer, 36 - 36 * 1.01f, 1e-3) << "a release lasts one second";

    // Below the limit, the frame after a release grants the next one, again moving nothing.
    const float secondX = game.creatures[2].x;
    frame(0.1f);
    EXPECT_EQ(game.releaseTimer, 36.0f);
    EXPECT_EQ(game.creatures[2].x, secondX);
}

// During a release each waiting creature moves by the first rule its position matches; each
// bound is tried on it and half a pixel past it.
TEST_F(Queue, TheLineWindsByPosition) {
    for (int k = 2; k <= 15; ++k) game.creatures[k].state = CreatureState::Absent;
    Creature& c = game.creatures[1];
    struct Case {
        float x, y, dx, dy;  // dx, dy: the move in 0.1 s
    };
    const Case cases[] = {
        {442, 90, 0, -7.2f},  {442.5f, 90, -3.6f, 0},  {442, 90.5f, 3.6f, 0},    // left end of the top row
        {478, 90, -3.6f, 0},  {478, 90.5f, 3.6f, 0},                             // top row
        {586, 126, 0, -3.6f}, {585.5f, 126, 3.6f, 0},  {586, 126.5f, -3.6f, 0},  // right end of the second
        {478, 126, 3.6f, 0},  {478, 126.5f, -3.6f, 0},                           // second row
        {442, 162, 0, -3.6f}, {442.5f, 162, -3.6f, 0}, {442, 162.5f, 0, -3.6f},  // left end of the third
        {478, 162, -3.6f, 0}, {478, 162.5f, 0, 0},                               // third row, and below it
    };
    game.introClock = 200;
    for (const Case& q : cases) {
        c.state = CreatureState::Queued;
        c.x = q.x;
        c.y = q.y;
        game.releaseTimer = 10;
        frame(0.1f);
        EXPECT_NEAR(c.x, q.x + q.dx, 1e-4) << q.x << ", " << q.y;
        EXPECT_NEAR(c.y, q.y + q.dy, 1e-4) << q.x << ", " << q.y;
    }
}

TEST_F(Queue, TheFrontEntersOnlyOnceBelow18) {
    for (int k = 2; k <= 15; ++k) game.creatures[k].state = CreatureState::Absent;
    Creature& front = game.creatures[1];
    struct Case {
        float y, dt;  // climbing 72 px per second
        bool enters;
    };
    const Case cases[] = {{27, 0.125f, false}, {26.5f, 0.125f, true}, {26, 0.1f, false}};
    game.introClock = 200;
    for (const Case& c : cases) {
        front.state = CreatureState::Queued;
        front.x = 442;
        front.y = c.y;
        game.releaseTimer = 10;
        frame(c.dt);
        EXPECT_EQ(front.state == CreatureState::Rising, c.enters) << c.y << " - 72 * " << c.dt;
    }
}

TEST_F(Queue, ActiveLimitHoldsBackReleasesUntilAFlightEnds) {
    game.introClock = 200;
    for (int k = 1; k <= 3; ++k) game.creatures[k].state = CreatureState::Active;
    game.creatures[3].state = CreatureState::KnockedOut;
    frame(0.1f);
    EXPECT_EQ(game.releaseTimer, 0.0f);
    game.creatures[3].state = CreatureState::Absent;
    frame(0.1f);
    EXPECT_EQ(game.releaseTimer, 36.0f);
}

// Creatures 1 to 5 leave the line one after another on each stage 21 to 30 (layouts 1 to 9,
// then 0) and must stand on the layout's entry cells 0, 1, 2, 3 and 0 again.
TEST_F(Queue, EveryLayoutsEntryCells) {
    struct EntryCell {
        int column, row;
    };
    const EntryCell entry[10][4] = {
        {{5, 3}, {6, 8}, {6, 3}, {5, 8}},     {{4, 4}, {7, 7}, {7, 4}, {4, 7}}, {{2, 2}, {9, 9}, {9, 2}, {2, 9}},
        {{1, 1}, {10, 10}, {10, 1}, {1, 10}}, {{3, 3}, {8, 8}, {8, 3}, {3, 8}}, {{5, 5}, {6, 6}, {6, 5}, {5, 6}},
        {{3, 5}, {8, 6}, {8, 5}, {3, 6}},     {{4, 4}, {7, 7}, {7, 4}, {4, 7}}, {{3, 3}, {8, 8}, {8, 3}, {3, 8}},
        {{4, 3}, {7, 8}, {7, 3}, {4, 8}},
    };
    game.introClock = 200;
    for (int stage = 21; stage <= 30; ++stage) {
        game.stage = stage;
        for (int k = 1; k <= 5; ++k) {
            for (int i = 1; i <= 15; ++i) game.creatures[i].state = CreatureState::Absent;
            Creature& c = game.creatures[k];
            c.state = CreatureState::Queued;
            c.x = 442;
            c.y = 20;  // at the exit: 7.2 px more takes it below 18
            game.releaseTimer = 10;
            frame(0.1f);
            ASSERT_EQ(c.state, CreatureState::Rising) << stage << " " << k;
            const EntryCell expected = entry[stage % 10][(k - 1) % 4];
            EXPECT_EQ(c.x, 40.0f * expected.column - 18) << "stage " << stage << ", creature " << k;
            EXPECT_EQ(c.y, 40.0f * expected.row + 26) << "stage " << stage << ", creature " << k;
        }
    }
}

TEST_F(Queue, EntrySlotsCycleAndTheFifthSharesTheFirstCell) {
    game.stage = 30;
    setupStage();
    game.introClock = 200;
    int entered = 0;
    float firstX = 0, firstY = 0;
    for (int i = 0; i < 4000 && entered < 5; ++i) {
        frame(0.05f);
        for (int k = 1; k <= 15; ++k) {
            Creature& c = game.creatures[k];
            if (c.state == CreatureState::Rising) {
                const int slot = (k - 1) % 4;
                EXPECT_EQ(c.x, cellX(entryCellColumn(0, slot))) << k;
                EXPECT_EQ(c.y, cellY(entryCellRow(0, slot))) << k;
                EXPECT_EQ(k, entered + 1) << "creatures leave in index order";
                if (k == 1) firstX = c.x, firstY = c.y;
                if (k == 5) {
                    EXPECT_TRUE(c.x == firstX && c.y == firstY);
                }
                c.state = CreatureState::Absent;  // out of the way so releases go on
                ++entered;
            }
        }
    }
    EXPECT_EQ(entered, 5);
}

namespace {

class Decisions : public ::testing::Test {
  protected:
    FakePlatform fake;
    Creature& player = game.creatures[0];
    Creature& other = game.creatures[1];
    void SetUp() override {
        fake.startProgram();
        for (int c = 1; c <= 10; ++c)
            for (int j = 2; j <= 10; ++j) hWall(c, j) = 0;
        for (int i = 1; i <= 9; ++i)
            for (int r = 1; r <= 10; ++r) vWall(i, r) = 0;
        player = Creature{};
        other = Creature{};
        player.state = other.state = CreatureState::Active;
    }
    // The number decideStep is about to draw.
    int32_t nextM() {
        const uint64_t saved = game.randomState;
        const int32_t m = randomInRange(1, 100);
        game.randomState = saved;
        return m;
    }
    int32_t decide(int column, int row) {
        const StepRequest r = decideStep(1, column, row);
        EXPECT_LE(int(r.right) + r.left + r.up + r.down, 1);
        if (r.right) return Direction::Right;
        if (r.left) return Direction::Left;
        if (r.up) return Direction::Up;
        if (r.down) return Direction::Down;
        return -1;
    }
};

}  // namespace

TEST_F(Decisions, AlertChaserStepsTowardThePlayerEvenIntoAWall) {
    player.color = CreatureColor::Color1;
    other.color = CreatureColor::Color3;  // Color3 beats Color1: chase
    other.alertness = 3;
    placeAt(player, 2, 5);
    placeAt(other, 6, 5);
    vWall(5, 5) = 1;  // wall between them: the chase ignores it
    other.direction = Direction::Up;
    int reacted = 0;
    for (int i = 0; i < 400; ++i) {
        const int32_t m = nextM();
        const int32_t d = decide(6, 5);
        if (m > 20) {
            EXPECT_EQ(d, Direction::Left) << m;
            ++reacted;
        } else {
            EXPECT_NE(d, -1);
        }
    }
    EXPECT_GT(reacted, 250);
    EXPECT_LT(reacted, 380);
}

TEST_F(Decisions, FleeingAndIgnoringByColorAndAlertness) {
    placeAt(player, 4, 2);
    placeAt(other, 4, 8);  // same column, below the player
    other.direction = Direction::Right;
    struct Case {
        int32_t playerColor, otherColor, alertness;
        int32_t threshold;  // reacts when M is above this; 101 for never
        int32_t reaction;
    };
    const Case cases[] = {
        {CreatureColor::Color1, CreatureColor::Color2, 2, 80, Direction::Down},  // player beats it: flee
        {CreatureColor::Color1, CreatureColor::Color3, 2, 80, Direction::Up},    // it beats the player: chase
        {CreatureColor::Color2, CreatureColor::Color2, 3, 101, -1},              // same color never reacts
        {CreatureColor::Color3, CreatureColor::Color2, 1, 101, -1},              // alertness 1 never reacts
    };
    for (const Case& c : cases) {
        player.color = c.playerColor;
        other.color = c.otherColor;
        other.alertness = c.alertness;
        for (int i = 0; i < 200; ++i) {
            const int32_t m = nextM();
            const int32_t d = decide(4, 8);
            if (m > c.threshold) {
                EXPECT_EQ(d, c.reaction);
            } else {
                // Wandering in the open: ahead (Right) unless M turns it.
                EXPECT_EQ(d, m > 20 ? Direction::Right : (m >= 11 ? Direction::Up : Direction::Down)) << m;
            }
        }
    }
}

// A reacting creature heads for or away from the player along the line they share; off both
// lines, or not reacting, it wanders, here straight on across the line (M above 20) or to its
// side A (M from 11 to 20). The player mostly stands on (5, 5), sometimes 10 px into a step;
// from (9, 2) and (2, 8) a creature's x lies between the player's x and y (or its y between
// them), so a row compared by y or a column by x shows.
TEST_F(Decisions, ChaseAndFleeAlongBothLinesOnBothSides) {
    // Creature colors against the Color1 player.
    constexpr int32_t Chase = CreatureColor::Color3, Flee = CreatureColor::Color2, Same = CreatureColor::Color1;
    using namespace Direction;
    struct Case {
        int player[2], creature[2];  // cells
        float playerStep[2];         // how far the player is into a step (x, y)
        int32_t color, alertness, m, heading, expected;
    };
    const Case cases[] = {
        {{5, 5}, {2, 5}, {0, 0}, Chase, 3, 100, Up, Right},  // same row, left of the player
        {{5, 5}, {2, 5}, {0, 0}, Flee, 3, 100, Up, Left},
        {{5, 5}, {8, 5}, {0, 0}, Chase, 3, 100, Up, Left},  // same row, right
        {{5, 5}, {8, 5}, {0, 0}, Flee, 3, 100, Up, Right},
        {{5, 5}, {5, 2}, {0, 0}, Chase, 3, 100, Left, Down},  // same column, above
        {{5, 5}, {5, 2}, {0, 0}, Flee, 3, 100, Left, Up},
        {{5, 5}, {5, 8}, {0, 0}, Chase, 3, 100, Left, Up},  // same column, below
        {{5, 5}, {5, 8}, {0, 0}, Flee, 3, 100, Left, Down},
        {{9, 2}, {5, 2}, {0, 0}, Chase, 3, 100, Up, Right},  // x and y apart
        {{9, 2}, {5, 2}, {0, 0}, Flee, 3, 100, Up, Left},
        {{2, 8}, {5, 8}, {0, 0}, Chase, 3, 100, Up, Left},
        {{2, 8}, {5, 8}, {0, 0}, Flee, 3, 100, Up, Right},
        {{2, 8}, {2, 5}, {0, 0}, Chase, 3, 100, Left, Down},
        {{2, 8}, {2, 5}, {0, 0}, Flee, 3, 100, Left, Up},
        {{9, 2}, {9, 5}, {0, 0}, Chase, 3, 100, Left, Up},
        {{9, 2}, {9, 5}, {0, 0}, Flee, 3, 100, Left, Down},
        {{5, 5}, {5, 5}, {0, 0}, Chase, 3, 100, Left, -1},  // on the player's corner: no way to go
        {{5, 5}, {5, 5}, {0, 0}, Flee, 3, 100, Left, -1},
        {{5, 5}, {8, 8}, {0, 0}, Chase, 3, 100, Up, Up},       // on neither line: wanders
        {{5, 5}, {2, 5}, {0, 10}, Chase, 3, 100, Up, Up},      // player stepping down: off the row line
        {{5, 5}, {5, 8}, {0, 10}, Chase, 3, 100, Left, Up},    // ... still on the column line
        {{5, 5}, {2, 5}, {10, 0}, Chase, 3, 100, Up, Right},   // player stepping right: still on the row
        {{5, 5}, {5, 8}, {10, 0}, Chase, 3, 100, Left, Left},  // ... off the column line
        {{5, 5}, {2, 5}, {0, 0}, Chase, 3, 21, Up, Right},     // alertness 3 reacts above 20
        {{5, 5}, {2, 5}, {0, 0}, Chase, 3, 20, Up, Left},
        {{5, 5}, {2, 5}, {0, 0}, Chase, 2, 81, Up, Right},  // alertness 2 above 80
        {{5, 5}, {2, 5}, {0, 0}, Chase, 2, 80, Up, Up},
        {{5, 5}, {2, 5}, {0, 0}, Chase, 1, 100, Up, Up},  // alertness 1 never
        {{5, 5}, {2, 5}, {0, 0}, Same, 3, 100, Up, Up},   // the player's color: ignored
    };
    for (const Case& c : cases) {
        player.color = Same;
        placeAt(player, c.player[0], c.player[1]);
        player.x += c.playerStep[0];
        player.y += c.playerStep[1];
        other.color = c.color;
        other.alertness = c.alertness;
        other.direction = c.heading;
        placeAt(other, c.creature[0], c.creature[1]);
        fake.scriptDraws({c.m - 1});
        EXPECT_EQ(decide(c.creature[0], c.creature[1]), c.expected)
            << "player on (" << c.player[0] << ", " << c.player[1] << "), creature on (" << c.creature[0] << ", "
            << c.creature[1] << "), color " << c.color << ", M " << c.m;
        EXPECT_EQ(fake.drawsTaken, 1u);
    }
}

TEST_F(Decisions, WanderingFollowsTheWallsAroundTheCell) {
    player.color = other.color = CreatureColor::Color1;
    placeAt(player, 1, 1);
    placeAt(other, 5, 5);
    auto walls = [](bool right, bool left, bool up, bool down) {
        vWall(5, 5) = right;
        vWall(4, 5) = left;
        hWall(5, 5) = up;
        hWall(5, 6) = down;
    };
    other.direction = Direction::Down;  // ahead bottom, side A Left, side B Right, back Up
    walls(true, true, false, true);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(decide(5, 5), Direction::Up) << "dead end: back";
    walls(true, false, false, true);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(decide(5, 5), Direction::Left) << "only side A";
    walls(false, false, false, true);
    for (int i = 0; i < 100; ++i) {
        const int32_t m = nextM();
        EXPECT_EQ(decide(5, 5), m > 50 ? Direction::Left : Direction::Right);
    }
    walls(false, true, true, false);
    for (int i = 0; i < 100; ++i) {
        const int32_t m = nextM();
        EXPECT_EQ(decide(5, 5), m > 20 ? Direction::Down : Direction::Right);
    }
}

// Every row of the wandering table for every heading, at the bounds of M. The back wall is
// always closed: it is never looked at.
TEST_F(Decisions, WanderingTableForEveryHeading) {
    using namespace Direction;
    struct Heading {
        int32_t ahead, sideA, sideB, back;
    };
    const Heading headings[] = {
        {Right, Up, Down, Left}, {Left, Up, Down, Right}, {Up, Left, Right, Down}, {Down, Left, Right, Up}};
    enum Choice { Ahead, SideA, SideB, Back };
    struct Case {
        bool ahead, sideA, sideB;  // open sides
        int32_t m;
        Choice expected;
    };
    const Case cases[] = {
        {true, false, false, 1, Ahead},   {true, true, false, 21, Ahead},   {true, true, false, 20, SideA},
        {true, false, true, 21, Ahead},   {true, false, true, 20, SideB},   {true, true, true, 21, Ahead},
        {true, true, true, 20, SideA},    {true, true, true, 11, SideA},    {true, true, true, 10, SideB},
        {false, false, false, 100, Back}, {false, true, false, 1, SideA},   {false, true, false, 100, SideA},
        {false, false, true, 1, SideB},   {false, false, true, 100, SideB}, {false, true, true, 51, SideA},
        {false, true, true, 50, SideB},
    };
    auto setSide = [](int32_t direction, bool open) {
        const int32_t wall = open ? 0 : 1;
        switch (direction) {
            case Right: vWall(5, 5) = wall; break;
            case Left: vWall(4, 5) = wall; break;
            case Up: hWall(5, 5) = wall; break;
            default: hWall(5, 6) = wall; break;
        }
    };
    player.color = other.color = CreatureColor::Color1;
    placeAt(player, 1, 1);
    placeAt(other, 5, 5);
    for (const Heading& h : headings) {
        for (const Case& c : cases) {
            other.direction = h.ahead;
            setSide(h.ahead, c.ahead);
            setSide(h.sideA, c.sideA);
            setSide(h.sideB, c.sideB);
            setSide(h.back, false);
            fake.scriptDraws({c.m - 1});
            const int32_t choices[] = {h.ahead, h.sideA, h.sideB, h.back};
            EXPECT_EQ(decide(5, 5), choices[c.expected])
                << "heading " << h.ahead << ", open " << c.ahead << c.sideA << c.sideB << ", M " << c.m;
        }
    }
}

// A release runs on for the whole of its last frame, so one long frame can carry more than
// one creature out of the line: the rules then allow more than activeLimit creatures in play.
TEST_F(Queue, ALongLastFrameLetsTwoInBeyondTheLimit) {
    game.stage = 30;
    setupStage();
    game.activeLimit = 3;
    game.introClock = 200;
    game.creatures[13].state = CreatureState::Active;  // two already in play
    game.creatures[14].state = CreatureState::Active;
    frame(0.1f);  // granted: two in play, below the limit
    for (int i = 0; i < 9; ++i) frame(0.1f);
    frame(3.0f);
    // The front creature leaves as usual; the one at the right end of the second row
    // climbs 108 px in that frame, straight past the top row and out.
    EXPECT_EQ(game.creatures[1].state, CreatureState::Rising);
    EXPECT_EQ(game.creatures[6].state, CreatureState::Rising);
    EXPECT_EQ(game.creatures[2].state, CreatureState::Queued);
    EXPECT_EQ(creaturesInPlay(), 4);
    EXPECT_GT(creaturesInPlay(), game.activeLimit);
}
