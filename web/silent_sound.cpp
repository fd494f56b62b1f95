// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page plays without sound for now: no audio device is opened (as with --no-sound on the
// desktop), so every cue stays the platform's silent default and no font can fail.
#include "sound/sound_system.h"

std::string soundFontFailure() { return ""; }
void setSoundVolumes(int32_t, int32_t) {}
void releaseSound() {}
