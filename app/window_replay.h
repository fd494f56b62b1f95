// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Plays a recording in the window, in real time or up to 8 times faster, with its music and
// effects; the keyboard has no say, and Escape or closing the window ends it.
#pragma once

#include <string>

struct Recording;

// Puts the recording's start state in place; the recording must outlive the playback.
void beginWindowReplay(const Recording& recording, const std::string& path, int speed);
// One step: a window event taken, then the next recorded pass once it is due. False once the
// playback has ended (played through, or the player or a signal ended it).
bool stepWindowReplay();
// From the next pass on, `speed` times the recording's pace.
void setWindowReplaySpeed(int speed);
// Whether the player or a signal ended the playback (rather than the recording's end).
bool windowReplayQuit();
// Tells on stderr whether the final state matched the recording, and returns the exit status
// (ReplayStatus): a match (or a playback ended early by the player), a mismatch, or a
// recording cut short played as far as it goes.
int endWindowReplay();
