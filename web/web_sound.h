// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's sound: the desktop's mixer on SDL's audio for the web.
#pragma once

// Installs the cue hooks; the sounds join the mixer as the browser decodes them, and cues wait
// in the mixer's queue until the output opens.
void preparePageSound();
// Opens the audio output (once; later calls answer as the first did). False when the browser
// has no audio (the game then plays silent).
bool openPageSound();
// Every sound stops at once: the program has ended, the page stays.
void stopPageSound();
