// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reads back the built music and effects and checks what the game relies on:
// start points, seamless loop regions, levels and clean ends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "sound/cue_table.h"
#include "sound/midi_file.h"
#include "sound/tempo_map.h"
#include "tests/support/scratch_dir.h"

namespace {

const std::string kRunDir = PIMBLE_RUN_DIR;

struct PlayedNote {
    int64_t on;
    int64_t off;
    int channel;
    int key;
};

MidiFile load(const std::string& name) {
    MidiFile file;
    std::string error;
    EXPECT_TRUE(readMidiFile(kRunDir + "/" + name, file, &error)) << name << ": " << error;
    return file;
}

std::vector<PlayedNote> pairNotes(const MidiFile& file) {
    std::map<std::pair<int, int>, std::vector<int64_t>> open;
    std::vector<PlayedNote> notes;
    for (const MidiEvent& e : file.events) {
        auto id = std::make_pair(int(e.channel), int(e.data1));
        if (e.type == MidiEventType::NoteOn) open[id].push_back(e.tick);
        if (e.type == MidiEventType::NoteOff && !open[id].empty()) {
            notes.push_back({open[id].front(), e.tick, id.first, id.second});
            open[id].erase(open[id].begin());
        }
    }
    for (const auto& entry : open) EXPECT_TRUE(entry.second.empty()) << "a note is never released";
    return notes;
}

struct PieceCase {
    const char* file;
    int64_t startPoint;
    int64_t loopEnd;  // 0: no loop
    int bars;         // bars heard from tick 3000 (the loop body for a stage piece)
};

const PieceCase kPieces[] = {
    {"music0.mid", 3000, 0, 12},
    {"music1.mid", 1000, 64500, 20},
    {"music2.mid", 1000, 64900, 20},
    {"music3.mid", 1000, 95250, 30},
};

TEST(MusicFiles, DivisionInstrumentsAndStartPoint) {
    for (const PieceCase& piece : kPieces) {
        SCOPED_TRACE(piece.file);
        MidiFile file = load(piece.file);
        EXPECT_EQ(file.division, 768);
        std::map<int, int64_t> firstNote, firstProgram;
        for (const MidiEvent& e : file.events) {
            if (e.type == MidiEventType::NoteOn && !firstNote.count(e.channel)) firstNote[e.channel] = e.tick;
            if (e.type == MidiEventType::ProgramChange && !firstProgram.count(e.channel))
                firstProgram[e.channel] = e.tick;
        }
        EXPECT_TRUE(firstNote.count(9)) << "drums on channel 10";
        EXPECT_GE(firstNote.size(), 4u) << "melody, harmony, bass and drums";
        for (const auto& entry : firstNote) {
            ASSERT_TRUE(firstProgram.count(entry.first)) << "channel " << entry.first;
            EXPECT_LE(firstProgram[entry.first], piece.startPoint) << "instrument set before the start";
        }
        for (const PlayedNote& note : pairNotes(file)) {
            EXPECT_GE(note.on, piece.startPoint) << "a note before the start point is never heard";
            EXPECT_FALSE(note.on < 3000 && note.off > 3000) << "note sounds across tick 3000";
        }
        // The first downbeat heard after the intro is exactly tick 3000.
        int atDownbeat = 0;
        for (const MidiEvent& e : file.events)
            if (e.type == MidiEventType::NoteOn && e.tick == 3000) ++atDownbeat;
        EXPECT_GE(atDownbeat, 3) << "melody, bass and drums strike the downbeat at 3000";
    }
}

// The loop body in time: every note starts on the sixteenth grid anchored at
// 3000, every bar has its downbeat, the body is whole bars long, and no note
// sounds across the loop end or starts after it.
TEST(MusicFiles, StageLoopsAreWholeBarsOnAGridFromTheLoopStart) {
    for (const PieceCase& piece : kPieces) {
        if (!piece.loopEnd) continue;
        SCOPED_TRACE(piece.file);
        MidiFile file = load(piece.file);
        std::vector<TempoPoint> map = buildTempoMap(file);
        const double sixteenth = map.front().secondsPerTick * 192;
        const double start = tickToSeconds(map, 3000);
        const double body = tickToSeconds(map, double(piece.loopEnd)) - start;
        EXPECT_NEAR(body, piece.bars * 16 * sixteenth, 0.0005) << "loop body is whole bars long";

        std::vector<bool> downbeat(piece.bars, false);
        for (const PlayedNote& note : pairNotes(file)) {
            EXPECT_LT(note.on, piece.loopEnd) << "note starts at or after the loop end";
            EXPECT_FALSE(note.on < piece.loopEnd && note.off > piece.loopEnd)
                << "note at tick " << note.on << " sounds across the loop end";
            if (note.on < 3000) continue;
            double steps = (tickToSeconds(map, double(note.on)) - start) / sixteenth;
            EXPECT_NEAR(steps, std::round(steps), 0.01) << "off the grid at tick " << note.on;
            long step = std::lround(steps);
            if (step % 16 == 0 && note.channel == 9) downbeat[step / 16] = true;
            // All but the last bar sit on the plain tick grid too.
            if (note.on < 3000 + (piece.bars - 1) * 3072) {
                EXPECT_EQ((note.on - 3000) % 192, 0);
            }
        }
        for (int bar = 0; bar < piece.bars; ++bar) EXPECT_TRUE(downbeat[bar]) << "bar " << bar + 1;
        EXPECT_LE(file.endTick, piece.loopEnd + 768);
    }
}

TEST(MusicFiles, TitlePlaysTwentyToFortySecondsAndResolvesToTheTonic) {
    MidiFile file = load("music0.mid");
    std::vector<TempoPoint> map = buildTempoMap(file);
    std::vector<PlayedNote> notes = pairNotes(file);
    int64_t lastOff = 0;
    for (const PlayedNote& note : notes) lastOff = std::max(lastOff, note.off);
    double heard = tickToSeconds(map, double(lastOff)) - tickToSeconds(map, 3000);
    EXPECT_GE(heard, 20.0);
    EXPECT_LE(heard, 40.0);
    EXPECT_GE(file.endTick, lastOff);
    // The last notes of the melody (channel 1) and the bass (channel 3) are on F, the key note.
    for (int channel : {0, 2}) {
        const PlayedNote* last = nullptr;
        for (const PlayedNote& note : notes)
            if (note.channel == channel && (!last || note.on >= last->on)) last = &note;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->key % 12, 5) << "channel " << channel;
    }
}

