// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The presets the music can select. The font loads only their samples (dynamic sample
// loading), all of them on its loading thread, so a program change never reads the font on the
// audio thread.
#pragma once

#include <vector>

#include "sound/sequencer.h"

struct PresetNumber {
    int bank;
    int program;
    bool operator==(const PresetNumber& other) const { return bank == other.bank && program == other.program; }
};

// What the pieces' program changes can select on each channel (the drum channel from the drum
// bank), with the presets FluidSynth falls back on where the font lacks one, and those every
// channel starts with. Each once.
std::vector<PresetNumber> presetsOfMusic(const std::vector<const MusicPiece*>& pieces);
