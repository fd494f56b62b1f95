// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The presets read while the font loads: after that no sample can be read, so a preset the music
// reaches that is not among them plays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "sound/music_presets.h"

namespace {

using Preset = std::pair<int, int>;  // bank, program

std::vector<Preset> presetsOf(const std::vector<SequencedEvent>& events) {
    MusicPiece piece;
    piece.events = events;
    std::vector<Preset> out;
    for (const PresetNumber& p : presetsOfMusic({&piece})) out.push_back({p.bank, p.program});
    return out;
}

SequencedEvent program(uint8_t channel, uint8_t number) {
    return {0, MidiEventType::ProgramChange, channel, number, 0};
}

SequencedEvent bankSelect(uint8_t channel, int32_t bank) { return {0, MidiEventType::Controller, channel, 0, bank}; }

// Each channel starts on bank 0 program 0 (the drum channel, 10th, on the drum bank); a program
// is taken with every bank its channel selects and with bank 0, where FluidSynth falls back when
// the font lacks that bank; the drum channel plays its programs from the drum bank whatever bank
// it selects.
TEST(MusicPresets, EveryPresetTheMusicCanReachOnceWithItsFallback) {
    struct Case {
        const char* what;
        std::vector<SequencedEvent> events;
        std::set<Preset> expected;
    };
    const Case cases[] = {
        {"no events", {}, {{0, 0}, {128, 0}}},
        {"a program on a melodic channel", {program(3, 40)}, {{0, 0}, {0, 40}, {128, 0}}},
        {"a bank the font may lack, then a program",
         {bankSelect(0, 8), program(0, 30)},
         {{0, 0}, {0, 30}, {8, 0}, {8, 30}, {128, 0}}},
        {"a drum kit, and a bank selected on the drum channel",
         {bankSelect(9, 8), program(9, 25)},
         {{0, 0}, {128, 0}, {128, 25}}},
    };
    for (const Case& c : cases) {
        const std::vector<Preset> got = presetsOf(c.events);
        EXPECT_EQ(std::set<Preset>(got.begin(), got.end()), c.expected) << c.what;
        EXPECT_EQ(std::set<Preset>(got.begin(), got.end()).size(), got.size()) << c.what << ": one twice";
    }
}

}  // namespace
