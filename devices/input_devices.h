// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The keyboard and one game pad, read through SDL and handed to the input poll.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "devices/key_bindings.h"

struct InputDevices {
    SDL_Window* window = nullptr;  // keys are read only while it has the keyboard focus
    // Keys that went down since the last poll, so a tap between two polls is never lost.
    uint8_t pressedSincePoll[256] = {};
    // The pad in use. A pad SDL has a mapping for is read as a game controller (stick and
    // D-pad, A and Start); any other joystick by its first two axes and first button.
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;  // null on the plain joystick path
    SDL_JoystickID joystickId = -1;
    // The Return of an Alt+Return belongs to the window; it stays unread until let go.
    bool returnSwallowed = false;
    // The player's keys: each lands on its logical key's position, so the game and its
    // recordings see the same keys whatever was bound.
    KeyBindings bindings = defaultKeyBindings();
    // Keys and the pad held when a screen beside the game handed back to it: they stay unread
    // until let go, so that press acts on nothing in the game.
    uint8_t heldBack[256] = {};
    bool padHeldBack = false;
};

// Sets up the keyboard for the window and installs the poll's device hooks; negative on failure.
int32_t initInput(SDL_Window* window);
// Starts the pad subsystem and takes the first attached pad that opens; negative when there is
// none (that is fine: a pad plugged in later is taken then).
int32_t initJoystick();
// Closes the pad and forgets the keyboard.
void releaseInput();

// The event pump hands every key event here.
void noteKeyEvent(const SDL_KeyboardEvent& event);
// The event pump hands SDL_JOYDEVICEADDED and SDL_JOYDEVICEREMOVED here: a pad attached while
// none is in use is taken; when the pad in use goes, the next attached one is taken, if any.
void noteJoystickDeviceEvent(const SDL_JoyDeviceEvent& event);
// Called when Return (with Alt) toggled the window mode: that press is not the game's.
void swallowReturn();

// The position in the game's 256-entry key state of a key by the bindings; 0 for keys bound to
// nothing.
uint8_t keyCodeOf(SDL_Keycode key, const KeyBindings& bindings);
// The keys and pad button the poll goes by from now on.
void setKeyBindings(const KeyBindings& bindings);
// Whatever is held now, on the keyboard or the pad, stays unread by the game until let go.
void holdBackHeldInput();

// An SDL axis value (-32768..32767) on the game's scale of -1000..1000.
int32_t scaleAxis(int16_t value);
