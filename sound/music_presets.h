// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The presets the music can select. The font loads only their samples (dynamic sample
// loading), all of them on its loading thread, so a program change never reads the font on the
// audio thread.
#pragma once

#include <functional>
#include <vector>

#include "sound/sequencer.h"

struct PresetNumber {
    int bank;
    int program;
    bool operator==(const PresetNumber& other) const { return bank == other.bank && program == other.program; }
};

// What the pieces' program changes can select on each channel (the drum channel from the drum
// bank), and program 0 on a channel that plays notes before any program is set. Each once.
// A channel that plays no note selects nothing by itself.
std::vector<PresetNumber> presetsOfMusic(const std::vector<const MusicPiece*>& pieces);
// The presets a font really gives for `wanted`: where it lacks one, FluidSynth's fallback
// (bank 0 with the same program, then bank 0 program 0; a drum kit falls back on kit 0). Each once.
std::vector<PresetNumber> presetsInFont(const std::vector<PresetNumber>& wanted,
                                        const std::function<bool(PresetNumber)>& fontHas);
