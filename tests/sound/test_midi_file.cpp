// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game's MIDI reader and tempo map on small hand-made files.
#include <gtest/gtest.h>

#include <vector>

#include "sound/midi_file.h"
#include "sound/tempo_map.h"
#include "tests/sound/midi_bytes.h"

namespace {

using namespace midibytes;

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

// A delta time takes at most four bytes, the largest 0x0FFFFFFF ticks; a fifth is refused.
TEST(MidiFile, DeltaTimesTakeUpToFourBytes) {
    MidiFile file;
    ASSERT_TRUE(
        parseMidiFile(smf(0, 96, {chunk("MTrk", {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0})}), file));
    ASSERT_EQ(file.events.size(), 1u);
    EXPECT_EQ(file.events[0].tick, 0x0FFFFFFF);
    EXPECT_FALSE(parseMidiFile(
        smf(0, 96, {chunk("MTrk", {0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0})}), file));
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

// At one tick: releases, then settings, then new notes; within each, the tracks in order and
// each track's events in the order of the file. So a program change in a later track still
// reaches the note beside it, and of twenty volume changes at once the last one stays.
TEST(MidiFile, EventsOnOneTickKeepReleasesSettingsNotesThenTrackAndFileOrder) {
    TrackWriter first, second;
    first.at(0, {0x90, 60, 100});
    for (uint8_t volume = 1; volume <= 20; ++volume) first.at(0, {0xB0, 7, volume});
    first.at(0, {0x80, 62, 0});
    first.at(96, {0x90, 60, 90});  // the same key again: its release goes first
    first.at(96, {0x80, 60, 0});
    second.at(0, {0x81, 64, 0});
    second.at(0, {0xC0, 5});
    second.at(96, {0xB0, 10, 30});
    MidiFile file;
    ASSERT_TRUE(parseMidiFile(smf(1, 96, {first.track(200), second.track(200)}), file));

    struct Seen {
        int64_t tick;
        MidiEventType type;
        int channel, data1, value;
        bool operator==(const Seen& o) const {
            return tick == o.tick && type == o.type && channel == o.channel && data1 == o.data1 && value == o.value;
        }
    };
    using T = MidiEventType;
    std::vector<Seen> expected = {{0, T::NoteOff, 0, 62, 0}, {0, T::NoteOff, 1, 64, 0}};
    for (int volume = 1; volume <= 20; ++volume) expected.push_back({0, T::Controller, 0, 7, volume});
    expected.push_back({0, T::ProgramChange, 0, 5, 0});
    expected.push_back({0, T::NoteOn, 0, 60, 100});
    expected.push_back({96, T::NoteOff, 0, 60, 0});
    expected.push_back({96, T::Controller, 0, 10, 30});
    expected.push_back({96, T::NoteOn, 0, 60, 90});
    std::vector<Seen> seen;
    for (const MidiEvent& e : file.events) seen.push_back({e.tick, e.type, e.channel, e.data1, e.value});
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i] == expected[i]) << "event " << i << ": tick " << seen[i].tick << ", type "
                                            << int(seen[i].type) << ", data " << seen[i].data1 << " " << seen[i].value;
}

// A tempo of 0 in a file plays at the fastest tempo the game allows (1000 beats a minute); one
// that reaches the map some other way changes nothing.
TEST(TempoMap, ATempoOfZeroPlaysAtTheFastestTempo) {
    TrackWriter track;
    track.at(96, {0xFF, 0x51, 0x03, 0, 0, 0});
    MidiFile file;
    ASSERT_TRUE(parseMidiFile(smf(0, 96, {track.track(400)}), file));
    ASSERT_EQ(file.events.size(), 1u);
    EXPECT_EQ(file.events[0].value, kMinMicrosecondsPerQuarter);
    std::vector<TempoPoint> map = buildTempoMap(file);
    EXPECT_DOUBLE_EQ(tickToSeconds(map, 96), 0.5);
    EXPECT_DOUBLE_EQ(tickToSeconds(map, 192), 0.5 + 0.06);

    for (int32_t value : {0, -500000}) {
        MidiFile made;
        made.division = 96;
        made.events = {MidiEvent{96, MidiEventType::Tempo, 0, 0, value},
                       MidiEvent{192, MidiEventType::Tempo, 0, 0, 1000000}};
        map = buildTempoMap(made);
        EXPECT_DOUBLE_EQ(tickToSeconds(map, 192), 1.0) << value;
        EXPECT_DOUBLE_EQ(tickToSeconds(map, 288), 2.0) << value;
    }
}

}  // namespace
