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

// A piece of these events that sets its programs before its start point, as the game's pieces do.
std::vector<Preset> presetsOf(const std::vector<SequencedEvent>& events) {
    MusicPiece piece;
    piece.events = events;
    for (const SequencedEvent& e : events) {
        if (e.type == MidiEventType::NoteOn) piece.playsNotes[e.channel] = true;
        if (e.type == MidiEventType::ProgramChange) piece.atStart[e.channel].program = e.data1;
    }
    std::vector<Preset> out;
    for (const PresetNumber& p : presetsOfMusic({&piece})) out.push_back({p.bank, p.program});
    return out;
}

SequencedEvent program(uint8_t channel, uint8_t number) {
    return {0, MidiEventType::ProgramChange, channel, number, 0};
}

SequencedEvent bankSelect(uint8_t channel, int32_t bank) { return {0, MidiEventType::Controller, channel, 0, bank}; }

SequencedEvent note(uint8_t channel) { return {0, MidiEventType::NoteOn, channel, 60, 100}; }

// A program is taken with every bank its channel selects; the drum channel (10th) plays its
// programs from the drum bank whatever bank it selects. Program 0 counts only where a channel
// plays before any program is set: a channel that plays nothing selects nothing, so a big
// font's piano is never read for a piece without one.
TEST(MusicPresets, EveryPresetTheMusicCanSelectOnce) {
    struct Case {
        const char* what;
        std::vector<SequencedEvent> events;
        std::set<Preset> expected;
    };
    const Case cases[] = {
        {"no events", {}, {}},
        {"a program on a melodic channel", {program(3, 40), note(3)}, {{0, 40}}},
        {"notes before any program: the default one", {note(2), note(9)}, {{0, 0}, {128, 0}}},
        {"a bank the font may lack, then a program", {bankSelect(0, 8), program(0, 30)}, {{0, 30}, {8, 30}}},
        {"a drum kit, and a bank selected on the drum channel", {bankSelect(9, 8), program(9, 25)}, {{128, 25}}},
    };
    for (const Case& c : cases) {
        const std::vector<Preset> got = presetsOf(c.events);
        EXPECT_EQ(std::set<Preset>(got.begin(), got.end()), c.expected) << c.what;
        EXPECT_EQ(std::set<Preset>(got.begin(), got.end()).size(), got.size()) << c.what << ": one twice";
    }
}

// Where the font lacks a preset, the one FluidSynth selects instead is read.
TEST(MusicPresets, AFontWithoutAPresetGivesItsFallback) {
    struct Case {
        const char* what;
        std::vector<Preset> wanted, inFont, expected;
    };
    const Case cases[] = {
        {"all there", {{0, 40}, {128, 25}}, {{0, 0}, {0, 40}, {128, 0}, {128, 25}}, {{0, 40}, {128, 25}}},
        {"a bank missing: its program in bank 0", {{8, 30}, {0, 30}}, {{0, 0}, {0, 30}}, {{0, 30}}},
        {"a program missing: bank 0 program 0", {{0, 40}, {8, 41}}, {{0, 0}, {128, 0}}, {{0, 0}}},
        {"a drum kit missing: kit 0", {{128, 25}}, {{0, 0}, {128, 0}}, {{128, 0}}},
        {"nothing to fall back on", {{0, 40}}, {{128, 0}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<PresetNumber> wanted;
        for (const Preset& p : c.wanted) wanted.push_back({p.first, p.second});
        const auto fontHas = [&c](PresetNumber p) {
            return std::find(c.inFont.begin(), c.inFont.end(), Preset{p.bank, p.program}) != c.inFont.end();
        };
        std::vector<Preset> got;
        for (const PresetNumber& p : presetsInFont(wanted, fontHas)) got.push_back({p.bank, p.program});
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

}  // namespace
