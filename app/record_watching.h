// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Watching a game of the records from the help screen opened on the title: its recording plays
// in the window as --replay plays one, while the title waits behind it untouched (its state, its
// clock, the recorder's files, high.dat and records.txt).
#pragma once

#include <SDL.h>

#include <string>

struct GameRecord;

// The key that switches the playback between its own pace and four times faster.
constexpr SDL_Keycode kFastWatchKey = SDLK_SPACE;
constexpr int kFastWatchSpeed = 4;

// Starts playing the game's recording; "" when it plays, else why it cannot, in the page's words
// (the recording missing or damaged), and nothing plays.
std::string startWatchingRecord(const GameRecord& record);
bool watchingRecord();
// One step of the playback: a window event, then the next recorded pass once it is due. At the
// recording's end, or on Confirm, Back or F1, the title's game is put back as it was. False when
// the program is to end (Escape, the window closed, an end signal).
bool stepWatchingRecord();
// The event pump hands events here first; true when the playback took it.
bool watchingTakesEvent(const SDL_Event& event);
