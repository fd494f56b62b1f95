// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sim/policies.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/game_state.h"
#include "rules/creatures.h"
#include "rules/movement.h"

namespace {

// Presses `bit` only if it was up in the previous pass, so every press is a new one.
uint8_t pressAfresh(uint8_t bit, uint8_t previous) { return (previous & bit) ? 0 : bit; }

// True with probability p: a uniform draw from [0,1) falls below p.
bool chance(std::mt19937_64& rng, double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

// Index d names the same direction in all three tables: 0 right, 1 left, 2 up (row minus one), 3
// down. This matches the arrow bit in kBitOf and the direction given to isSideOpen.
const int kStepX[4] = {1, -1, 0, 0};
const int kStepY[4] = {0, 0, -1, 1};
const uint8_t kBitOf[4] = {InputBit::Right, InputBit::Left, InputBit::Up, InputBit::Down};

// Steps from (column, row) to every cell through open sides.
void distancesFrom(int column, int row, int distance[11][11]) {
    // Breadth-first search. Every cell starts at INT_MAX (unreached) and the start gets 0. Each
    // cell is set once, from the first neighbour that reaches it, which is a shortest path because
    // every step costs one.
    for (int c = 0; c <= 10; ++c)
        for (int r = 0; r <= 10; ++r) distance[c][r] = INT_MAX;
    std::vector<std::pair<int, int>> queue{{column, row}};
    distance[column][row] = 0;
    // The vector is never popped; i walks it as the queue head while new cells are appended behind
    // it.
    for (size_t i = 0; i < queue.size(); ++i) {
        const auto [c, r] = queue[i];
        for (int d = 0; d < 4; ++d) {
            const int nc = c + kStepX[d], nr = r + kStepY[d];
            // A cell already reached keeps its first, smallest distance.
            if (!isSideOpen(d, c, r) || distance[nc][nr] != INT_MAX) continue;
            distance[nc][nr] = distance[c][r] + 1;
            queue.push_back({nc, nr});
        }
    }
}

// Maze cells are columns and rows 1 to 10; the distance arrays are sized 11 so these indices fit
// directly.
bool inMaze(const Cell& cell) { return cell.column >= 1 && cell.column <= 10 && cell.row >= 1 && cell.row <= 10; }

// How many creatures in the maze a given paint would beat.
int preyFor(int32_t color) {
    int count = 0;
    for (int k = 1; k <= 15; ++k) {
        const Creature& c = game.creatures[k];
        // Counts every creature out in the maze, skipping those still queued, absent or knocked
        // out.
        if (c.state != CreatureState::Queued && c.state != CreatureState::Absent &&
            c.state != CreatureState::KnockedOut && contestOutcome(color, c.color) == ContestOutcome::PlayerWins)
            ++count;
    }
    return count;
}

// Walks toward prey and useful paint, away from creatures that beat the player.
uint8_t botMove(std::mt19937_64& rng, uint8_t previous) {
    const Creature& player = game.creatures[0];
    const uint8_t heldArrows = previous & (InputBit::Left | InputBit::Right | InputBit::Up | InputBit::Down);
    // While a step is under way (moving is 1) the same arrows stay held, so a new direction is
    // chosen only between steps.
    if (player.moving == 1) return heldArrows;
    const Cell here = cellOf(player.x, player.y);
    // Off the maze grid there is no distance to measure, so no key is pressed.
    if (!inMaze(here)) return 0;

    std::vector<Cell> targets, threats;
    for (int k = 1; k <= 15; ++k) {
        const Creature& c = game.creatures[k];
        if (c.state != CreatureState::Active && c.state != CreatureState::FadingIn && c.state != CreatureState::Rising)
            continue;
        const Cell cell = cellOf(c.x + 16, c.y + 16);
        if (!inMaze(cell)) continue;
        const int32_t outcome = contestOutcome(player.color, c.color);
        if (outcome == ContestOutcome::PlayerWins) targets.push_back(cell);
        if (outcome == ContestOutcome::CreatureWins) threats.push_back(cell);
    }
    // A pickup is worth chasing only when its paint would beat more creatures than the current
    // one. Pickup i is scored as paint i + 1.
    const int currentPrey = preyFor(player.color);
    for (int i = 0; i < 3; ++i) {
        const Pickup& p = game.pickups[i];
        if (p.state == CreatureState::Active && preyFor(i + 1) > currentPrey) targets.push_back(cellOf(p.x, p.y));
    }

    int best = -1;
    double bestScore = -1e9;
    for (int d = 0; d < 4; ++d) {
        if (!isSideOpen(d, here.column, here.row)) continue;
        int distance[11][11];
        // Distances are measured from the cell the move would enter, so 0 means the target or
        // threat is right there.
        distancesFrom(here.column + kStepX[d], here.row + kStepY[d], distance);
        // 30 is the value left when there is no target or threat, or none is reachable, since
        // INT_MAX loses every min against it.
        int nearestTarget = 30, nearestThreat = 30;
        for (const Cell& t : targets) nearestTarget = std::min(nearestTarget, distance[t.column][t.row]);
        for (const Cell& t : threats) nearestThreat = std::min(nearestThreat, distance[t.column][t.row]);
        // Nearer targets score higher. A threat one step away costs 100 and one two steps away
        // costs 20. For example, a target 3 away with a threat 1 away scores -103, which loses to
        // any side with no close threat.
        double score = -nearestTarget;
        if (nearestThreat <= 1) score -= 100;
        else if (nearestThreat <= 2) score -= 20;
        // Jitter under 0.5 breaks ties between equal scores without ever outweighing a one-step
        // difference.
        score += std::uniform_real_distribution<double>(0, 0.5)(rng);
        if (score > bestScore) bestScore = score, best = d;
    }
    // With no open side, no arrow is pressed.
    return best < 0 ? 0 : kBitOf[best];
}

uint8_t randomMove(std::mt19937_64& rng, uint8_t previous) {
    // Held arrows carry over from the previous pass. Return is masked out, so a pause press lasts
    // a single pass.
    uint8_t keys = previous & (InputBit::Left | InputBit::Right | InputBit::Up | InputBit::Down);
    // About one pass in ten rerolls the arrows, each pressed with chance 0.3. All four stay up
    // with chance 0.7^4, about 24%.
    if (chance(rng, 0.1)) {
        // A new random combination of arrows, sometimes two or none.
        keys = 0;
        for (uint8_t bit : {InputBit::Left, InputBit::Right, InputBit::Up, InputBit::Down})
            if (chance(rng, 0.3)) keys |= bit;
    }
    if (chance(rng, 0.003)) keys |= InputBit::Return;  // now and then a pause
    return keys;
}

uint8_t randomMenu(std::mt19937_64& rng) {
    uint8_t keys = 0;
    // In the pause menu, the cursor moves on a fifth of passes, up or down evenly, and Return is
    // pressed on a tenth.
    if (chance(rng, 0.2)) keys |= chance(rng, 0.5) ? InputBit::Up : InputBit::Down;
    if (chance(rng, 0.1)) keys |= InputBit::Return;
    return keys;
}

}  // namespace

bool parsePolicy(const std::string& name, Policy& policy) {
    if (name == "idle") policy = Policy::Idle;
    else if (name == "random") policy = Policy::Random;
    else if (name == "bot") policy = Policy::Bot;
    else return false;
    return true;
}

const char* policyName(Policy policy) {
    switch (policy) {
        case Policy::Idle: return "idle";
        case Policy::Random: return "random";
        // Any policy other than Idle and Random is named bot, matching chooseInput's default
        // branch.
        default: return "bot";
    }
}

uint8_t chooseInput(Policy policy, std::mt19937_64& rng, uint8_t previous) {
    // No key is sent while a fade is running.
    if (game.fadeState != FadeState::NoFade) return 0;
    if (game.scene == Scene::Title) {
        // Start a game: the cursor to Start, then a fresh Return.
        return game.menuCursor != 1 ? pressAfresh(InputBit::Up, previous) : pressAfresh(InputBit::Return, previous);
    }
    if (game.scene == Scene::Pause) {
        // Random wanders the pause menu. The other policies leave it as they leave the title, by
        // moving to cursor 1 and pressing Return.
        if (policy == Policy::Random) return randomMenu(rng);
        return game.menuCursor != 1 ? pressAfresh(InputBit::Up, previous) : pressAfresh(InputBit::Return, previous);
    }
    // A gameOverClock other than 500 marks a finished game, the same test GameTracker uses. Return
    // is pressed only while the clock is above 200, and nothing is pressed below that.
    if (game.gameOverClock != 500.0f) {
        return game.gameOverClock > 200.0f ? pressAfresh(InputBit::Return, previous) : 0;
    }
    // Idle presses nothing in play, so the menu driving above is its only input.
    switch (policy) {
        case Policy::Idle: return 0;
        case Policy::Random: return randomMove(rng, previous);
        default: return botMove(rng, previous);
    }
}
