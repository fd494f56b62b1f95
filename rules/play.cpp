// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "rules/play.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/platform.h"
#include "rules/behaviour.h"
#include "rules/creatures.h"
#include "rules/high_score.h"
#include "rules/movement.h"
#include "rules/random.h"
#include "rules/stage_setup.h"

namespace {

// Both the stage-clear and game-over clocks rest at 500 while their sequence is idle. setupStage
// sets them to 500 and endFlight sets one to 0 to start it. Every test against this value relies
// on that.
constexpr float kIdleClock = 500.0f;

bool isActive(const Creature& c) { return c.state == CreatureState::Active; }

// Which pickup kind to place, from the states of pickups 0..2; -1 for none.
int32_t chooseKind() {
    // This picks a kind that is not on screen. Any Rising pickup, or all three Active, gives -1.
    // For example, with only pickup 0 Active it gives 2 while phase is at most 0.5 and 1
    // afterwards.
    const int32_t s0 = game.pickups[0].state;
    const int32_t s1 = game.pickups[1].state;
    const int32_t s2 = game.pickups[2].state;
    const int32_t A = CreatureState::Absent;
    const int32_t On = CreatureState::Active;
    const bool late = game.phase > 0.5f;
    if (s0 == A && s1 == A && s2 == A) return randomInRange(0, 2);
    if (s0 == A && s1 == On && s2 == On) return 0;
    if (s0 == On && s1 == A && s2 == On) return 1;
    if (s0 == On && s1 == On && s2 == A) return 2;
    if (s0 == On && s1 == A && s2 == A) return late ? 1 : 2;
    if (s0 == A && s1 == On && s2 == A) return late ? 2 : 0;
    if (s0 == A && s1 == A && s2 == On) return late ? 0 : 1;
    return -1;
}

void spawnPickup() {
    game.pickupTimer = game.pickupTimer + game.frameSeconds;
    // The 5 s are subtracted, not reset, so at 0.01 s frames the spawns keep a steady 5 s rhythm.
    // A -1 choice still uses up the interval.
    if (!(game.pickupTimer > 5.0f)) return;
    game.pickupTimer = game.pickupTimer - 5.0f;
    const int32_t kind = chooseKind();
    if (kind < 0) return;
    playCue(SoundCue::PickupAppears);
    Pickup& p = game.pickups[kind];
    p.x = cellX(randomInRange(1, 10));
    p.y = cellY(randomInRange(1, 10));
    p.state = CreatureState::Rising;
    p.kind = kind;
    p.rise = 32;
}

// The pickup's centre (x + 16, y + 16) must lie strictly inside an Active creature's 32 px square.
// A pickup turns Active here before the contact test in the same pass, so it can be taken on the
// frame it finishes rising.
void takePickups() {
    const float dt = game.frameSeconds;
    for (int32_t i = 0; i < game.pickupSlots; ++i) {
        Pickup& p = game.pickups[i];
        if (p.state == CreatureState::Rising) {
            p.rise = p.rise - 50.0f * dt;
            if (p.rise < 0.0f) p.state = CreatureState::Active;
        }
        // The lowest index takes it first, so the player wins a tie.
        for (int32_t k = 0; k <= game.creatureSlots && p.state == CreatureState::Active; ++k) {
            Creature& c = game.creatures[k];
            const float cx = p.x + 16.0f;
            const float cy = p.y + 16.0f;
            if (!isActive(c) || !(c.x < cx && cx < c.x + 32.0f && c.y < cy && cy < c.y + 32.0f)) continue;
            p.state = CreatureState::Absent;
            playCue(SoundCue::PickupTaken);
            const int32_t paint = p.kind + 1;
            // The player scores 2 for picking up the paint it already wears and 1 otherwise. Other
            // creatures only change paint, which changes their contest with the player and their
            // attitude.
            if (k == 0) addScore(c.color == paint ? 2 : 1);
            c.color = paint;
        }
    }
}

void runStageTimer() {
    // The timer stops while a stage clear runs, and also once it is at or below 0.8. Setting 0.2
    // below puts it under that guard for good, so the +50 speed is applied only once. Starting
    // from setupStage's 100.9, time runs out after about 100.1 s.
    if (!(game.timeLeft > 0.8f && game.clearClock == kIdleClock)) return;
    game.timeLeft = game.timeLeft - game.frameSeconds;
    if (game.timeLeft <= 0.8f) {
        // Time is up: the others hurry, once per stage.
        game.timeLeft = 0.2f;
        playCue(SoundCue::TimeUp);
        for (int32_t k = 1; k <= 15; ++k) game.creatures[k].speed = game.creatures[k].speed + 50.0f;
    }
}

void runIntro() {
    // The intro clock climbs 100 per second and stops at 400. The player starts rising half a
    // second in, and only once, since it is no longer Absent afterwards.
    if (game.introClock < 400.0f) {
        game.introClock = game.introClock + 100.0f * game.frameSeconds;
        Creature& player = game.creatures[0];
        if (game.introClock >= 50.0f && player.state == CreatureState::Absent) player.state = CreatureState::Rising;
    }
}

// The end-of-sequence cues sound when their clock reaches 1.25 s. Landing exactly on 125
// counts too: with 10 ms frames the clock moves in whole steps and would otherwise skip it.
bool crosses125(float clock, float dt) { return clock < 125.0f && clock + 100.0f * dt >= 125.0f; }

// Only stages 1, 6, 11, 16, 21 and 26 start a tune here.
void playStageMusic() {
    switch (game.stage) {
        case 1:
        case 16: playCue(SoundCue::StageMusic1); break;
        case 6:
        case 21: playCue(SoundCue::StageMusic2); break;
        case 11:
        case 26: playCue(SoundCue::StageMusic3); break;
        default: break;
    }
}

// endFlight starts this clock at 0 when the last creature leaves. It climbs to 300, then holds
// while time drains at 20 units per second, adding one point per unit. It then resumes to 400 and
// moves to the next stage. For example, 10.9 units left gives about 10 points over roughly half a
// second.
void runStageClear() {
    if (!(game.clearClock < kIdleClock)) return;
    const float dt = game.frameSeconds;
    if (crosses125(game.clearClock, dt)) playCue(SoundCue::StageClear);
    if (game.clearClock > 300.0f && game.timeLeft > 0.5f) {
        // The time bonus counts down while the clock waits.
        game.timeLeft = game.timeLeft - 20.0f * dt;
        game.bonusFraction = game.bonusFraction + 20.0f * dt;
        if (game.bonusFraction > 1.0f) {
            game.bonusFraction = game.bonusFraction - 1.0f;
            addScore(1);
        }
        // 0.3 is below the 0.5 test, so the clock resumes on the next frame.
        if (game.timeLeft < 0.5f) game.timeLeft = 0.3f;
    } else {
        game.clearClock = game.clearClock + 100.0f * dt;
    }
    if (game.clearClock >= 400.0f) {
        game.stage = game.stage + 1;
        // Stage 30 wraps back to 1.
        if (game.stage == 31) game.stage = 1;
        // setupStage puts clearClock back to 500, which ends this sequence before the next pass.
        setupStage();
        playStageMusic();
        saveHighScore();
    }
}

// Confirm is accepted from 2 s on. The 500 idle value fails the < 450 test, so confirm does
// nothing outside game over. The latch makes one held press act only once.
void runGameOver() {
    const float dt = game.frameSeconds;
    if (game.gameOverClock < 400.0f) {
        if (crosses125(game.gameOverClock, dt)) playCue(SoundCue::GameOver);
        // Stopping at 400 keeps the exit below reachable after one very long frame.
        game.gameOverClock = std::min(game.gameOverClock + 100.0f * dt, 400.0f);
    }
    InputState& in = game.input;
    if (game.gameOverClock > 200.0f && game.gameOverClock < 450.0f && in.confirmHeld && !in.confirmLatch) {
        in.confirmLatch = 1;
        game.fadeState = FadeState::FadeOut;
        game.nextScene = Scene::Title;
        saveHighScore();
    }
}

// For the player, the last life leaves it Absent and starts the game-over clock. Otherwise it
// reappears in a random cell with the next paint (1 to 2, 2 to 3, anything else to 1), at rest and
// invisible. For other creatures, queued ones still count, so the stage clears only when the queue
// is empty too.
void endFlight(int32_t k) {
    Creature& c = game.creatures[k];
    if (k == 0) {
        game.lives = game.lives - 1;
        if (game.lives <= 0) {
            c.state = CreatureState::Absent;
            game.gameOverClock = 0;
            return;
        }
        c.rise = 32;
        c.state = CreatureState::Rising;
        c.color = (c.color == CreatureColor::Color1)   ? CreatureColor::Color2
                  : (c.color == CreatureColor::Color2) ? CreatureColor::Color3
                                                       : CreatureColor::Color1;
        c.x = cellX(randomInRange(1, 10));
        c.y = cellY(randomInRange(1, 10));
        c.speed = 90;
        c.moving = 0;
        c.targetX = 0;
        c.targetY = 0;
        c.opacity = 0;
        return;
    }
    c.state = CreatureState::Absent;
    int32_t remaining = 0;
    for (int32_t i = 1; i <= 15; ++i) {
        const int32_t s = game.creatures[i].state;
        if (s == CreatureState::Active || s == CreatureState::FadingIn || s == CreatureState::Queued ||
            s == CreatureState::Rising)
            ++remaining;
    }
    if (remaining == 0) game.clearClock = 0;
}

// Steps follow grid lines, so two creatures on one row share y exactly. For example, with the
// player resting at x = 22 and a creature on its row, they touch once 22 < c.x + 16 < 54.
void judgeContest(int32_t k) {
    Creature& player = game.creatures[0];
    Creature& c = game.creatures[k];
    if (!isActive(player) || !isActive(c)) return;
    // Touching needs both on one row line or one column line, compared exactly.
    const bool touch = (c.y == player.y && player.x < c.x + 16.0f && c.x + 16.0f < player.x + 32.0f) ||
                       (c.x == player.x && player.y < c.y + 16.0f && c.y + 16.0f < player.y + 32.0f);
    if (!touch) return;
    switch (contestOutcome(player.color, c.color)) {
        case ContestOutcome::PlayerWins:
            c.state = CreatureState::KnockedOut;
            addScore(speciesTraits(c.species).points);
            playCue(SoundCue::CreatureKnockedOut);
            break;
        case ContestOutcome::CreatureWins:
            player.state = CreatureState::KnockedOut;
            playCue(SoundCue::PlayerKnockedOut);
            break;
        default: break;
    }
}

// Only Active creatures at rest ask decideStep, so it draws only then. The player's request always
// comes from the held arrows. The contest runs after the move, and appearance advances last, so a
// creature that becomes FadingIn can first step on the next frame.
void runCreatures() {
    for (int32_t k = 0; k < game.creatureSlots; ++k) {
        Creature& c = game.creatures[k];
        const Cell cell = cellOf(c.x, c.y);
        StepRequest request;
        if (k == 0) request = playerRequest();
        else if (c.moving == 0 && c.state == CreatureState::Active) request = decideStep(k, cell.column, cell.row);
        const bool flying = c.state == CreatureState::KnockedOut;
        moveCreature(k, request, cell.column, cell.row);
        // flying was read before the move, so a creature knocked out during this same pass is not
        // checked until the next frame.
        if (flying && c.y <= -320.0f) endFlight(k);
        if (k >= 1) judgeContest(k);
        advanceAppearance(c);
    }
}

void enterPause() {
    InputState& in = game.input;
    // Pausing is refused while game over runs, because confirm then belongs to runGameOver's exit.
    // The latch keeps the same press from acting again in the pause scene.
    if (in.confirmHeld && !in.confirmLatch && game.gameOverClock == kIdleClock) {
        in.confirmLatch = 1;
        game.scene = Scene::Pause;
        game.menuCursor = 1;
        playCue(SoundCue::PauseToggle);
    }
}

}  // namespace

// For example, 65530 + 20 gives 65535.
void addScore(int points) { game.score = std::min(game.score + points, 65535); }

// The order matters. Stage-clear and game-over clocks started by endFlight in runCreatures first
// advance on the next pass. A stage change inside runStageClear has already reset everything
// before the queue and creatures run.
void updatePlay() {
    spawnPickup();
    takePickups();
    runStageTimer();
    runIntro();
    runStageClear();
    runGameOver();
    advanceQueue();
    runCreatures();
    enterPause();
}
