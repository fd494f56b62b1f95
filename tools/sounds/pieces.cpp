// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The four pieces. Each is written bar by bar: chords, a melody line, and the
// patterns the harmony, bass and drums play over the chords.
#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/sounds/score.h"

namespace {

constexpr int32_t kMelody = 0;
constexpr int32_t kHarmony = 1;
constexpr int32_t kBass = 2;
constexpr int32_t kPad = 3;

using DrumLanes = std::vector<std::pair<int32_t, std::string>>;

struct Arrangement {
    std::string name;
    double bpm = 120;
    BarGrid grid;
    std::vector<std::string> chords;  // one per bar; "Am7|D7" splits a bar in halves
    std::vector<std::string> melody;  // one bar of melody notation per bar
    int32_t melodyVelocity = 100;
    std::vector<Hit> harmonyHits;
    int32_t harmonyLow = 55;
    std::vector<Hit> bassHits;
    int32_t bassLow = 36;
    bool pad = false;
    int32_t padLow = 60;
    DrumLanes groove;  // an ordinary bar
    DrumLanes fill;    // the last bar of every 8-bar phrase
    int32_t crashEvery = 8;
    std::vector<ChannelSetup> channels;
    // Trims the whole piece so the four sit at about the same loudness and the
    // effects can be set once over all of them. Channel volume acts as about
    // 40 log10(volume / 127) dB in a General MIDI synth.
    double trimDb = 0;
};

std::vector<ChannelSetup> trimmed(std::vector<ChannelSetup> channels, double trimDb) {
    for (ChannelSetup& setup : channels) {
        double volume = std::round(setup.volume * std::pow(10.0, trimDb / 40.0));
        setup.volume = int32_t(std::min(127.0, volume));
    }
    return channels;
}

// The chord in force at a position of a bar.
Chord chordAt(const std::string& symbols, double at) {
    size_t bar = symbols.find('|');
    if (bar == std::string::npos) return parseChord(symbols);
    return parseChord(at < 8 ? symbols.substr(0, bar) : symbols.substr(bar + 1));
}

// Hits split over the halves of a bar that changes chord in its middle.
void addHarmonyBar(Score& score, const BarGrid& grid, int32_t bar, int32_t channel, const std::string& symbols,
                   int32_t low, const std::vector<Hit>& hits, bool bass) {
    for (const Hit& hit : hits) {
        Chord chord = chordAt(symbols, hit.at);
        Hit one = hit;
        // A hit in the first half of a split bar stops at the chord change.
        if (symbols.find('|') != std::string::npos && hit.at < 8 && hit.at + hit.length > 8) one.length = 8 - hit.at;
        if (bass) addBassHits(score, grid, bar, channel, chord, low, {one});
        else addChordHits(score, grid, bar, channel, chord, low, {one});
    }
}

void addDrumBar(Score& score, const BarGrid& grid, int32_t bar, const DrumLanes& lanes, bool crash) {
    for (const auto& lane : lanes) {
        std::string steps = lane.second;
        // The crash takes the place of the closed hat on the first beat of a phrase.
        if (crash && lane.first == 42) steps[0] = '.';
        addDrumLane(score, grid, bar, lane.first, steps);
    }
    if (crash) addDrumLane(score, grid, bar, 49, "x...............");
}

Score arrange(const Arrangement& a) {
    Score score;
    score.name = a.name;
    score.channels = trimmed(a.channels, a.trimDb);
    addGridTempo(score, a.grid, a.bpm);
    for (int32_t bar = 0; bar < a.grid.bars; ++bar) {
        const std::string& chords = a.chords[bar];
        addMelodyBar(score, a.grid, bar, kMelody, a.melody[bar], a.melodyVelocity);
        addHarmonyBar(score, a.grid, bar, kHarmony, chords, a.harmonyLow, a.harmonyHits, false);
        addHarmonyBar(score, a.grid, bar, kBass, chords, a.bassLow, a.bassHits, true);
        if (a.pad) addHarmonyBar(score, a.grid, bar, kPad, chords, a.padLow, {{0, 16, 64}}, false);
        bool phraseEnd = bar % 8 == 7 || bar == a.grid.bars - 1;
        addDrumBar(score, a.grid, bar, phraseEnd ? a.fill : a.groove, bar % a.crashEvery == 0);
    }
    score.endTick = a.grid.endTick();
    return score;
}

// A short pickup before the loop: a chord held from the start point, under
// drums and a bass walk on the sixteenth grid that leads into tick 3000.
void addIntro(Score& score, const DrumLanes& drums, const std::string& bass, const std::string& chord,
              int32_t chordLow) {
    BarGrid intro{3000 - kBarTicks, 1, kBarTicks};
    Chord held = parseChord(chord);
    size_t first = score.notes.size();
    addChordHits(score, intro, 0, kHarmony, held, chordLow, {{0, 16, 76}});
    for (size_t i = first; i < score.notes.size(); ++i) score.notes[i].on = 1000;
    for (const auto& lane : drums) addDrumLane(score, intro, 0, lane.first, lane.second);
    addMelodyBar(score, intro, 0, kBass, bass, 100);
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

// The title: F major, 108 bpm, a lilting vibraphone tune over electric piano,
// strings and a soft kit. Three 4-bar phrases (A, A', B and cadence) that close
// on the tonic. Silent before tick 3000, where it is first heard.
Score composeTitleMusic() {
    Arrangement a;
    a.name = "Pimbleroo Title";
    a.bpm = 108;
    a.grid = {3000, 12, kBarTicks};
    a.chords = splitWords("F Dm Bb C  F Dm Gm7 C7  Bb Am Gm7|C7 F");
    a.melody = {
        "C5/4 F5/4 A5/6 G5/2",       "F5/4 D5/4 A4/8",      "Bb4/4 D5/4 F5/4 D5/4",      "E5/6 D5/2 C5/8",
        "C5/4 F5/4 A5/6 C6/2",       "D6/4 C6/4 A5/8",      "Bb5/4 A5/4 G5/4 F5/4",      "E5/4 G5/4 C5/8",
        "D5/2 F5/2 Bb5/4 A5/4 G5/4", "A5/2 G5/2 E5/4 C5/8", "G5/4 Bb5/4 A5/4 G5/2 E5/2", "F5/12 r/4",
    };
    a.melodyVelocity = 96;
    a.harmonyHits = {{0, 6, 70}, {6, 2, 58}, {8, 6, 66}, {14, 2, 58}};
    a.harmonyLow = 57;
    a.bassHits = {{0, 6, 96, 0}, {6, 2, 80, 1}, {8, 4, 90, 0}, {12, 4, 84, 1}};
    a.bassLow = 34;
    a.pad = true;
    a.padLow = 53;
    a.groove = {{36, "o.......o.....g."}, {37, "....o.......o..."}, {42, "o.g.o.g.o.g.o.g."}};
    a.fill = {{36, "o.......o......."}, {37, "....o.......o..."}, {42, "o.g.o.g.o.g.o.g."}};
    a.crashEvery = 4;
    a.channels = {{kMelody, 11, 110, 72},
                  {kHarmony, 4, 82, 50},
                  {kBass, 32, 105, 64},
                  {kPad, 48, 62, 80},
                  {kDrumChannel, 0, 88, 64}};
    a.trimDb = 1.9;
    Score score = arrange(a);
    // The last bar is the final chord: drop its groove and let everything ring together.
    const int64_t lastBar = a.grid.tickAt(11, 0);
    std::vector<ScoreNote> kept;
    for (const ScoreNote& note : score.notes) {
        if (note.on >= lastBar && note.channel != kMelody) continue;
        kept.push_back(note);
    }
    score.notes = kept;
    Chord tonic = parseChord("F");
    addChordHits(score, a.grid, 11, kHarmony, tonic, 57, {{0, 12, 76}});
    addChordHits(score, a.grid, 11, kPad, tonic, 53, {{0, 14, 70}});
    addBassHits(score, a.grid, 11, kBass, tonic, 29, {{0, 12, 100, 0}});
    addDrumLane(score, a.grid, 11, 36, "x...............");
    addDrumLane(score, a.grid, 11, 49, "o...............");
    return score;
}

// Stage music 1: G major, 132 bpm, a bouncy square-lead tune with marimba-like
// electric piano chops, a synth bass on the beat and a straight backbeat.
// Form A (8 bars) B (8 bars) C (4 bars); the 20th bar closes on the tonic.
Score composeStageMusic1() {
    Arrangement a;
    a.name = "Pimbleroo Stage 1";
    a.bpm = 132;
    a.grid = {3000, 20, 64500 - 3000 - 19 * kBarTicks};
    a.chords = splitWords("G Em C D  G Em Am D  C D Bm Em  Am D G G  C D Am7|D7 G");
    a.melody = {
        "G4/2 B4/2 D5/4 B4/2 D5/2 G5/4", "E5/4 D5/2 B4/2 G4/4 B4/4",
        "C5/2 E5/2 G5/4 E5/2 C5/2 E5/4", "D5/6 C5/2 B4/4 A4/4",
        "G4/2 B4/2 D5/4 B4/2 D5/2 G5/4", "A5/4 G5/2 E5/2 B4/4 E5/4",
        "C5/2 E5/2 A5/4 G5/2 E5/2 C5/4", "D5/4 F#5/4 A5/4 r/4",
        "E5/3 E5/3 E5/2 G5/4 E5/4",      "F#5/3 F#5/3 F#5/2 A5/4 F#5/4",
        "D5/3 D5/3 D5/2 F#5/4 B5/4",     "G5/8 E5/4 r/4",
        "C5/2 E5/2 A5/2 C6/2 B5/4 A5/4", "F#5/2 A5/2 D6/4 C6/4 A5/4",
        "B5/4 A5/2 G5/2 D5/4 B4/4",      "G5/8 r/8",
        "E5/2 G5/2 C6/4 B5/2 A5/2 G5/4", "F#5/2 A5/2 D6/4 C6/2 B5/2 A5/4",
        "C6/4 B5/4 A5/4 F#5/4",          "G5/8 r/8",
    };
    a.melodyVelocity = 100;
    a.harmonyHits = {{2, 2, 72}, {6, 2, 72}, {10, 2, 72}, {14, 2, 72}};
    a.harmonyLow = 55;
    a.bassHits = {{0, 3, 104, 0}, {4, 2, 92, 1}, {6, 2, 84, 2}, {8, 3, 100, 0}, {12, 2, 92, 1}, {14, 2, 84, 3}};
    a.bassLow = 31;
    a.groove = {{36, "x.......x.o....."}, {38, "....x.......x..."}, {42, "o.o.o.o.o.o.o.o."}};
    a.fill = {{36, "x.......x......."}, {38, "....x.....o.xoxo"}, {42, "o.o.o.o.o.o....."}};
    a.channels = {{kMelody, 80, 96, 64}, {kHarmony, 12, 90, 44}, {kBass, 38, 108, 64}, {kDrumChannel, 0, 100, 64}};
    a.trimDb = 0.4;
    Score score = arrange(a);
    addIntro(score, {{45, "......o.o.o....."}, {38, "............o.oo"}}, "r/8 D3/2 D3/2 D3/2 F#3/2", "D7", 54);
    return score;
}

// Stage music 2: E minor, 148 bpm, a driving sawtooth lead with syncopated
// guitar chops, synth strings, an octave-jumping synth bass and a rock beat with
// open hats. Form A (8) B (8) C (4), ending on the tonic.
Score composeStageMusic2() {
    Arrangement a;
    a.name = "Pimbleroo Stage 2";
    a.bpm = 148;
    a.grid = {3000, 20, 64900 - 3000 - 19 * kBarTicks};
    a.chords = splitWords("Em C D Bm  Em C Am B7  C D Em Em  C D B7 B7  Am B7 Em Em");
    a.melody = {
        "E5/3 G5/3 B5/2 A5/2 G5/2 E5/4",
        "C5/3 E5/3 G5/2 A5/2 G5/2 E5/4",
        "D5/3 F#5/3 A5/2 B5/2 A5/2 F#5/4",
        "B4/4 D5/4 F#5/8",
        "E5/3 G5/3 B5/2 A5/2 G5/2 E5/4",
        "E6/3 D6/3 C6/2 B5/2 A5/2 G5/4",
        "A5/3 C6/3 E6/2 D6/2 C6/2 A5/4",
        "B5/4 A5/4 F#5/4 D#5/4",
        "r/2 G5/2 G5/2 A5/2 B5/4 C6/4",
        "r/2 A5/2 A5/2 B5/2 C6/4 D6/4",
        "E6/6 D6/2 B5/4 G5/4",
        "E5/8 r/4 B4/4",
        "r/2 G5/2 G5/2 A5/2 B5/4 C6/4",
        "r/2 A5/2 A5/2 B5/2 D6/4 C6/4",
        "B5/4 D#6/4 F#6/4 D#6/4",
        "B5/8 A5/4 F#5/4",
        "C6/2 B5/2 A5/4 E5/4 A5/4",
        "B5/2 A5/2 F#5/4 D#5/4 B4/4",
        "E5/3 G5/3 B5/2 E6/8",
        "E6/4 B5/4 E5/4 r/4",
    };
    a.melodyVelocity = 98;
    a.harmonyHits = {{0, 1, 84}, {3, 1, 70}, {6, 1, 84}, {10, 1, 76}, {12, 1, 70}, {14, 1, 80}};
    a.harmonyLow = 52;
    a.bassHits = {{0, 2, 108, 0}, {2, 2, 90, 2},  {4, 2, 100, 0},  {6, 2, 90, 2},
                  {8, 2, 104, 0}, {10, 2, 90, 2}, {12, 2, 100, 1}, {14, 2, 90, 2}};
    a.bassLow = 28;
    a.pad = true;
    a.padLow = 59;
    a.groove = {{36, "x.....o.x.o....."}, {38, "....x.......x..."}, {42, "o.o.o.o.o.o.o..."}, {46, "..............o."}};
    a.fill = {{36, "x.....o.x......."}, {38, "....x...o.o.xoxo"}, {42, "o.o.o.o........."}};
    a.channels = {{kMelody, 81, 92, 64},
                  {kHarmony, 27, 88, 40},
                  {kBass, 38, 110, 64},
                  {kPad, 50, 64, 88},
                  {kDrumChannel, 0, 104, 64}};
    Score score = arrange(a);
    addIntro(score, {{36, "......x...x....."}, {38, "......o.o.o.xoxo"}}, "r/6 B2/2 B2/2 B2/2 B2/2 D#3/2", "B7", 51);
    return score;
}

// Stage music 3: D minor, 168 bpm, the most urgent: a square lead answered by
// synth-brass stabs, a pumping eighth-note synth bass, four-on-the-floor kick
// with sixteenth hats. Form A (8) A' (8) B (8) C (6), ending on the tonic.
Score composeStageMusic3() {
    Arrangement a;
    a.name = "Pimbleroo Stage 3";
    a.bpm = 168;
    a.grid = {3000, 30, 95250 - 3000 - 29 * kBarTicks};
    a.chords = splitWords(
        "Dm Bb C Dm  Dm Bb C A7  Dm Bb C Dm  Dm Bb C A7"
        "  Gm Dm Bb A  Gm Dm Bb A7  Gm A7 Dm Bb  A7 Dm");
    std::vector<std::string> phraseA = {
        "D5/2 D5/2 A5/4 F5/2 E5/2 D5/4",  "D5/2 D5/2 Bb5/4 A5/2 G5/2 F5/4",
        "E5/2 E5/2 G5/4 C6/2 Bb5/2 G5/4", "A5/6 F5/2 D5/8",
        "D5/2 D5/2 A5/4 F5/2 E5/2 D5/4",  "D5/2 F5/2 Bb5/4 D6/4 C6/2 Bb5/2",
        "C6/2 Bb5/2 A5/2 G5/2 E5/4 G5/4",
    };
    a.melody = concat({
        phraseA,
        {"A5/8 C#6/4 E6/4"},
        phraseA,
        {"A5/4 G5/4 E5/4 C#5/4"},
        {"G5/4 Bb5/4 D6/6 C6/2", "A5/4 F5/4 D5/8", "Bb5/4 D6/4 F6/6 E6/2", "E6/8 C#6/4 A5/4",
         "G5/2 A5/2 Bb5/4 A5/2 G5/2 F5/4", "F5/2 G5/2 A5/4 G5/2 F5/2 E5/4", "D5/2 F5/2 Bb5/4 A5/4 G5/4", "A5/12 r/4"},
        {"D6/3 D6/3 D6/2 C6/4 Bb5/4", "C#6/3 C#6/3 C#6/2 E6/4 A5/4", "D6/4 A5/4 F5/4 A5/4", "Bb5/4 F5/4 D5/4 F5/4",
         "E5/4 G5/4 C#6/4 E6/4", "D6/4 A5/4 D5/4 r/4"},
    });
    a.melodyVelocity = 98;
    a.harmonyHits = {{0, 2, 92}, {3, 1, 80}, {6, 2, 88}, {11, 1, 80}, {12, 2, 88}};
    a.harmonyLow = 57;
    a.bassHits = {{0, 1.5, 112, 0}, {2, 1.5, 96, 0},  {4, 1.5, 104, 2},  {6, 1.5, 96, 0},
                  {8, 1.5, 108, 0}, {10, 1.5, 96, 0}, {12, 1.5, 104, 2}, {14, 1.5, 96, 1}};
    a.bassLow = 26;
    a.groove = {{36, "x...x...x...x..."}, {38, "....x.......x..."}, {42, "xgogxgogxgogxgog"}, {46, "......o.......o."}};
    a.fill = {{36, "x...x...x...x..."}, {38, "....x...xoxoxxxx"}, {42, "xgogxgog........"}};
    a.channels = {{kMelody, 80, 100, 70}, {kHarmony, 62, 84, 52}, {kBass, 39, 110, 64}, {kDrumChannel, 0, 104, 64}};
    a.trimDb = -1.7;
    Score score = arrange(a);
    addIntro(score, {{50, "......o.o......."}, {47, "..........o.o..."}, {45, "..............oo"}},
             "r/8 A2/2 A2/2 A2/2 C#3/2", "A7", 55);
    return score;
}
