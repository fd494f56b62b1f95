// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "rules/creatures.h"

namespace {
// Each row holds speed, alertness and points in SpeciesTraits order for species 1..7. Row 0 is all
// zeros and doubles as the fallback for any species outside 1..7.
const SpeciesTraits kSpecies[8] = {
    {0, 0, 0},  // the player's look
    {75, 1, 3}, {75, 2, 5}, {75, 3, 8}, {90, 2, 10}, {90, 3, 15}, {120, 1, 20}, {120, 3, 30},
};

bool isPaint(int32_t color) { return color >= CreatureColor::Color1 && color <= CreatureColor::Color3; }
}  // namespace

// Any species outside 1..7, negatives included, reads row 0. Such a creature gets zero speed and
// scores zero points instead of reading past the table.
const SpeciesTraits& speciesTraits(int32_t species) { return kSpecies[(species >= 1 && species <= 7) ? species : 0]; }

int32_t contestOutcome(int32_t playerColor, int32_t creatureColor) {
    // If either side is unpainted, as queued creatures are, there is no contest, so touching such
    // a creature can never knock anyone out.
    if (!isPaint(playerColor) || !isPaint(creatureColor)) return ContestOutcome::NoContest;
    if (playerColor == creatureColor) return ContestOutcome::Draw;
    // Color1 beats Color2, Color2 beats Color3, Color3 beats Color1.
    int32_t beatenByPlayer = playerColor % 3 + 1;
    // The % 3 + 1 wraps the cycle. With paints numbered 1..3, player 1 beats 2 and player 2 beats
    // 3. Player 3 gives 3 % 3 + 1 = 1, so it beats 1.
    return creatureColor == beatenByPlayer ? ContestOutcome::PlayerWins : ContestOutcome::CreatureWins;
}

// Seen from the creature's side: one the player would beat flees, one that would beat the player
// chases, and an equal paint ignores the player.
int32_t creatureAttitude(int32_t playerColor, int32_t creatureColor) {
    switch (contestOutcome(playerColor, creatureColor)) {
        case ContestOutcome::PlayerWins: return Attitude::Flee;
        case ContestOutcome::CreatureWins: return Attitude::Chase;
        case ContestOutcome::Draw: return Attitude::Ignore;
        default: return Attitude::NoAttitude;
    }
}

Cell cellOf(float x, float y) {
    // Inverse of cellX/cellY, truncated toward zero. A step right from x = 22 reports column 1
    // until it lands on 62. A step left from 62 reports column 1 (the destination) from its first
    // frame, since (50 - 22) / 40 + 1 = 1.7 truncates to 1.
    return {static_cast<int32_t>((x - 22.0f) / 40.0f + 1.0f), static_cast<int32_t>((y - 66.0f) / 40.0f + 1.0f)};
}

// Both checks run in one call, so a creature whose rise drops below zero starts fading in the same
// frame. A rise of 32 lasts about 0.64 s. Opacity from 0 passes 250 after about 0.98 s.
void advanceAppearance(Creature& creature) {
    const float dt = game.frameSeconds;
    if (creature.state == CreatureState::Rising) {
        creature.rise = creature.rise - 50.0f * dt;
        if (creature.rise < 0.0f) creature.state = CreatureState::FadingIn;
    }
    if (creature.state == CreatureState::FadingIn) {
        creature.opacity = creature.opacity + 255.0f * dt;
        if (creature.opacity > 250.0f) creature.state = CreatureState::Active;
    }
}
