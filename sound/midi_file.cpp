// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/midi_file.h"

#include <algorithm>

#include "core/data_file.h"

namespace {

// A cursor over bytes[pos, end). parseMidiFile walks the whole file with one, and readTrack gets a
// second one that ends at its chunk's end, so has() stops a damaged track at its own chunk even
// when the file has more bytes.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t pos;
    size_t end;

    bool has(size_t count) const { return pos + count <= end; }
    // Reads `count` bytes, most significant first, with no bounds check: every caller calls has()
    // before it. For example, the bytes 07 A1 20 give 0x07A120, which is 500000.
    uint32_t bigEndian(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | bytes[pos++];
        return value;
    }
    // A MIDI variable-length number: seven bits per byte, and a set high bit means another byte
    // follows. It reads at most four bytes, so 0x0FFFFFFF is the largest value; a fourth byte that
    // still has its high bit set fails. For example, 81 00 reads as 128.
    bool varLen(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (!has(1)) return false;
            uint8_t byte = bytes[pos++];
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80)) return true;
        }
        return false;
    }
};

// Stores the reason only when the caller asked for one, and returns false so that callers can
// write `return fail(...)`.
bool fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

// Where several events share a tick, releases and settings go before new notes,
// so a note that ends where the next begins never cuts the new one.
int orderAtTick(MidiEventType type) {
    // These ranks are compared only between events on the same tick (see the sort in
    // parseMidiFile): releases sort first, new notes last, and every other kind falls between
    // them.
    switch (type) {
        case MidiEventType::NoteOff: return 0;
        case MidiEventType::NoteOn: return 2;
        default: return 1;
    }
}

// Turns each delta into an absolute tick and appends (track, event) pairs to the list that all
// tracks share. It raises endTick to this track's end, and stops at End of Track even when the
// chunk holds more bytes.
bool readTrack(Reader& in, int track, std::vector<std::pair<int, MidiEvent>>& events, int64_t& endTick,
               std::string* error) {
    int64_t tick = 0;
    // The running status: 0 until the track's first channel status byte, so a data byte before
    // that is refused.
    uint8_t status = 0;
    while (in.pos < in.end) {
        uint32_t delta = 0;
        if (!in.varLen(delta)) return fail(error, "truncated delta time");
        tick += delta;
        if (!in.has(1)) return fail(error, "truncated event");
        // Looks at the byte without consuming it. A byte below 0x80 is the first data byte of a
        // message that reuses the running status.
        uint8_t byte = in.bytes[in.pos];
        if (byte & 0x80) {
            ++in.pos;
            if (byte < 0xF0) status = byte;  // running status applies to channel messages
        } else if (status == 0) {
            return fail(error, "data byte without status");
        }
        if (byte == 0xFF) {
            if (!in.has(1)) return fail(error, "truncated meta event");
            uint8_t kind = in.bytes[in.pos++];
            uint32_t length = 0;
            if (!in.varLen(length) || !in.has(length)) return fail(error, "truncated meta event");
            if (kind == 0x51 && length == 3) {
                MidiEvent event;
                event.tick = tick;
                event.type = MidiEventType::Tempo;
                // The tempo is clamped to the fastest one allowed: a file that asks for 30000
                // microseconds per quarter plays at 60000.
                event.value = std::max(int32_t(in.bigEndian(3)), kMinMicrosecondsPerQuarter);
                // The cap counts events from all tracks together, because every track appends to
                // the same list.
                if (events.size() >= kMaxMidiEvents) return fail(error, "too many events");
                events.push_back({track, event});
            } else {
                in.pos += length;
            }
            // Any kind of meta event reaches this check. The pointer has already moved past its
            // data, whether the event was read as a tempo or skipped.
            if (kind == 0x2F) {
                endTick = std::max(endTick, tick);
                return true;
            }
            continue;
        }
        // Sysex (F0) and escape (F7) messages carry a length and are skipped whole. They leave the
        // running status unchanged.
        if (byte == 0xF0 || byte == 0xF7) {
            uint32_t length = 0;
            if (!in.varLen(length) || !in.has(length)) return fail(error, "truncated sysex");
            in.pos += length;
            continue;
        }
        // Other system messages have no length field this reader can use, so the track cannot be
        // followed past them.
        if (byte >= 0xF0) return fail(error, "unexpected system message");

        // The message kind comes from the status, not from the byte read, because under running
        // status that byte is already data. Program change and channel pressure have one data
        // byte; every other kind has two.
        uint8_t high = status & 0xF0;
        int dataBytes = (high == 0xC0 || high == 0xD0) ? 1 : 2;
        if (!in.has(dataBytes)) return fail(error, "truncated channel message");
        uint8_t d1 = in.bytes[in.pos++] & 0x7F;
        uint8_t d2 = dataBytes == 2 ? (in.bytes[in.pos++] & 0x7F) : 0;
        MidiEvent event;
        event.tick = tick;
        event.channel = status & 0x0F;
        event.data1 = d1;
        event.value = d2;
        switch (high) {
            case 0x80: event.type = MidiEventType::NoteOff; break;
            case 0x90: event.type = d2 ? MidiEventType::NoteOn : MidiEventType::NoteOff; break;
            case 0xA0: event.type = MidiEventType::KeyPressure; break;
            case 0xB0: event.type = MidiEventType::Controller; break;
            case 0xC0: event.type = MidiEventType::ProgramChange; break;
            case 0xD0:
                event.type = MidiEventType::ChannelPressure;
                event.value = d1;
                event.data1 = 0;
                break;
            case 0xE0:
                event.type = MidiEventType::PitchBend;
                // Pitch bend sends its low seven bits first. For example, d1 = 0 and d2 = 64 give
                // 8192, the centre.
                event.value = d1 | (d2 << 7);
                event.data1 = 0;
                break;
        }
        if (events.size() >= kMaxMidiEvents) return fail(error, "too many events");
        events.push_back({track, event});
    }
    // A track without End of Track ends with its last event.
    endTick = std::max(endTick, tick);
    return true;
}

}  // namespace

