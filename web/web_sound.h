// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's sound: the desktop's mixer on SDL's audio for the web.
#pragma once

// Opens the audio output and installs the cue hooks; the sounds join the mixer as the browser
// decodes them. False when the browser has no audio (the game then plays silent).
bool startPageSound();
// Every sound stops at once: the program has ended, the page stays.
void stopPageSound();
