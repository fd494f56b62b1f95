// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Which General MIDI sound font the music plays with, when the player names none.
#pragma once

#include <string>
#include <vector>

// The sound font the game plays with: the General MIDI font of the
// timgm6mb-soundfont package, or failing that another installed General MIDI
// font, looked for in the usual sound-font directories. Empty when none is found.
std::string findSoundFont();
// The same search in the given directories.
std::string findSoundFontIn(const std::vector<std::string>& dirs);

// A regular file of sane size that starts like a sound font (.sf2 or .sf3). FluidSynth opens
// the font itself, and would wait forever on a FIFO or read a device without end.
bool isSoundFontFile(const std::string& path);
