// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Every field of the game state that the game itself keeps (not the platform objects), in one
// fixed order. The digest and the start state of a recording both walk this list, so a field
// added here is fingerprinted and carried by recordings alike.
#pragma once

#include "core/game_state.h"

// visit(field) is called with a reference to each field; State is GameState or const GameState.
template <typename State, typename Visit>
void visitStateFields(State& g, Visit&& visit) {
    visit(g.scene), visit(g.nextScene), visit(g.fadeState), visit(g.fadeLevel), visit(g.menuCursor);
    visit(g.frameSeconds), visit(g.phase), visit(g.lastTick), visit(g.frameTick), visit(g.appActive);
    auto& in = g.input;
    visit(in.leftHeld), visit(in.rightHeld), visit(in.upHeld), visit(in.downHeld), visit(in.confirmHeld);
    visit(in.upLatch), visit(in.downLatch), visit(in.confirmLatch);
    visit(g.stage), visit(g.score), visit(g.highScore), visit(g.lives), visit(g.timeLeft);
    visit(g.wallStyle), visit(g.introClock), visit(g.clearClock), visit(g.gameOverClock);
    visit(g.bonusFraction), visit(g.releaseTimer), visit(g.pickupTimer);
    for (auto& c : g.creatures) {
        visit(c.species), visit(c.x), visit(c.y), visit(c.speed), visit(c.state), visit(c.color);
        visit(c.alertness), visit(c.moving), visit(c.rise), visit(c.opacity), visit(c.targetX), visit(c.targetY);
        visit(c.direction);
    }
    visit(g.creatureSlots), visit(g.creatureCount), visit(g.activeLimit);
    for (auto& p : g.pickups) visit(p.x), visit(p.y), visit(p.state), visit(p.kind), visit(p.rise);
    visit(g.pickupSlots);
    for (auto& line : g.hWalls)
        for (auto& wall : line) visit(wall);
    for (auto& line : g.vWalls)
        for (auto& wall : line) visit(wall);
    visit(g.randomState);
}
