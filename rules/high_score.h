// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The best score in "high.dat" in the current directory: two bytes, high byte first.
#pragma once

#include <cstdint>

void loadHighScore();
// The shown best never falls below the score: the loop pass calls this just before it draws
// (the saves write what is raised here).
void raiseShownHighScore();
// Writes the best score, never lowering the one on file: another instance of the game may
// have saved a higher one since we read it. Every write of the file goes through here.
void saveHighScore();

// The score on file now, or -1 when there is none (no file, cut short, not a regular file).
int32_t storedHighScore();
// At the program's end: a best made since the last save point (in a stage left by Escape or
// the window's close, or in a game left through the pause menu) is saved when it is above
// the one on file.
void saveHighScoreAtExit();
// Off while a recording plays back: a replayed game never writes the file.
void allowHighScoreSaving(bool allowed);
