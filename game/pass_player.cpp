// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/pass_player.h"

#include <algorithm>
#include <string>

#include "core/game_state.h"
#include "game/state_snapshot.h"
#include "input/key_codes.h"

namespace {
// Enough for any real burst of window messages, and a bound all the same.
constexpr int kMostOutsideMessagesPerPass = 10000;
}  // namespace

void PassPlayer::attach() {
    if (attached_) return;
    attached_ = true;
    inner_ = platform;
    std::string ignored;
    decodeStartState(recording_.startState, game, ignored);
    next_ = 0;
    stopped_ = false;
    tick_ = game.lastTick;
    elapsedMs_ = 0;

    platform.pumpMessage = [this] {
        if (outsideMessages) {
            for (int i = 0; i < kMostOutsideMessagesPerPass; ++i) {
                const PumpResult outside = outsideMessages();
                if (outside == PumpResult::NoMessage) break;
                if (outside == PumpResult::Quit) {
                    stopped_ = true;
                    break;
                }
            }
        }
        if (stopped_ || next_ >= recording_.passes.size()) return PumpResult::Quit;
        current_ = recording_.passes[next_++];
        tickAdvanced_ = false;
        // What the window's messages did to the game, the recorded pass says.
        game.appActive = (current_.flags & PassBits::Active) ? 1 : 0;
        switch (current_.flags & PassBits::MessageMask) {
            case PassBits::Handled: return PumpResult::Handled;
            case PassBits::Quit: return PumpResult::Quit;
            default: return PumpResult::NoMessage;
        }
    };
    // The pace hook stands in for the loop's sleep.
    platform.sleep = [](uint32_t) {};
    platform.readTick = [this] {
        if (!tickAdvanced_) {
            tickAdvanced_ = true;
            tick_ += current_.intervalMs;
            elapsedMs_ += current_.intervalMs;
            if (pace) pace(elapsedMs_);
        }
        return tick_;
    };
    platform.readKeyboard = [this](uint8_t keys[256]) {
        const uint32_t f = current_.flags;
        const bool read = (f & PassBits::KeyboardRead) != 0;
        fillKeys(read ? static_cast<uint8_t>((f & PassBits::KeyMask) >> PassBits::KeyShift) : 0, keys);
        return read;
    };
    platform.readJoystick = [this](JoystickState& state) {
        const uint32_t f = current_.flags;
        switch ((f & PassBits::JoystickMask) >> PassBits::JoystickShift) {
            case 1: return JoystickRead::Failed;
            case 2:
                state.x = (f & PassBits::StickLeft) ? -1000 : (f & PassBits::StickRight) ? 1000 : 0;
                state.y = (f & PassBits::StickUp) ? -1000 : (f & PassBits::StickDown) ? 1000 : 0;
                state.button0 = (f & PassBits::StickButton) ? 0x80 : 0;
                return JoystickRead::Ok;
            default: return JoystickRead::NoJoystick;
        }
    };
    // A close the game asks for reaches the loop as a recorded message, not as a new one.
    platform.requestClose = [] {};
}

void PassPlayer::detach() {
    if (!attached_) return;
    attached_ = false;
    platform.pumpMessage = inner_.pumpMessage;
    platform.sleep = inner_.sleep;
    platform.readTick = inner_.readTick;
    platform.readKeyboard = inner_.readKeyboard;
    platform.readJoystick = inner_.readJoystick;
    platform.requestClose = inner_.requestClose;
}
