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
        const uint8_t down = keySetOf(keys);
        auto held = [down](int key) { return (down & keyBit(key)) != 0; };
        // Once any of its keys is down, the keyboard decides all five buttons.
        if (down != 0) {
            setPair(in.leftHeld, in.rightHeld, held(LogicalKey::Left), held(LogicalKey::Right));
            setPair(in.upHeld, in.downHeld, held(LogicalKey::Up), held(LogicalKey::Down));
            in.confirmHeld = held(LogicalKey::Return) ? 1 : 0;
        }
    }

    if (!in.upHeld) in.upLatch = 0;
    if (!in.downHeld) in.downLatch = 0;
    if (!in.confirmHeld) in.confirmLatch = 0;
}
