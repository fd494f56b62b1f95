#include "rules/movement.h"

#include "game/game_state.h"

namespace {

void tryStartStep(Creature& c, const StepRequest& request, int32_t column, int32_t row) {
    // Only the first requested direction is tried: a walled choice means standing still.
    if (request.right) {
        if (vWall(column, row) == 0) {
            c.moving = 1;
            c.targetX = c.x + 40.0f;
            c.direction = Direction::Right;
        }
    } else if (request.left) {
        if (vWall(column - 1, row) == 0) {
            c.moving = 1;
            c.targetX = c.x - 40.0f;
            c.direction = Direction::Left;
        }
    } else if (request.up) {
        if (hWall(column, row) == 0) {
            c.moving = 1;
            c.targetY = c.y - 40.0f;
            c.direction = Direction::Up;
        }
    } else if (request.down) {
        if (hWall(column, row + 1) == 0) {
            c.moving = 1;
            c.targetY = c.y + 40.0f;
            c.direction = Direction::Down;
        }
    }
}

void advanceStep(Creature& c, float dt) {
    // The overshoot is dropped so every step ends exactly on a cell corner.
    const float distance = c.speed * dt;
    switch (c.direction) {
        case Direction::Right:
            c.x = c.x + distance;
            if (c.x >= c.targetX) {
                c.moving = 0;
                c.x = c.targetX;
            }
            break;
        case Direction::Left:
            c.x = c.x - distance;
            if (c.x <= c.targetX) {
                c.moving = 0;
                c.x = c.targetX;
            }
            break;
        case Direction::Up:
            c.y = c.y - distance;
            if (c.y <= c.targetY) {
                c.moving = 0;
                c.y = c.targetY;
            }
            break;
        case Direction::Down:
            c.y = c.y + distance;
            if (c.y >= c.targetY) {
                c.moving = 0;
                c.y = c.targetY;
            }
            break;
        default: break;
    }
}

}  // namespace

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
        c.y = c.y - c.speed * dt * 3.0f;
    }
}

StepRequest playerRequest() {
    StepRequest request;
    request.right = game.input.rightHeld != 0;
    request.left = game.input.leftHeld != 0;
    request.up = game.input.upHeld != 0;
    request.down = game.input.downHeld != 0;
    return request;
}
