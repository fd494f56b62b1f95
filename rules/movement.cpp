// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "rules/movement.h"

#include "core/game_state.h"

namespace {

// Priority is right, left, up, then down. With right and up held, right is chosen, and if right is
// walled the creature stays put even though up is open.
void tryStartStep(Creature& c, const StepRequest& request, int32_t column, int32_t row) {
    // Only the first requested direction is tried: a walled choice means standing still.
    int32_t direction = -1;
    if (request.right) direction = Direction::Right;
    else if (request.left) direction = Direction::Left;
    else if (request.up) direction = Direction::Up;
    else if (request.down) direction = Direction::Down;
    // Only the target on the moving axis is set. The other target keeps an old value, which is
    // harmless because advanceStep reads only the axis it moves on.
    if (direction < 0 || !isSideOpen(direction, column, row)) return;
    c.moving = 1;
    c.direction = direction;
    switch (direction) {
        case Direction::Right: c.targetX = c.x + 40.0f; break;
        case Direction::Left: c.targetX = c.x - 40.0f; break;
        case Direction::Up: c.targetY = c.y - 40.0f; break;
        default: c.targetY = c.y + 40.0f; break;
    }
}

// Speed is in pixels per second. For example, at speed 90 and dt 0.01 the creature advances 0.9 px
// a frame, so it needs 45 frames for a 40 px step, with the last one snapped.
void advanceStep(Creature& c, float dt) {
    const bool horizontal = c.direction == Direction::Right || c.direction == Direction::Left;
    const bool forward = c.direction == Direction::Right || c.direction == Direction::Down;
    // A reference to the moving coordinate lets one code path serve both axes.
    float& position = horizontal ? c.x : c.y;
    const float target = horizontal ? c.targetX : c.targetY;
    position = forward ? position + c.speed * dt : position - c.speed * dt;
    // The overshoot is dropped so every step ends exactly on a cell corner.
    if (forward ? position >= target : position <= target) {
        c.moving = 0;
        position = target;
    }
}

}  // namespace

// A direction other than the four gives an empty request, which tryStartStep treats as standing
// still.
StepRequest stepToward(int32_t direction) {
    StepRequest request;
    request.right = direction == Direction::Right;
    request.left = direction == Direction::Left;
    request.up = direction == Direction::Up;
    request.down = direction == Direction::Down;
    return request;
}

// vWall(column, row) is the right side of the cell, so the left side is the right side of column -
// 1. hWall(column, row) is the top and row + 1 the bottom. Any value that is not Right, Left or Up
// is read as Down.
bool isSideOpen(int32_t direction, int32_t column, int32_t row) {
    switch (direction) {
        case Direction::Right: return vWall(column, row) == 0;
        case Direction::Left: return vWall(column - 1, row) == 0;
        case Direction::Up: return hWall(column, row) == 0;
        default: return hWall(column, row + 1) == 0;
    }
}

// The three branches exclude each other. Active or FadingIn creatures may start a step, and Rising
// ones may only finish one already under way. KnockedOut ones ignore both the request and the
// walls. The column and row come from cellOf at the start of the frame.
void moveCreature(int32_t index, const StepRequest& request, int32_t column, int32_t row) {
    Creature& c = game.creatures[index];
    const float dt = game.frameSeconds;
    const bool canStep = c.state == CreatureState::Active || c.state == CreatureState::FadingIn;
    if (canStep && c.moving == 0) {
        tryStartStep(c, request, column, row);
    } else if ((canStep || c.state == CreatureState::Rising) && c.moving == 1) {
        advanceStep(c, dt);
    } else if (c.state == CreatureState::KnockedOut) {
        // Up and to the right at 45 degrees, through walls and off the screen.
        c.x = c.x + c.speed * dt * 3.0f;
        // Because y only falls, runCreatures ends the flight once y reaches -320.
        c.y = c.y - c.speed * dt * 3.0f;
    }
}

// There is no latch, so a held arrow starts a new step on the frame after each arrival.
StepRequest playerRequest() {
    StepRequest request;
    request.right = game.input.rightHeld != 0;
    request.left = game.input.leftHeld != 0;
    request.up = game.input.upHeld != 0;
    request.down = game.input.downHeld != 0;
    return request;
}
