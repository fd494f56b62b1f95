// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/pass_recorder.h"

#include "core/game_state.h"
#include "input/input_mapping.h"
#include "input/key_codes.h"

void PassRecorder::attach() {
    if (attached_) return;
    attached_ = true;
    inner_ = platform;
    inPass_ = false;
    lastTick_ = game.lastTick;  // the clock step keeps the last reading there
    platform.pumpMessage = [this] {
        // The program may end from inside the message step (its display gone), detaching this
        // recorder and so destroying this very function: after the call only a copy of `this`
        // on the stack is read, never the function's own capture.
        PassRecorder* const self = this;
        self->startPass();
        self->takingMessage_ = true;
        const PumpResult result = self->inner_.pumpMessage();
        self->takingMessage_ = false;
        if (result == PumpResult::Handled) self->current_.flags |= PassBits::Handled;
        if (result == PumpResult::Quit) self->current_.flags |= PassBits::Quit;
        if (game.appActive) self->current_.flags |= PassBits::Active;
        return result;
    };
    platform.readTick = [this] {
        const uint32_t now = inner_.readTick();
        current_.intervalMs = (tickRead_ ? current_.intervalMs : 0) + (now - lastTick_);
        tickRead_ = true;
        lastTick_ = now;
        return now;
    };
    platform.readKeyboard = [this](uint8_t keys[256]) {
        const bool read = inner_.readKeyboard(keys);
        if (!read) return false;
        current_.flags |= PassBits::KeyboardRead;
        current_.flags |= uint32_t{keySetOf(keys)} << PassBits::KeyShift;
        return true;
    };
    platform.readJoystick = [this](JoystickState& state) {
        const JoystickRead read = inner_.readJoystick(state);
        if (read == JoystickRead::Failed) current_.flags |= 1u << PassBits::JoystickShift;
        if (read != JoystickRead::Ok) return read;
        // Only which side of the game's threshold an axis is on matters to the game.
        current_.flags |= 2u << PassBits::JoystickShift;
        if (state.x <= -kAxisPressed) current_.flags |= PassBits::StickLeft;
        if (state.x >= kAxisPressed) current_.flags |= PassBits::StickRight;
        if (state.y <= -kAxisPressed) current_.flags |= PassBits::StickUp;
        if (state.y >= kAxisPressed) current_.flags |= PassBits::StickDown;
        if (state.button0 & 0x80) current_.flags |= PassBits::StickButton;
        return read;
    };
}

void PassRecorder::startPass() {
    if (inPass_ && onPassStart) onPassStart(&current_);
    if (!inPass_ && onPassStart) onPassStart(nullptr);
    // A pass that does not read the clock repeats the interval before it (see RecordedPass).
    current_ = RecordedPass{0, inPass_ ? current_.intervalMs : 0};
    tickRead_ = false;
    inPass_ = true;
}

void PassRecorder::detach() {
    if (!attached_) return;
    if (takingMessage_) {
        current_.flags |= PassBits::Quit;
        if (game.appActive) current_.flags |= PassBits::Active;
        takingMessage_ = false;
    }
    if (inPass_ && onPassStart) onPassStart(&current_);
    inPass_ = false;
    attached_ = false;
    platform.pumpMessage = inner_.pumpMessage;
    platform.readTick = inner_.readTick;
    platform.readKeyboard = inner_.readKeyboard;
    platform.readJoystick = inner_.readJoystick;
}
