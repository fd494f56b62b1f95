// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/sounds/midi_writer.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

// One MIDI event with its absolute tick; encodeTrack turns the ticks into deltas.
struct TrackEvent {
    int64_t tick = 0;
    int32_t order = 0;  // at one tick: set-up first, then note offs, then note ons
    std::vector<uint8_t> bytes;
};

// MIDI variable-length quantity: 7 bits per byte, most significant group first, with 0x80 set on
// every byte but the last. For example, 200 fills the buffer with 0x48 then 0x81 and is emitted as
// 0x81 0x48. Five bytes cover any 32-bit value.
void putVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t buffer[5];
    int count = 0;
    buffer[count++] = value & 0x7F;
    while (value >>= 7) buffer[count++] = uint8_t(0x80 | (value & 0x7F));
    while (count) out.push_back(buffer[--count]);
}

// Emits the low `bytes` bytes of value, most significant first.
void putBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> encodeTrack(std::vector<TrackEvent> events, int64_t endTick) {
    // Sorts by tick, then by order. A note that ends where the same key starts again is therefore
    // released before it is struck. The stable sort keeps the insertion order of events that tie
    // on both.
    std::stable_sort(events.begin(), events.end(), [](const TrackEvent& a, const TrackEvent& b) {
        return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
    });
    std::vector<uint8_t> body;
    int64_t last = 0;
    for (const TrackEvent& event : events) {
        // Deltas are taken from the previous event, starting at tick 0.
        putVarLen(body, uint32_t(event.tick - last));
        body.insert(body.end(), event.bytes.begin(), event.bytes.end());
        last = event.tick;
    }
    // End of track falls at endTick, or right after the last event if that event comes later.
    putVarLen(body, uint32_t(std::max<int64_t>(endTick - last, 0)));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    // The chunk length counts only the body, not the eight-byte chunk header.
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    putBigEndian(chunk, uint32_t(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

}  // namespace

bool writeMidiFile(const Score& score, const std::string& path) {
    std::vector<std::vector<uint8_t>> tracks;

    std::vector<TrackEvent> conductor;
    TrackEvent name{0, 0, {0xFF, 0x03}};
    putVarLen(name.bytes, uint32_t(score.name.size()));
    name.bytes.insert(name.bytes.end(), score.name.begin(), score.name.end());
    conductor.push_back(name);
    // Time signature 4/4: the denominator is a power of two, with 24 clocks per click and 8
    // thirty-seconds per quarter.
    conductor.push_back({0, 0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}});  // 4/4
    for (const TempoChange& tempo : score.tempos) {
        TrackEvent event{tempo.tick, 0, {0xFF, 0x51, 0x03}};
        // Tempo is stored as microseconds per quarter in three bytes.
        putBigEndian(event.bytes, uint32_t(tempo.microsPerQuarter), 3);
        conductor.push_back(event);
    }
    tracks.push_back(encodeTrack(conductor, score.endTick));

    for (const ChannelSetup& setup : score.channels) {
        std::vector<TrackEvent> events;
        uint8_t ch = uint8_t(setup.channel);
        // Bank, program, volume (controller 7) and pan (controller 10) all sit at tick 0 with
        // order 0, so they precede any note at tick 0.
        events.push_back({0, 0, {uint8_t(0xB0 | ch), 0, 0}});  // bank select
        events.push_back({0, 0, {uint8_t(0xC0 | ch), uint8_t(setup.program)}});
        events.push_back({0, 0, {uint8_t(0xB0 | ch), 7, uint8_t(setup.volume)}});
        events.push_back({0, 0, {uint8_t(0xB0 | ch), 10, uint8_t(setup.pan)}});
        for (const ControlChange& change : score.controls) {
            if (change.channel != setup.channel) continue;
            // A negative controller marks a program change at that tick rather than a control
            // change.
            if (change.controller < 0) events.push_back({change.tick, 0, {uint8_t(0xC0 | ch), uint8_t(change.value)}});
            else
                events.push_back(
                    {change.tick, 0, {uint8_t(0xB0 | ch), uint8_t(change.controller), uint8_t(change.value)}});
        }
        std::vector<ScoreNote> notes;
        for (const ScoreNote& note : score.notes)
            if (note.channel == setup.channel) notes.push_back(note);
        // Sorting by start, then key, fixes the order of simultaneous notes before encodeTrack's
        // stable sort.
        std::stable_sort(notes.begin(), notes.end(), [](const ScoreNote& a, const ScoreNote& b) {
            return std::tie(a.on, a.key) < std::tie(b.on, b.key);
        });
        for (const ScoreNote& note : notes) {
            events.push_back({note.on, 2, {uint8_t(0x90 | ch), uint8_t(note.key), uint8_t(note.velocity)}});
            events.push_back({note.off, 1, {uint8_t(0x80 | ch), uint8_t(note.key), 64}});
        }
        tracks.push_back(encodeTrack(events, score.endTick));
    }

    // Header chunk: length 6, format 1, then track count and ticks per quarter.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    putBigEndian(file, uint32_t(tracks.size()), 2);
    putBigEndian(file, kDivision, 2);
    for (const auto& track : tracks) file.insert(file.end(), track.begin(), track.end());

    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    // Succeeds only if every byte was written and the file closed without error.
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
}
