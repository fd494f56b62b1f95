// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// How the screens of ours (the help screen, the results card) read a player's hands: keys, a
// pad's buttons and left stick, and a joystick SDL has no controller mapping for (its first two
// axes, its hat as a stick, its buttons). Each screen says what each of them means to it.
#pragma once

#include <SDL.h>

#include <cstdint>

struct MenuEventHandlers {
    void (*key)(const SDL_KeyboardEvent& key);
    void (*padButton)(uint8_t button);
    // A stick leaning out past half way (axis 0 across, 1 up and down; lean -1 or 1): once a
    // push, however long it is held.
    void (*stickLeans)(int axis, int lean);
    void (*plainButton)(uint8_t button);
};

// The screen's memory of which way each stick axis leans (-1, 0, 1).
struct StickLeans {
    int lean[2] = {0, 0};
};

// False for an event that is none of these.
bool takeMenuEvent(const SDL_Event& event, const MenuEventHandlers& handlers, StickLeans& leans);
