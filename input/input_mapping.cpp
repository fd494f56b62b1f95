// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "input/input_mapping.h"

#include "core/game_state.h"
#include "core/platform.h"
#include "input/key_codes.h"

namespace {

// Sets the pair from a two-way control: the first of the pair wins when both are on.
void setPair(uint8_t& first, uint8_t& second, bool firstOn, bool secondOn) {
    first = firstOn ? 1 : 0;
    second = (!firstOn && secondOn) ? 1 : 0;
}

}  // namespace

void pollInput() {
    InputState& in = game.input;
    in.leftHeld = in.rightHeld = in.upHeld = in.downHeld = in.confirmHeld = 0;

    JoystickState joystick;
    if (platform.readJoystick(joystick) == JoystickRead::Ok) {
        setPair(in.leftHeld, in.rightHeld, joystick.x <= -kAxisPressed, joystick.x >= kAxisPressed);
        setPair(in.upHeld, in.downHeld, joystick.y <= -kAxisPressed, joystick.y >= kAxisPressed);
        in.confirmHeld = (joystick.button0 & 0x80) ? 1 : 0;
    }

    uint8_t keys[256] = {};
    if (platform.readKeyboard(keys)) {
        const bool left = keys[KeyCode::Left] != 0;
        const bool right = keys[KeyCode::Right] != 0;
        const bool up = keys[KeyCode::Up] != 0;
        const bool down = keys[KeyCode::Down] != 0;
        const bool confirm = keys[KeyCode::Return] != 0;
        // Once any of its keys is down, the keyboard decides all five buttons.
        if (left || right || up || down || confirm) {
            setPair(in.leftHeld, in.rightHeld, left, right);
            setPair(in.upHeld, in.downHeld, up, down);
            in.confirmHeld = confirm ? 1 : 0;
        }
    }

    if (!in.upHeld) in.upLatch = 0;
    if (!in.downHeld) in.downLatch = 0;
    if (!in.confirmHeld) in.confirmLatch = 0;
}
