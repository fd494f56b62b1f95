// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Any bytes as a music file: read, turned into a piece for each music cue, and sequenced for
// a moment into a synth without a font. Nothing may crash, overflow or run without end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/midi_file.h"
#include "sound/sequencer.h"
#include "sound/tempo_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fluid_synth_t* synth = [] {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        return new_fluid_synth(settings);
    }();
    MidiFile file;
    if (!parseMidiFile(std::vector<uint8_t>(data, data + size), file)) return 0;
    if (file.events.size() > kMaxMidiEvents) std::abort();
    for (const MidiEvent& event : file.events)
        if (event.type == MidiEventType::Tempo && event.value < kMinMicrosecondsPerQuarter) std::abort();
    const std::vector<TempoPoint> map = buildTempoMap(file);
    double previous = -1;
    for (const MidiEvent& event : file.events) {
        const double seconds = tickToSeconds(map, double(event.tick));
        if (seconds < previous) std::abort();  // time runs forward with the ticks
        previous = seconds;
    }
    for (int cue = 0; cue < kMusicCueCount; ++cue) {
        const MusicPiece piece = buildMusicPiece(file, kCueTable[cue]);
        Sequencer seq;
        sequencerStart(seq, synth, piece, cue, 0);
        // A few steps from due time to due time, as the audio thread would take them.
        int64_t now = 0;
        for (int step = 0; step < 64 && seq.piece; ++step) {
            sequencerProcess(seq, synth, now);
            const int64_t due = sequencerNextDue(seq);
            if (due < now) std::abort();  // never asks to go back in time
            if (due == INT64_MAX) break;
            now = due;
        }
        sequencerStop(seq, synth);
    }
    return 0;
}
