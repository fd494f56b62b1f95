// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game's MIDI reader and tempo map on small hand-made files.
#include <gtest/gtest.h>

#include <vector>

#include "sound/midi_file.h"
#include "sound/tempo_map.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes chunk(const char* kind, const Bytes& body) {
    Bytes out;
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(kind[i]));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(body.size() >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A file whose header counts `tracks` tracks (by default, one per chunk).
Bytes smf(uint16_t format, uint16_t division, const std::vector<Bytes>& chunks, int tracks = -1) {
    if (tracks < 0) tracks = int(chunks.size());
    Bytes out = chunk(
        "MThd", {0, uint8_t(format), uint8_t(tracks >> 8), uint8_t(tracks), uint8_t(division >> 8), uint8_t(division)});
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

Bytes withEnd(Bytes body) {
    body.insert(body.end(), kEnd.begin(), kEnd.end());
    return body;
}

TEST(MidiFile, RunningStatusVelocityZeroAndSkippedMessages) {
    Bytes track = withEnd({
        0x00, 0xC0, 19,                      // program
        0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7,  // sysex, skipped
        0x00, 0xFF, 0x01, 0x02, 'h',  'i',   // text, skipped
        0x00, 0x90, 60,   100,               // note on
        0x83, 0x00, 60,   0,                 // running status, velocity 0: off at 384
        0x00, 0xE1, 0x00, 0x40,              // pitch bend centre on channel 2
        0x10, 0xB9, 7,    90,                // controller on channel 10 at 400
    });
    MidiFile file;
    std::string error;
    ASSERT_TRUE(parseMidiFile(smf(0, 480, {chunk("MTrk", track)}), file, &error)) << error;
    EXPECT_EQ(file.division, 480);
    ASSERT_EQ(file.events.size(), 5u);
    EXPECT_EQ(file.events[0].type, MidiEventType::ProgramChange);
    EXPECT_EQ(file.events[0].data1, 19);
    EXPECT_EQ(file.events[1].type, MidiEventType::NoteOn);
    EXPECT_EQ(file.events[2].type, MidiEventType::NoteOff);
    EXPECT_EQ(file.events[2].tick, 384);
    EXPECT_EQ(file.events[3].type, MidiEventType::PitchBend);
    EXPECT_EQ(file.events[3].channel, 1);
    EXPECT_EQ(file.events[3].value, 8192);
    EXPECT_EQ(file.events[4].type, MidiEventType::Controller);
    EXPECT_EQ(file.events[4].channel, 9);
    EXPECT_EQ(file.events[4].tick, 400);
    EXPECT_EQ(file.endTick, 400);
}

// Tracks merge in time; at one tick a release comes before a new note, so a
// note that ends where the next begins cannot cut it. Unknown chunks are skipped.
TEST(MidiFile, TracksMergeWithReleasesFirst) {
    Bytes conductor = withEnd({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // 500000 us
    Bytes first = withEnd({0x00, 0x90, 64, 80, 0x60, 0x90, 67, 80});        // on at 0, on 67 at 96
    Bytes second = withEnd({0x60, 0x80, 64, 0x40});                         // off 64 at 96
    MidiFile file;
    ASSERT_TRUE(parseMidiFile(
        smf(1, 96, {chunk("MTrk", conductor), chunk("XTRA", {1, 2, 3}), chunk("MTrk", first), chunk("MTrk", second)},
            3),
        file));
    ASSERT_EQ(file.events.size(), 4u);
    EXPECT_EQ(file.events[0].type, MidiEventType::Tempo);
    EXPECT_EQ(file.events[0].value, 500000);
    EXPECT_EQ(file.events[2].type, MidiEventType::NoteOff);
    EXPECT_EQ(file.events[2].tick, 96);
    EXPECT_EQ(file.events[3].type, MidiEventType::NoteOn);
    EXPECT_EQ(file.events[3].data1, 67);
}

TEST(MidiFile, RejectsWhatItCannotPlay) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Bytes track = chunk("MTrk", kEnd);
    Bytes truncated = smf(0, 96, {track});
    truncated.resize(truncated.size() - 2);
    Bytes wrongMagic = smf(0, 96, {track});
    wrongMagic[0] = 'X';
    const Case cases[] = {
        {"empty", {}},
        {"not a MIDI file", wrongMagic},
        {"time code division", smf(0, 0xE728, {track})},
        {"format 2", smf(2, 96, {track})},
        {"truncated track", truncated},
        {"data byte with no status", smf(0, 96, {chunk("MTrk", withEnd({0x00, 60, 100}))})},
        {"track missing", smf(0, 96, {}, 1)},
    };
    for (const Case& c : cases) {
        MidiFile file;
        EXPECT_FALSE(parseMidiFile(c.bytes, file)) << c.what;
    }
    MidiFile file;
    EXPECT_FALSE(readMidiFile("/nonexistent.mid", file));
}

TEST(TempoMap, DefaultsTo120BeatsAMinuteUntilTheFirstTempo) {
    Bytes track = withEnd({0x87, 0x40, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});  // 1 s a beat from tick 960
    MidiFile file;
    ASSERT_TRUE(parseMidiFile(smf(0, 960, {chunk("MTrk", track)}), file));
    std::vector<TempoPoint> map = buildTempoMap(file);
    EXPECT_DOUBLE_EQ(tickToSeconds(map, 0), 0.0);
    EXPECT_DOUBLE_EQ(tickToSeconds(map, 480), 0.25);
    EXPECT_DOUBLE_EQ(tickToSeconds(map, 960), 0.5);
    EXPECT_DOUBLE_EQ(tickToSeconds(map, 1920), 1.5);
}

}  // namespace
