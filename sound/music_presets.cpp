// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/music_presets.h"

#include <algorithm>

namespace {

constexpr int kChannels = 16;
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
constexpr int kBankSelect = 0;  // FluidSynth's default (GS) bank style reads only the high byte

template <typename T>
void add(std::vector<T>& list, T item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

std::vector<PresetNumber> presetsOfMusic(const std::vector<const MusicPiece*>& pieces) {
    // A channel is put back to any bank it had with any program it had (a loop's start restores
    // the last of each), so every pair counts. Bank 0 is where every channel starts; program 0
    // only where a piece plays notes on a channel before setting its program.
    std::vector<int> banks[kChannels], programs[kChannels];
    for (int ch = 0; ch < kChannels; ++ch) banks[ch] = {ch == kDrumChannel ? kDrumBank : 0};
    for (const MusicPiece* piece : pieces) {
        for (int ch = 0; ch < kChannels; ++ch)
            if (piece->playsNotes[ch] &&
                (piece->atStart[ch].program < 0 || (piece->loops && piece->atLoopStart[ch].program < 0)))
                add(programs[ch], 0);
        for (const SequencedEvent& e : piece->events) {
            if (e.type == MidiEventType::ProgramChange) add(programs[e.channel], int(e.data1));
            // The drum channel plays from the drum bank whatever bank it selects.
            if (e.type == MidiEventType::Controller && e.data1 == kBankSelect && e.channel != kDrumChannel)
                add(banks[e.channel], int(e.value));
        }
    }
    std::vector<PresetNumber> presets;
    for (int ch = 0; ch < kChannels; ++ch)
        for (int bank : banks[ch])
            for (int program : programs[ch]) add(presets, PresetNumber{bank, program});
    return presets;
}

std::vector<PresetNumber> presetsInFont(const std::vector<PresetNumber>& wanted,
                                        const std::function<bool(PresetNumber)>& fontHas) {
    std::vector<PresetNumber> found;
    for (const PresetNumber& preset : wanted) {
        const PresetNumber tries[] = {
            preset, preset.bank == kDrumBank ? PresetNumber{kDrumBank, 0} : PresetNumber{0, preset.program},
            preset.bank == kDrumBank ? PresetNumber{kDrumBank, 0} : PresetNumber{0, 0}};
        for (const PresetNumber& candidate : tries)
            if (fontHas(candidate)) {
                add(found, candidate);
                break;
            }
    }
    return found;
}
