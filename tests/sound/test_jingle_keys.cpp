// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The stage music goes on under the stage-clear and game-over jingles, and
// either can meet any of the three stage pieces. Each piece's key is read from
// its MIDI file (its seven most used pitch classes, and its home chord: the
// notes of its closing bar); each jingle's notes are read from the sound itself
// (a chromagram of its spectrum). No jingle may bring a note foreign to a
// piece's key, nor hold a final chord a semitone off the piece's home chord.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "sound/cue_table.h"
#include "sound/midi_file.h"
#include "tests/sound/effect_spectrum.h"

namespace {

const std::string kRunDir = PIMBLE_RUN_DIR;
const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

using PitchClasses = std::array<double, 12>;  // shares, summing to 1

struct Key {
    std::vector<int> scale;      // the seven most used pitch classes
    std::vector<int> homeChord;  // the pitch classes of the closing bar
};

Key keyOfPiece(int32_t cue) {
    MidiFile file;
    EXPECT_TRUE(readMidiFile(kRunDir + "/" + kCueTable[cue].file, file));
    const double toMusicTicks = double(kMusicTicksPerQuarter) / file.division;
    const double loopEnd = double(kCueTable[cue].loopEnd);
    const double closingBar = loopEnd - 4 * kMusicTicksPerQuarter;
    PitchClasses use{};
    std::vector<int> home;
    std::map<std::pair<int, int>, int64_t> sounding;  // channel and key -> note on
    for (const MidiEvent& e : file.events) {
        if (e.channel == 9) continue;  // drums have no pitch
        auto id = std::make_pair(int(e.channel), int(e.data1));
        if (e.type == MidiEventType::NoteOn) sounding[id] = e.tick;
        if (e.type != MidiEventType::NoteOff || !sounding.count(id)) continue;
        double on = double(sounding[id]) * toMusicTicks, off = double(e.tick) * toMusicTicks;
        sounding.erase(id);
        use[size_t(id.second % 12)] += off - on;
        if (on >= closingBar && on < loopEnd && std::find(home.begin(), home.end(), id.second % 12) == home.end())
            home.push_back(id.second % 12);
    }
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return use[size_t(a)] > use[size_t(b)]; });
    order.resize(7);
    std::sort(order.begin(), order.end());
    std::sort(home.begin(), home.end());
    return {order, home};
}

// The share of each pitch class in the spectrum of samples [from, to): power
// between 80 Hz and 950 Hz, where the jingles' notes lie, each frequency given
// to the nearest semitone.
PitchClasses chroma(const std::vector<double>& s, size_t from, size_t to) {
    const Spectrum spectrum = powerSpectrum(s, from, to);
    PitchClasses share{};
    double total = 0;
    for (size_t bin = 1; bin + 1 < spectrum.power.size(); ++bin) {
        double hz = double(bin) * spectrum.binHz;
        if (hz < 80 || hz > 950) continue;
        int note = int(std::lround(keyOf(hz)));
        share[size_t(note % 12)] += spectrum.power[bin];
        total += spectrum.power[bin];
    }
    for (double& value : share) value /= total;
    return share;
}

bool contains(const std::vector<int>& set, int pitchClass) {
    return std::find(set.begin(), set.end(), pitchClass) != set.end();
}

std::string describe(const PitchClasses& share) {
    std::string text;
    for (int pc = 0; pc < 12; ++pc)
        if (share[size_t(pc)] >= 0.01)
            text += std::string(kNames[pc]) + " " + std::to_string(int(std::lround(100 * share[size_t(pc)]))) + "% ";
    return text;
}

TEST(Jingles, InTuneWithEveryStagePieceTheyCanSoundOver) {
    // What the pieces are: G major, E minor, D minor, each closing on its tonic.
    const Key keys[3] = {keyOfPiece(SoundCue::StageMusic1), keyOfPiece(SoundCue::StageMusic2),
                         keyOfPiece(SoundCue::StageMusic3)};
    EXPECT_EQ(keys[0].scale, (std::vector<int>{0, 2, 4, 6, 7, 9, 11}));
    EXPECT_EQ(keys[0].homeChord, (std::vector<int>{2, 7, 11}));
    EXPECT_EQ(keys[1].scale, (std::vector<int>{0, 2, 4, 6, 7, 9, 11}));
    EXPECT_EQ(keys[1].homeChord, (std::vector<int>{4, 7, 11}));
    EXPECT_EQ(keys[2].scale, (std::vector<int>{0, 2, 4, 5, 7, 9, 10}));
    EXPECT_EQ(keys[2].homeChord, (std::vector<int>{2, 5, 9}));

    const double noticeable = 0.04;  // of the jingle's pitched power
    for (int32_t cue : {SoundCue::GameOver, SoundCue::StageClear}) {
        const char* file = kCueTable[cue].file;
        std::vector<double> s = loadMono(file);
        ASSERT_GT(s.size(), 44100u) << file;
        // All of it, and its second half: the held closing note or chord.
        const PitchClasses whole = chroma(s, 0, s.size()), ending = chroma(s, s.size() / 2, s.size());
        std::printf("%s: %s| ending %s\n", file, describe(whole).c_str(), describe(ending).c_str());
        for (int piece = 0; piece < 3; ++piece) {
            SCOPED_TRACE(std::string(file) + " over " + kCueTable[piece + 1].file);
            for (int pc = 0; pc < 12; ++pc) {
                if (whole[size_t(pc)] >= noticeable) {
                    EXPECT_TRUE(contains(keys[piece].scale, pc)) << kNames[pc] << " is foreign to the key";
                }
                if (ending[size_t(pc)] < noticeable) continue;
                for (int tone : keys[piece].homeChord) {
                    int apart = (pc - tone + 12) % 12;
                    EXPECT_TRUE(apart != 1 && apart != 11)
                        << kNames[pc] << " rubs a semitone against " << kNames[tone] << " of the home chord";
                }
            }
        }
    }
}

}  // namespace
