// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/sounds/score.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {
// Prints the message with the make_sounds prefix and exits with status 1, so one malformed note,
// chord or drum lane stops the whole run instead of leaving a partial score.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_sounds: %s\n", what.c_str());
    std::exit(1);
}
}  // namespace

// Every bar before the last starts a whole kBarTicks (3072) after the one before, and only the
// last bar spreads its 16 sixteenths over lastBarTicks: with origin 0 and lastBarTicks 4608,
// tickAt(3, 8) = 9216 + round(8 * 4608 / 16) = 11520; fractional sixteenths round to the nearest
// tick.
int64_t BarGrid::tickAt(int32_t bar, double sixteenth) const {
    int64_t barStart = origin + int64_t(bar) * kBarTicks;
    double barLength = (bar == bars - 1) ? double(lastBarTicks) : double(kBarTicks);
    return barStart + int64_t(std::llround(sixteenth * barLength / 16.0));
}

// The tempo is in microseconds per quarter, so 120 bpm gives 500000; a last bar of 4608 ticks gets
// 500000 * 3072 / 4608 = 333333 from its first tick, so it lasts as long as an ordinary bar.
void addGridTempo(Score& score, const BarGrid& grid, double bpm) {
    int32_t main = int32_t(std::lround(60000000.0 / bpm));
    score.tempos.push_back({0, main});
    if (grid.lastBarTicks != kBarTicks) {
        double stretched = double(main) * double(kBarTicks) / double(grid.lastBarTicks);
        score.tempos.push_back({grid.tickAt(grid.bars - 1, 0), int32_t(std::lround(stretched))});
    }
}

// Splits on any run of whitespace, so blank or empty text gives no words.
std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

namespace {
// Reads a note name at the front of `text` ("C", "F#", "Bb") as a pitch class and
// returns how many characters it used.
int32_t readPitchClass(const std::string& text, int32_t& pitchClass) {
    // The table is indexed by letter minus 'A' and counts semitones up from C.
    static const int32_t kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    // Lowercase letters and empty names are rejected here before the table is read.
    if (text.empty() || text[0] < 'A' || text[0] > 'G') fail("bad note name: " + text);
    pitchClass = kLetters[text[0] - 'A'];
    int32_t used = 1;
    if (text.size() > 1 && text[1] == '#') {
        pitchClass += 1;
        used = 2;
    } else if (text.size() > 1 && text[1] == 'b') {
        // A flat adds 11 rather than subtracting 1 so the value stays non-negative before the wrap
        // below: Cb gives 11.
        pitchClass += 11;
        used = 2;
    }
    // Wraps a sharp past B, so B# becomes 0.
    pitchClass %= 12;
    return used;
}
}  // namespace

int32_t parsePitch(const std::string& name) {
    int32_t pitchClass = 0;
    int32_t used = readPitchClass(name, pitchClass);
    // atoi reads the digits after the name and yields 0 if there are none; "C#4" gives pitch class
    // 1 and (4 + 1) * 12 + 1 = 61.
    int32_t octave = std::atoi(name.c_str() + used);
    // Octave 4 holds middle C, key 60.
    return (octave + 1) * 12 + pitchClass;
}

Chord parseChord(const std::string& symbol) {
    Chord chord;
    int32_t used = readPitchClass(symbol, chord.root);
    std::string quality = symbol.substr(used);
    // The quality must match exactly what follows the root, so "Em" is root 4 with "m"; the
    // intervals are semitones above the root.
    if (quality == "") chord.intervals = {0, 4, 7};
    else if (quality == "m") chord.intervals = {0, 3, 7};
    else if (quality == "7") chord.intervals = {0, 4, 7, 10};
    else if (quality == "m7") chord.intervals = {0, 3, 7, 10};
    else if (quality == "maj7") chord.intervals = {0, 4, 7, 11};
    else if (quality == "dim") chord.intervals = {0, 3, 6};
    else if (quality == "sus4") chord.intervals = {0, 5, 7};
    else fail("bad chord: " + symbol);
    return chord;
}

