// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sim/invariants.h"

#include <cmath>
#include <string>

#include "core/game_state.h"
#include "rules/behaviour.h"

namespace {

// This rejects both NaN and infinities.
bool finite(float v) { return std::isfinite(v); }

bool oneOf(int32_t v, std::initializer_list<int32_t> values) {
    for (int32_t x : values)
        if (v == x) return true;
    return false;
}

// Each failed check appends its message. The list is never cleared here, so the caller collects
// problems across calls.
void expect(bool holds, std::vector<std::string>& problems, const std::string& what) {
    if (!holds) problems.push_back(what);
}

// This uses the same formulas as cellX/cellY over cells 1..10 and compares exactly. That holds
// because advanceStep snaps each finished step onto its target.
bool onACorner(const Creature& c) {
    for (int column = 1; column <= 10; ++column)
        for (int row = 1; row <= 10; ++row)
            if (c.x == static_cast<float>(40 * column - 18) && c.y == static_cast<float>(40 * row + 26)) return true;
    return false;
}

}  // namespace

// This forwards to creaturesInPlay, which counts creatures 1..15 in the maze or flying out.
int creaturesOutOfTheQueue() { return creaturesInPlay(); }

void checkInvariants(std::vector<std::string>& problems) {
    expect(game.score >= 0 && game.score <= 65535, problems, "score out of range: " + std::to_string(game.score));
    expect(game.highScore >= 0 && game.highScore <= 65535, problems, "high score out of range");
    expect(oneOf(game.scene, {Scene::Title, Scene::Play, Scene::Pause}), problems, "invalid scene");
    expect(oneOf(game.fadeState, {FadeState::NoFade, FadeState::FadeOut, FadeState::FadeIn}), problems,
           "invalid fade state");
    expect(game.fadeLevel >= 0 && game.fadeLevel <= 255, problems, "fade level out of range");
    expect(game.menuCursor == 1 || game.menuCursor == 2, problems, "menu cursor out of range");
    expect(game.stage >= 0 && game.stage <= 30, problems, "stage out of range");
    expect(game.lives >= 0 && game.lives <= 3, problems, "lives out of range");
    // runGameOver caps this clock at 400, and 500 means idle.
    expect(game.gameOverClock <= 400 || game.gameOverClock == 500, problems, "game-over clock ran on");
    // The frame that brings this clock to 400 also calls setupStage, which resets it to 500. So no
    // value from 400 up to but not including 500 should survive a pass.
    expect(game.clearClock < 400 || game.clearClock == 500, problems, "stage-clear clock ran on");
    for (float v : {game.fadeLevel, game.frameSeconds, game.phase, game.timeLeft, game.introClock, game.clearClock,
                    game.gameOverClock, game.bonusFraction, game.releaseTimer, game.pickupTimer})
        expect(finite(v), problems, "a clock is not finite");
    expect(game.phase >= 0, problems, "phase below 0");

    for (int k = 0; k < kCreatureTableSize; ++k) {
        const Creature& c = game.creatures[k];
        const std::string who = "creature " + std::to_string(k) + ": ";
        for (float v : {c.x, c.y, c.speed, c.rise, c.opacity, c.targetX, c.targetY})
            expect(finite(v), problems, who + "a field is not finite");
        expect(c.state >= CreatureState::Absent && c.state <= CreatureState::Rising, problems, who + "invalid state");
        // Only the three paints and one other value are allowed.
        expect(oneOf(c.color, {1, 2, 3, 5}), problems, who + "invalid color");
        expect(c.direction >= Direction::Right && c.direction <= Direction::Down, problems, who + "invalid direction");
        expect(c.moving == 0 || c.moving == 1, problems, who + "invalid moving flag");
        // The player is always species 0. Others may be 0 because the title setup gives creatures
        // 1 and 2 species 0.
        expect(k == 0 ? c.species == 0 : (c.species >= 0 && c.species <= 7), problems, who + "invalid species");
        // An Active creature must wear one of the three paints.
        if (c.state == CreatureState::Active) expect(oneOf(c.color, {1, 2, 3}), problems, who + "active without paint");
        const bool atRest = c.moving == 0 && (c.state == CreatureState::Active || c.state == CreatureState::FadingIn ||
                                              c.state == CreatureState::Rising);
        // At rest means not moving while Active, FadingIn or Rising. A creature at rest outside
        // the title scene must stand exactly on a cell corner.
        if (atRest && game.scene != Scene::Title) expect(onACorner(c), problems, who + "at rest off a cell corner");
    }
    for (int i = 0; i < kPickupTableSize; ++i) {
        const Pickup& p = game.pickups[i];
        expect(finite(p.x) && finite(p.y) && finite(p.rise), problems, "pickup not finite");
        expect(oneOf(p.state, {CreatureState::Absent, CreatureState::Active, CreatureState::Rising}), problems,
               "invalid pickup state");
        // chooseKind only returns 0..2, so later pickup records stay Absent.
        expect(i <= 2 || p.state == CreatureState::Absent, problems, "pickup record beyond 2 in use");
        // spawnPickup stores each pickup in the record matching its kind.
        expect(p.state == CreatureState::Absent || p.kind == i, problems, "pickup kind differs from its index");
    }
    // These are the border sides as isSideOpen indexes them: top hWall(n, 1), bottom hWall(n, 11),
    // left vWall(0, n) and right vWall(10, n). writeLayout never touches them.
    for (int n = 1; n <= 10; ++n)
        expect(hWall(n, 1) == 1 && hWall(n, 11) == 1 && vWall(0, n) == 1 && vWall(10, n) == 1, problems,
               "outer wall open");
    // More than activeLimit in play is possible by the release rules (a release runs on for
    // its whole last frame, so the waiting line drifts ahead); the simulator measures it instead.
    expect(creaturesOutOfTheQueue() <= game.creatureCount || game.scene == Scene::Title, problems,
           "more creatures in play than the stage has");
}
