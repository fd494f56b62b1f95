// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "rules/behaviour.h"

#include "core/game_state.h"
#include "rules/creatures.h"
#include "rules/layouts.h"
#include "rules/random.h"

namespace {

// Active, fading in, knocked out and rising creatures count against activeLimit; queued ones do
// not.
bool isInPlay(int32_t state) {
    return state == CreatureState::Active || state == CreatureState::FadingIn || state == CreatureState::KnockedOut ||
           state == CreatureState::Rising;
}

// Queued creatures wind along the three rows towards the exit above the top-left slot.
void walkQueue(Creature& c, float dt) {
    // Branches are tested in order, so position alone picks the move. The bottom row (y to 162)
    // walks left to x 442, then climbs. The middle row (y to 126) walks right to x 586, then
    // climbs. The top row (y to 90) walks left to x 442, then climbs at double speed to the exit.
    if (c.x <= 442.0f && c.y <= 90.0f) {
        c.y = c.y - 72.0f * dt;
    } else if (c.y <= 90.0f) {
        c.x = c.x - 36.0f * dt;
    } else if (c.x >= 586.0f && c.y <= 126.0f) {
        c.y = c.y - 36.0f * dt;
    } else if (c.y <= 126.0f) {
        c.x = c.x + 36.0f * dt;
    } else if (c.x <= 442.0f) {
        c.y = c.y - 36.0f * dt;
    } else if (c.y <= 162.0f) {
        c.x = c.x - 36.0f * dt;
    }
}

void enterMaze(int32_t k) {
    Creature& c = game.creatures[k];
    const int layout = game.stage % 10;
    // Creatures 1, 5, 9 and 13 share an entry slot. Creature 6 on stage 12 uses layout 2, slot 1.
    const int slot = (k - 1) % 4;
    c.x = cellX(entryCellColumn(layout, slot));
    c.y = cellY(entryCellRow(layout, slot));
    const SpeciesTraits& traits = speciesTraits(c.species);
    c.speed = traits.speed;
    c.alertness = traits.alertness;
    c.state = CreatureState::Rising;
    c.rise = 32;
    c.moving = 0;
    c.direction = Direction::Down;
    c.color = randomInRange(1, 3);
    c.opacity = 0;
}

// With the way ahead open, a roll over 20 keeps the heading; otherwise it turns, and at a crossing
// 11-20 takes sideA and lower rolls sideB. With it shut, a roll over 50 picks sideA. The creature
// reverses only when all three sides are shut.
int32_t wander(const Creature& c, int32_t column, int32_t row, int32_t m) {
    const int32_t heading = c.direction;
    const bool horizontal = heading == Direction::Right || heading == Direction::Left;
    const int32_t sideA = horizontal ? Direction::Up : Direction::Left;
    const int32_t sideB = horizontal ? Direction::Down : Direction::Right;
    int32_t back = Direction::Right;
    switch (heading) {
        case Direction::Right: back = Direction::Left; break;
        case Direction::Left: back = Direction::Right; break;
        case Direction::Up: back = Direction::Down; break;
        default: back = Direction::Up; break;
    }
    const bool ahead = isSideOpen(heading, column, row);
    const bool openA = isSideOpen(sideA, column, row);
    const bool openB = isSideOpen(sideB, column, row);
    if (ahead) {
        if (openA && openB) return m > 20 ? heading : (m >= 11 ? sideA : sideB);
        if (openA) return m > 20 ? heading : sideA;
        if (openB) return m > 20 ? heading : sideB;
        return heading;
    }
    if (openA && openB) return m > 50 ? sideA : sideB;
    if (openA) return sideA;
    if (openB) return sideB;
    return back;
}

}  // namespace

int32_t creaturesInPlay() {
    int32_t count = 0;
    for (int32_t k = 1; k <= 15; ++k)
        if (isInPlay(game.creatures[k].state)) ++count;
    return count;
}

void advanceQueue() {
    const float dt = game.frameSeconds;
    // Nothing moves until introClock passes 100. A spent timer is rearmed to 36 only while fewer
    // creatures than activeLimit are in play.
    if (game.releaseTimer <= 0.0f && game.introClock > 100.0f) {
        if (creaturesInPlay() < game.activeLimit) game.releaseTimer = 36;
    } else if (game.releaseTimer >= 0.0f && game.introClock > 100.0f) {
        // At 36 a second, a rearmed timer lasts about one second. Queued creatures walk only then,
        // and one above y 18 enters the maze.
        game.releaseTimer = game.releaseTimer - 36.0f * dt;
        for (int32_t k = 1; k <= 15; ++k) {
            Creature& c = game.creatures[k];
            if (c.state != CreatureState::Queued) continue;
            walkQueue(c, dt);
            if (c.y < 18.0f) enterMaze(k);
        }
    }
}

StepRequest decideStep(int32_t index, int32_t column, int32_t row) {
    const Creature& c = game.creatures[index];
    const Creature& player = game.creatures[0];
    // One roll decides both reacting and wander's turn. Alertness 2 reacts above 80, 3 above 20,
    // and any other value never reacts.
    const int32_t m = randomInRange(1, 100);
    const bool reacts = (c.alertness == 2 && m > 80) || (c.alertness == 3 && m > 20);
    const bool sameRow = c.y == player.y;
    const bool sameColumn = c.x == player.x;
    if (!reacts || !(sameRow || sameColumn)) return stepToward(wander(c, column, row, m));

    // Flee steps away along the shared line and Chase steps toward it. On the player's very spot
    // neither test holds, and the step is empty.
    switch (creatureAttitude(player.color, c.color)) {
        case Attitude::Ignore: return stepToward(wander(c, column, row, m));
        case Attitude::Flee:
            if (sameRow && c.x < player.x) return stepToward(Direction::Left);
            if (sameRow && c.x > player.x) return stepToward(Direction::Right);
            if (sameColumn && c.y < player.y) return stepToward(Direction::Up);
            if (sameColumn && c.y > player.y) return stepToward(Direction::Down);
            return {};
        case Attitude::Chase:
            if (sameRow && c.x < player.x) return stepToward(Direction::Right);
            if (sameRow && c.x > player.x) return stepToward(Direction::Left);
            if (sameColumn && c.y < player.y) return stepToward(Direction::Down);
            if (sameColumn && c.y > player.y) return stepToward(Direction::Up);
            return {};
        default: return {};
    }
}