// Resets `out` first, then reads the header, every track and the sort. A failure can still leave
// division and endTick set from the chunks read before it.
bool parseMidiFile(const std::vector<uint8_t>& bytes, MidiFile& out, std::string* error) {
    out = MidiFile{};
    Reader in{bytes, 0, bytes.size()};
    // 14 bytes cover the "MThd" tag, the header length and the three 16-bit fields.
    if (!in.has(14) || std::string(bytes.begin(), bytes.begin() + 4) != "MThd")
        return fail(error, "not a Standard MIDI File");
    // Skips the tag, then reads the 32-bit header length. Any header bytes beyond the six known
    // ones are skipped below.
    uint32_t headerLength = (in.pos += 4, in.bigEndian(4));
    if (headerLength < 6 || !in.has(headerLength)) return fail(error, "bad header");
    uint32_t format = in.bigEndian(2);
    uint32_t trackCount = in.bigEndian(2);
    uint32_t division = in.bigEndian(2);
    in.pos += headerLength - 6;
    if (format > 1) return fail(error, "only formats 0 and 1 are played");
    // A division with the high bit set counts SMPTE time code, not ticks per quarter. A division
    // of 0 would give no tick length.
    if (division == 0 || (division & 0x8000)) return fail(error, "time code division not supported");
    out.division = int32_t(division);

    std::vector<std::pair<int, MidiEvent>> events;
    // `track` counts only MTrk chunks, so other chunks do not use up the header's track count. A
    // file that ends before that many tracks is refused.
    for (uint32_t track = 0; track < trackCount;) {
        if (!in.has(8)) return fail(error, "missing track");
        // Compares the chunk id in place, then steps past it and its length. Both steps are safe
        // because has(8) was checked just above.
        bool isTrack = std::equal(bytes.begin() + long(in.pos), bytes.begin() + long(in.pos) + 4, "MTrk");
        in.pos += 4;
        uint32_t length = in.bigEndian(4);
        if (!in.has(length)) return fail(error, "truncated track");
        if (isTrack) {  // chunks of other kinds are skipped
            Reader trackReader{bytes, in.pos, in.pos + length};
            if (!readTrack(trackReader, int(track), events, out.endTick, error)) return false;
            ++track;
        }
        in.pos += length;
    }
    // The order is by tick, then by rank within a tick, then by track. stable_sort keeps a track's
    // own order for events with equal keys, such as two notes on the same tick.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        if (a.second.tick != b.second.tick) return a.second.tick < b.second.tick;
        int oa = orderAtTick(a.second.type), ob = orderAtTick(b.second.type);
        if (oa != ob) return oa < ob;
        return a.first < b.first;
    });
    out.events.reserve(events.size());
    for (const auto& entry : events) out.events.push_back(entry.second);
    return true;
}

// A read failure also leaves `out` empty. Parse failures are handled by parseMidiFile itself.
bool readMidiFile(const std::string& path, MidiFile& out, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!readDataFile(path, kMusicFileCap, bytes, error)) {
        out = MidiFile{};
        return false;
    }
    return parseMidiFile(bytes, out, error);
}