void addMelodyBar(Score& score, const BarGrid& grid, int32_t bar, int32_t channel, const std::string& tokens,
                  int32_t velocity, int32_t transpose) {
    // Positions are in sixteenths; the length starts at 4 and carries over to any token without
    // "/n".
    double at = 0;
    double length = 4;
    for (const std::string& token : splitWords(tokens)) {
        size_t slash = token.find('/');
        std::string name = token.substr(0, slash);
        // atof accepts fractional lengths such as "/1.5", which the double positions keep.
        if (slash != std::string::npos) length = std::atof(token.c_str() + slash + 1);
        if (name != "r") {
            ScoreNote note;
            note.channel = channel;
            note.key = parsePitch(name) + transpose;
            note.velocity = velocity;
            note.on = grid.tickAt(bar, at);
            // A little space before the next note keeps the line articulate.
            note.off = grid.tickAt(bar, at + length) - kSixteenth / 8;
            score.notes.push_back(note);
        }
        at += length;
    }
    // The tokens must add up to exactly 16 sixteenths; the tolerance only absorbs rounding from
    // fractional lengths, and the bar is reported counting from 1.
    if (std::fabs(at - 16) > 1e-9) {
        fail(score.name + " bar " + std::to_string(bar + 1) + " holds " + std::to_string(at) +
             " sixteenths: " + tokens);
    }
}

namespace {

// One note of a hit, released a little before the hit's length so repeated hits re-strike.
void addHitNote(Score& score, const BarGrid& grid, int32_t bar, int32_t channel, int32_t key, const Hit& hit) {
    ScoreNote note;
    note.channel = channel;
    note.key = key;
    note.velocity = hit.velocity;
    note.on = grid.tickAt(bar, hit.at);
    // The note ends kSixteenth / 8 = 24 ticks early.
    note.off = grid.tickAt(bar, hit.at + hit.length) - kSixteenth / 8;
    score.notes.push_back(note);
}

}  // namespace

// C++ % keeps the sign of the left side, so adding 12 and taking % again puts the root 0..11 keys
// above lowKey.
void addChordHits(Score& score, const BarGrid& grid, int32_t bar, int32_t channel, const Chord& chord, int32_t lowKey,
                  const std::vector<Hit>& hits) {
    // Lowest chord tone at or above lowKey, then the others stacked above it.
    int32_t rootKey = lowKey + ((chord.root - lowKey) % 12 + 12) % 12;
    std::vector<int32_t> keys;
    for (int32_t interval : chord.intervals) {
        // Every key is folded down to within twelve keys above lowKey: lowKey 60 and G (root 7)
        // give root 67, then 71, and 74 folded to 62.
        int32_t key = rootKey + interval;
        while (key - 12 >= lowKey) key -= 12;
        keys.push_back(key);
    }
    for (const Hit& hit : hits) {
        for (int32_t key : keys) addHitNote(score, grid, bar, channel, key, hit);
    }
}

void addBassHits(Score& score, const BarGrid& grid, int32_t bar, int32_t channel, const Chord& chord, int32_t lowKey,
                 const std::vector<Hit>& hits) {
    // The root is placed as in addChordHits; a degree other than 1, 2 or 3 plays the root.
    int32_t rootKey = lowKey + ((chord.root - lowKey) % 12 + 12) % 12;
    for (const Hit& hit : hits) {
        int32_t key = rootKey;
        if (hit.degree == 1) key = rootKey + 7;
        if (hit.degree == 2) key = rootKey + 12;
        // intervals[1] exists for every chord parseChord builds; for sus4 it is 5, a fourth.
        if (hit.degree == 3) key = rootKey + chord.intervals[1];
        addHitNote(score, grid, bar, channel, key, hit);
    }
}

void addDrumLane(Score& score, const BarGrid& grid, int32_t bar, int32_t key, const std::string& steps) {
    // The length is checked before any step is read.
    if (steps.size() != 16) fail("a drum lane needs 16 steps: " + steps);
    for (int32_t step = 0; step < 16; ++step) {
        int32_t velocity = 0;
        switch (steps[step]) {
            case 'x': velocity = 118; break;
            case 'o': velocity = 92; break;
            case 'g': velocity = 60; break;
            case '.': continue;
            default: fail("bad drum step: " + steps);
        }
        ScoreNote note;
        note.channel = kDrumChannel;
        note.key = key;
        note.velocity = velocity;
        note.on = grid.tickAt(bar, step);
        // Each drum note lasts half a step, 96 ticks in an ordinary bar.
        note.off = grid.tickAt(bar, step + 0.5);
        score.notes.push_back(note);
    }
}
