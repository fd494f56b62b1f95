// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The start-up chain and the shutdown of the game in its window.
#pragma once

// Sets up window, graphics, keyboard, joystick and sound, then the clock, the random
// generator and the game state. False after a step failed and its message was shown.
bool startUp();
// The devices (false after a step failed and its message was shown); startUp then starts the game
// state (startGameState).
bool startDevices();

// Releases sound, input, graphics and the window, in that order.
void releaseAll();
