// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A piece of music as plain note data, and the builders the pieces are written with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kDivision = 768;  // ticks per quarter note
constexpr int32_t kSixteenth = kDivision / 4;
constexpr int32_t kBarTicks = kDivision * 4;  // every piece is in 4/4
constexpr int32_t kDrumChannel = 9;           // channel 10 on the wire

struct ScoreNote {
    int64_t on = 0;
    int64_t off = 0;
    int32_t channel = 0;
    int32_t key = 60;
    int32_t velocity = 100;
};

struct TempoChange {
    int64_t tick = 0;
    int32_t microsPerQuarter = 500000;
};

struct ChannelSetup {
    int32_t channel = 0;
    int32_t program = 0;
    int32_t volume = 100;
    int32_t pan = 64;
};

// A program (controller -1) or controller change in the course of a piece.
struct ControlChange {
    int64_t tick = 0;
    int32_t channel = 0;
    int32_t controller = -1;
    int32_t value = 0;
};

struct Score {
    std::string name;
    std::vector<TempoChange> tempos;
    std::vector<ChannelSetup> channels;
    std::vector<ControlChange> controls;
    std::vector<ScoreNote> notes;
    int64_t endTick = 0;
};

// Bars laid from an origin tick. The last bar may be longer than the others: its
// sixteenths are spread over its full length and a tempo change at its start makes
// it last exactly one ordinary bar, so a loop of a length that is not whole bars
// still keeps a steady beat across its end.
struct BarGrid {
    int64_t origin = 0;
    int32_t bars = 0;
    int64_t lastBarTicks = kBarTicks;

    // Tick of a position given in sixteenths from the start of bar `bar`; the
    // position may reach 16 (the end of the bar).
    int64_t tickAt(int32_t bar, double sixteenth) const;
    int64_t endTick() const { return tickAt(bars - 1, 16); }
};

// Adds the tempo events of a grid: the main tempo at tick 0 and, when the last
// bar is stretched, the faster tempo for it.
void addGridTempo(Score& score, const BarGrid& grid, double bpm);

// Melody notation: space-separated "<note><octave>/<sixteenths>" tokens such as
// "C5/4 F#4/2 Bb3/8", "r/4" for a rest; a missing length repeats the last one.
// Appends one bar's notes (the tokens must fill 16 sixteenths) to the score.
void addMelodyBar(Score& score, const BarGrid& grid, int32_t bar, int32_t channel, const std::string& tokens,
                  int32_t velocity, int32_t transpose = 0);

// Chord symbol ("G", "Em", "D7", "Gm7", "Fmaj7", "Bb", "C#dim", "Asus4") as
// pitch classes from the root.
struct Chord {
    int32_t root = 0;  // pitch class 0..11
    std::vector<int32_t> intervals;
};
Chord parseChord(const std::string& symbol);
int32_t parsePitch(const std::string& name);  // "C#4" -> 61

// A strike of the harmony or the bass inside a bar, in sixteenths.
struct Hit {
    double at = 0;
    double length = 1;
    int32_t velocity = 90;
    int32_t degree = 0;  // bass: 0 root, 1 fifth, 2 octave up, 3 third
};

// Chord tones voiced closely at or above `lowKey`.
void addChordHits(Score& score, const BarGrid& grid, int32_t bar, int32_t channel, const Chord& chord, int32_t lowKey,
                  const std::vector<Hit>& hits);
void addBassHits(Score& score, const BarGrid& grid, int32_t bar, int32_t channel, const Chord& chord, int32_t lowKey,
                 const std::vector<Hit>& hits);

// A drum lane of 16 steps: 'x' accent, 'o' normal, 'g' ghost, '.' rest.
void addDrumLane(Score& score, const BarGrid& grid, int32_t bar, int32_t key, const std::string& steps);

// A chord list per bar: "G Em C D"; a bar may split in two halves with "Am7|D7".
std::vector<std::string> splitWords(const std::string& text);

// The four pieces.
Score composeTitleMusic();
Score composeStageMusic1();
Score composeStageMusic2();
Score composeStageMusic3();
