// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reads a Standard MIDI File (format 0 or 1, ticks per quarter note) into one
// list of channel and tempo events in playing order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class MidiEventType : uint8_t {
    NoteOff,
    NoteOn,  // a note on with velocity 0 is read as NoteOff
    KeyPressure,
    Controller,
    ProgramChange,
    ChannelPressure,
    PitchBend,  // value 0..16383, 8192 centre
    Tempo,      // value: microseconds per quarter note
};

struct MidiEvent {
    int64_t tick = 0;
    MidiEventType type = MidiEventType::NoteOn;
    uint8_t channel = 0;
    uint8_t data1 = 0;  // key, controller number or program
    int32_t value = 0;  // velocity, controller value, pressure, bend or tempo
};

// Bounds that keep a damaged or hostile file from costing the game more than a few milliseconds
// of start-up or a share of the audio thread: the events a file may hold, and the fastest tempo
// (faster ones play at this one, 1000 beats per minute).
constexpr size_t kMaxMidiEvents = 200000;
constexpr int32_t kMinMicrosecondsPerQuarter = 60000;

struct MidiFile {
    int32_t division = 0;  // ticks per quarter note
    int64_t endTick = 0;   // the latest End of Track
    std::vector<MidiEvent> events;
};

// False (with a reason) for a file that cannot be read or is not a file we play. The file is
// read through readDataFile, within kMusicFileCap.
bool readMidiFile(const std::string& path, MidiFile& out, std::string* error = nullptr);
bool parseMidiFile(const std::vector<uint8_t>& bytes, MidiFile& out, std::string* error = nullptr);
