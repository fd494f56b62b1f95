// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Watches the main loop through the platform seams and notes, pass by pass, what it read
// from outside: the message step, whether the window was active, the clock, the keys and the
// joystick. It changes nothing the loop sees.
#pragma once

#include <functional>

#include "core/platform.h"
#include "game/recording.h"

class PassRecorder {
  public:
    // Called as every pass begins, before its message is taken, with the pass before it
    // (none before the first); the game state is then exactly as that pass left it.
    std::function<void(const RecordedPass* previous)> onPassStart;

    // Wraps the reading hooks of `platform`; the hooks in place now do the real reading.
    void attach();
    // Hands over the last pass (the loop has ended) and puts the wrapped hooks back. Called
    // while the pass is still taking its message (the program ends from inside the message
    // step: its display went), that pass is the quit pass the window's close gives, which
    // changes nothing, so the state now is the state the recording ends in.
    void detach();

  private:
    void startPass();

    Platform inner_;
    bool attached_ = false;
    bool inPass_ = false;
    bool takingMessage_ = false;
    RecordedPass current_;
    bool tickRead_ = false;
    uint32_t lastTick_ = 0;
};
