// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Small Standard MIDI Files written byte by byte, for the reader's and the sequencer's tests.
#pragma once

#include <cstdint>
#include <vector>

namespace midibytes {

using Bytes = std::vector<uint8_t>;

inline Bytes chunk(const char* kind, const Bytes& body) {
    Bytes out;
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(kind[i]));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(body.size() >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A file whose header counts `tracks` tracks (by default, one per chunk).
inline Bytes smf(uint16_t format, uint16_t division, const std::vector<Bytes>& chunks, int tracks = -1) {
    if (tracks < 0) tracks = int(chunks.size());
    Bytes out = chunk(
        "MThd", {0, uint8_t(format), uint8_t(tracks >> 8), uint8_t(tracks), uint8_t(division >> 8), uint8_t(division)});
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

inline Bytes withEnd(Bytes body) {
    body.insert(body.end(), kEnd.begin(), kEnd.end());
    return body;
}

// A track built from messages at absolute ticks, in the order given (ticks never fall).
struct TrackWriter {
    Bytes body;
    uint32_t tick = 0;
    void at(uint32_t when, const Bytes& message) {
        uint32_t delta = when - tick;
        tick = when;
        Bytes length = {uint8_t(delta & 0x7F)};
        while (delta >>= 7) length.insert(length.begin(), uint8_t(0x80 | (delta & 0x7F)));
        body.insert(body.end(), length.begin(), length.end());
        body.insert(body.end(), message.begin(), message.end());
    }
    Bytes track(uint32_t endTick) {
        at(endTick, {0xFF, 0x2F, 0x00});
        return chunk("MTrk", body);
    }
};

}  // namespace midibytes
