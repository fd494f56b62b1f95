// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The program from its first pass to its last, one pass a call: the first-start page, then the
// game with its recordings (or a recording played back), the help screen beside it. The desktop
// calls it in a plain loop; the page calls it from the browser's frames.
#pragma once

#include <string>

struct Recording;

// After the devices started: with a recording (which must outlive the run) plays it back,
// else shows How to play on a first start and then plays.
void beginProgram(const Recording* replay, const std::string& replayPath, int replaySpeed);
// One pass; false once the program has ended.
bool stepProgram();
// After the last pass: keeps a best made since the last save, tells of a late start-up failure,
// and gives the exit status.
int endProgram();

// The clock, the random generator and the game state, as a game's start leaves them.
void startGameState();

// One pass while the help screen or the results card is open: one event, or a short rest and a frame. False once
// the program is to end.
bool runHelpScreenPass();