struct EffectCase {
    int32_t cue;
    double maxSeconds;
};

const EffectCase kEffects[] = {
    {SoundCue::CursorMove, 0.1},         {SoundCue::GameStart, 1.2},        {SoundCue::PickupAppears, 0.5},
    {SoundCue::CreatureKnockedOut, 0.6}, {SoundCue::PlayerKnockedOut, 1.0}, {SoundCue::TimeUp, 1.2},
    {SoundCue::PickupTaken, 0.3},        {SoundCue::GameOver, 2.5},         {SoundCue::PauseToggle, 0.15},
    {SoundCue::StageClear, 2.5},
};

// The build's list of the files it makes is read from the cue table's text: it must name the
// same files in the same order, and every effect cue has its case above.
TEST(SoundFiles, TheBuildMakesEveryFileOfTheCueTable) {
    std::vector<std::string> built;
    std::string names = PIMBLE_SOUND_FILE_NAMES;
    for (size_t at = 0; at <= names.size();) {
        size_t end = names.find(' ', at);
        if (end == std::string::npos) end = names.size();
        built.push_back(names.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(built.size(), size_t(SoundCue::Count));
    for (int32_t cue = 0; cue < SoundCue::Count; ++cue) {
        EXPECT_EQ(built[size_t(cue)], kCueTable[cue].file) << "cue " << cue;
        std::ifstream file(kRunDir + "/" + kCueTable[cue].file, std::ios::binary);
        EXPECT_TRUE(file.good()) << kCueTable[cue].file << " was not made";
    }
    for (int32_t cue = kMusicCueCount; cue < SoundCue::Count; ++cue) {
        int cases = 0;
        for (const EffectCase& effect : kEffects) cases += effect.cue == cue;
        EXPECT_EQ(cases, 1) << kCueTable[cue].file << " needs exactly one case";
    }
}

TEST(EffectFiles, LengthPeakOffsetAndCleanEnds) {
    for (const EffectCase& effect : kEffects) {
        const char* name = kCueTable[effect.cue].file;
        SCOPED_TRACE(name);
        SDL_AudioSpec spec;
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV((kRunDir + "/" + name).c_str(), &spec, &data, &bytes), nullptr) << SDL_GetError();
        EXPECT_EQ(spec.freq, 44100);
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        ASSERT_EQ(spec.channels, 1);
        std::vector<double> s(bytes / 2);
        for (size_t i = 0; i < s.size(); ++i) s[i] = reinterpret_cast<const int16_t*>(data)[i] / 32768.0;
        SDL_FreeWAV(data);

        ASSERT_GT(s.size(), 100u);
        EXPECT_LE(double(s.size()) / 44100, effect.maxSeconds);
        double peak = 0, sum = 0;
        for (double v : s) {
            peak = std::max(peak, std::fabs(v));
            sum += v;
        }
        // The levels are set by loudness (held against the music by the mix
        // tests), so peaks differ; none is near full scale or lost in the noise.
        double peakDb = 20 * std::log10(peak);
        EXPECT_GE(peakDb, -15.0);
        EXPECT_LE(peakDb, -1.0);
        EXPECT_LT(std::fabs(sum / double(s.size())), 0.001) << "DC offset";
        // No click: the ends are silent and the sound fades in and out over a few
        // milliseconds, so the first 0.5 ms and the last 1 ms stay far below the peak.
        EXPECT_LE(std::fabs(s.front()), 2 / 32768.0);
        EXPECT_LE(std::fabs(s.back()), 2 / 32768.0);
        double head = 0, tail = 0;
        for (size_t i = 0; i < 22; ++i) head = std::max(head, std::fabs(s[i]));
        for (size_t i = s.size() - 44; i < s.size(); ++i) tail = std::max(tail, std::fabs(s[i]));
        EXPECT_LT(head, 0.1 * peak) << "abrupt start";
        EXPECT_LT(tail, 0.1 * peak) << "abrupt end";
    }
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SoundFiles, GeneratorIsDeterministic) {
    ScratchDir scratch("pimble-sounds");
    ASSERT_FALSE(scratch.path().empty());
    const std::string dir = scratch.path();
    ASSERT_EQ(std::system((std::string(MAKE_SOUNDS_TOOL) + " " + dir).c_str()), 0);
    for (const CueInfo& cue : kCueTable) {
        const std::string name = cue.file;
        std::string fresh = slurp(std::string(dir) + "/" + name);
        EXPECT_FALSE(fresh.empty()) << name;
        EXPECT_EQ(fresh, slurp(kRunDir + "/" + name)) << name << " differs between runs";
    }
}

}  // namespace
