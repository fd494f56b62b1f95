// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "rules/stage_setup.h"

#include "core/game_state.h"
#include "rules/creatures.h"
#include "rules/layouts.h"
#include "rules/random.h"

// Every row spans x = 442..586. Row 0 (slots 1..5) runs 442 to 586. Row 1 (slots 6..10) runs 586
// back to 442. Row 2 (slots 11..15) runs 442 to 586 again.
float queueSlotX(int32_t slot) {
    // The second row fills right to left, so the line winds towards the exit.
    int32_t row = (slot - 1) / 5;
    int32_t x = row == 1 ? 802 - 36 * slot : (row == 0 ? 406 : 46) + 36 * slot;
    return static_cast<float>(x);
}

// The rows sit at y = 90, 126 and 162.
float queueSlotY(int32_t slot) { return static_cast<float>(90 + 36 * ((slot - 1) / 5)); }

// Both sequence clocks start idle at 500. The player keeps its paint across stages, and a paint is
// drawn only for stage 1. The player's cell is drawn on every call.
void setupStage() {
    const int32_t s = game.stage;
    game.timeLeft = 100.9f;
    game.introClock = 0;
    game.clearClock = 500;
    game.bonusFraction = 0;
    game.gameOverClock = 500;
    game.pickupTimer = 0;

    Creature& player = game.creatures[0];
    player.state = CreatureState::Absent;
    player.rise = 32;
    player.opacity = 0;
    player.moving = 0;
    player.speed = 90;
    player.targetX = 0;
    player.targetY = 0;
    if (s == 1) player.color = randomInRange(1, 3);
    player.x = cellX(randomInRange(1, 10));
    player.y = cellY(randomInRange(1, 10));

    for (int32_t i = 0; i < game.pickupSlots; ++i) game.pickups[i].state = CreatureState::Absent;
    for (int32_t k = 1; k < game.creatureSlots; ++k) game.creatures[k].state = CreatureState::Absent;

    // For example, stage 1 gives 3 creatures with 3 in play, stage 6 gives 4 with 4, and stage 30
    // gives 5 + 4 + 3 = 12 with 8. For stage 0, truncating division gives (-1) / 5 = 0 and (-1) %
    // 5 = -1, so 2 creatures.
    game.creatureCount = (s - 1) / 5 + (s - 1) % 5 + 3;
    game.activeLimit = (s - 1) / 5 + 3;
    // All species are drawn before the queue is filled, so the sequence of draws is fixed for a
    // given stage.
    for (int32_t i = 1; i <= game.creatureCount; ++i) game.creatures[i].species = randomInRange(1, 7);
    for (int32_t i = 1; i <= game.creatureCount; ++i) {
        Creature& c = game.creatures[i];
        c.state = CreatureState::Queued;
        c.x = queueSlotX(i);
        c.y = queueSlotY(i);
        c.color = CreatureColor::Uncolored;
        c.direction = Direction::Down;
    }

    // Stage 0 writes layout 0 first, and then the title layout overwrites it.
    writeLayout(s % 10);

    if (s == 0) {
        // Three colored creatures stand in the title maze; only the player's
        // direction (Down) carries into the next game.
        for (int32_t i = 0; i <= 2; ++i) {
            Creature& c = game.creatures[i];
            c.state = CreatureState::Rising;
            c.rise = 32;
            c.species = 0;
            c.moving = 0;
            c.speed = 80;
            c.direction = Direction::Down;
            c.color = i + 1;
            c.x = cellX(randomInRange(3, 8));
            c.y = cellY(randomInRange(3, 8));
        }
        writeLayout(kTitleLayout);
    }
}
