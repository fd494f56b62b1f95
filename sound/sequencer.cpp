// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/sequencer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sound/tempo_map.h"

namespace {

// -1 in a snapshot means "never set". Only controllers below 120 are stored; 121 (reset all
// controllers) clears them and the pitch bend back to unset, and other channel-mode messages are
// ignored.
void applyToSnapshot(ChannelSnapshot& snap, const MidiEvent& event) {
    switch (event.type) {
        case MidiEventType::ProgramChange: snap.program = event.data1; break;
        case MidiEventType::PitchBend: snap.pitchBend = event.value; break;
        case MidiEventType::Controller:
            if (event.data1 == 121) {  // reset all controllers
                for (int16_t& value : snap.controllers) value = -1;
                snap.pitchBend = -1;
            } else if (event.data1 < 120) {
                snap.controllers[event.data1] = int16_t(event.value);
            }
            break;
        default: break;
    }
}

// Puts every channel in the state of the snapshot: first back to the defaults,
// then the programs and controllers the piece had set by that point. A channel the piece plays
// no note on gets no preset: one would sound nothing and cost its samples.
void restoreChannels(fluid_synth_t* synth, const ChannelSnapshot (&channels)[16], const bool (&playsNotes)[16]) {
    for (int ch = 0; ch < 16; ++ch) {
        const ChannelSnapshot& snap = channels[ch];
        // Resetting controllers first returns every controller the snapshot leaves unset to its
        // default, whatever the channel played before the jump.
        fluid_synth_cc(synth, ch, 121, 0);
        // Bank select takes effect at the next program change, so it goes first.
        for (int cc : {0, 32}) fluid_synth_cc(synth, ch, cc, snap.controllers[cc] >= 0 ? snap.controllers[cc] : 0);
        // Program 0 stands in where the piece sets none before the point, matching the program 0
        // presetsOfMusic asks the font for.
        if (playsNotes[ch]) fluid_synth_program_change(synth, ch, snap.program >= 0 ? snap.program : 0);
        else fluid_synth_unset_program(synth, ch);
        // Starts at 1 and skips 32: both bank-select controllers were sent above.
        for (int cc = 1; cc < 120; ++cc)
            if (cc != 32 && snap.controllers[cc] >= 0) fluid_synth_cc(synth, ch, cc, snap.controllers[cc]);
        // 8192 is the centre of the 14-bit pitch bend range.
        fluid_synth_pitch_bend(synth, ch, snap.pitchBend >= 0 ? snap.pitchBend : 8192);
    }
}

// Only keys marked held get a note-off, and each mark is cleared, so a key is never released
// twice.
void releaseHeld(Sequencer& seq, fluid_synth_t* synth) {
    for (int ch = 0; ch < 16; ++ch)
        for (int key = 0; key < 128; ++key)
            if (seq.held[ch][key]) {
                fluid_synth_noteoff(synth, ch, key);
                seq.held[ch][key] = 0;
            }
}

void send(Sequencer& seq, fluid_synth_t* synth, const SequencedEvent& e, int64_t now) {
    switch (e.type) {
        case MidiEventType::NoteOn:
            fluid_synth_noteon(synth, e.channel, e.data1, e.value);
            // `held` is what releaseHeld turns off at a loop end.
            seq.held[e.channel][e.data1] = 1;
            // `sentNotes` is optional: when set, each note-on is logged with the frame it was sent
            // at.
            if (seq.sentNotes) seq.sentNotes->push_back({now, e.channel, e.data1});
            break;
        case MidiEventType::NoteOff:
            fluid_synth_noteoff(synth, e.channel, e.data1);
            seq.held[e.channel][e.data1] = 0;
            break;
        case MidiEventType::KeyPressure: fluid_synth_key_pressure(synth, e.channel, e.data1, e.value); break;
        case MidiEventType::Controller: fluid_synth_cc(synth, e.channel, e.data1, e.value); break;
        case MidiEventType::ProgramChange: fluid_synth_program_change(synth, e.channel, e.data1); break;
        case MidiEventType::ChannelPressure: fluid_synth_channel_pressure(synth, e.channel, e.value); break;
        case MidiEventType::PitchBend: fluid_synth_pitch_bend(synth, e.channel, e.value); break;
        // Tempo changes are already folded into each event's sample time.
        case MidiEventType::Tempo: break;
    }
}

int64_t dueAt(const Sequencer& seq, double pieceSample) { return pieceDueFrame(seq.origin, pieceSample); }

// A looping piece never sends events at or after its loop end; they exist only for the snapshot
// and index search.
size_t playEnd(const Sequencer& seq) { return seq.piece->loops ? seq.piece->loopEndIndex : seq.piece->events.size(); }

}  // namespace

double pieceRingOutEnd(const MusicPiece& piece) {
    double lastEvent = piece.events.empty() ? 0 : piece.events.back().sample;
    // The ring-out counts from whichever is later, the file's end or its last event.
    return std::max(piece.endSample, lastEvent) + kRingOutSeconds * kOutputRate;
}

MusicPiece buildMusicPiece(const MidiFile& file, const CueInfo& cue) {
    MusicPiece piece;
    std::vector<TempoPoint> map = buildTempoMap(file);
    // Cue points are in kMusicTicksPerQuarter units; this converts them to the file's own ticks.
    // For example, a file with twice as many ticks per quarter doubles every cue point.
    const double scale = double(file.division) / kMusicTicksPerQuarter;
    const double startTick = double(cue.startPoint) * scale;
    const double loopStartTick = double(cue.loopStart) * scale;
    const double loopEndTick = double(cue.loopEnd) * scale;
    piece.loops = cue.loopEnd > cue.loopStart;
    piece.startSample = tickToSeconds(map, startTick) * kOutputRate;
    piece.loopStartSample = tickToSeconds(map, loopStartTick) * kOutputRate;
    piece.loopEndSample = tickToSeconds(map, loopEndTick) * kOutputRate;
    piece.endSample = tickToSeconds(map, double(file.endTick)) * kOutputRate;

    bool startFound = false, loopStartFound = false, loopEndFound = false;
    for (const MidiEvent& event : file.events) {
        if (event.type == MidiEventType::Tempo) continue;
        double tick = double(event.tick);
        // Each index is the first kept event at or after its tick, found before the event is
        // applied below, so an event exactly on the point is played rather than folded into the
        // snapshot.
        if (!startFound && tick >= startTick) {
            piece.startIndex = piece.events.size();
            startFound = true;
        }
        if (!loopStartFound && tick >= loopStartTick) {
            piece.loopStartIndex = piece.events.size();
            loopStartFound = true;
        }
        if (!loopEndFound && tick >= loopEndTick) {
            piece.loopEndIndex = piece.events.size();
            loopEndFound = true;
        }
        // The state a jump lands in: everything set before the point.
        if (event.type == MidiEventType::NoteOn) piece.playsNotes[event.channel] = true;
        if (!startFound) applyToSnapshot(piece.atStart[event.channel], event);
        if (!loopStartFound) applyToSnapshot(piece.atLoopStart[event.channel], event);
        piece.events.push_back(
            {tickToSeconds(map, tick) * kOutputRate, event.type, event.channel, event.data1, event.value});
    }
    // With no event at or after a point, its index is the end: nothing is left to send from there.
    if (!startFound) piece.startIndex = piece.events.size();
    if (!loopStartFound) piece.loopStartIndex = piece.events.size();
    if (!loopEndFound) piece.loopEndIndex = piece.events.size();
    return piece;
}

void unsetEveryProgram(fluid_synth_t* synth) {
    for (int ch = 0; ch < fluid_synth_count_midi_channels(synth); ++ch) fluid_synth_unset_program(synth, ch);
}

void sequencerStop(Sequencer& seq, fluid_synth_t* synth) {
    // Channel -1 means every channel; this cuts sounds rather than releasing them, so no tail of
    // the old piece rings on.
    fluid_synth_all_sounds_off(synth, -1);
    for (auto& channel : seq.held)
        for (uint8_t& key : channel) key = 0;
    seq.piece = nullptr;
    seq.cue = -1;
}

void sequencerStart(Sequencer& seq, fluid_synth_t* synth, const MusicPiece& piece, int32_t cue, int64_t now) {
    sequencerStop(seq, synth);
    seq.piece = &piece;
    seq.cue = cue;
    seq.next = piece.startIndex;
    // Places the piece's startSample on frame `now`. Example: now 0 and startSample 22050.5 give
    // origin -22050.5, so an event at sample 22051 is due at frame 1.
    seq.origin = double(now) - piece.startSample;
    restoreChannels(synth, piece.atStart, piece.playsNotes);
}

void sequencerProcess(Sequencer& seq, fluid_synth_t* synth, int64_t now) {
    while (seq.piece) {
        const MusicPiece& piece = *seq.piece;
        size_t end = playEnd(seq);
        // Every event due at or before `now` goes out in order within one call, however many there
        // are.
        if (seq.next < end && dueAt(seq, piece.events[seq.next].sample) <= now) {
            send(seq, synth, piece.events[seq.next], now);
            ++seq.next;
            continue;
        }
        if (seq.next < end) return;
        if (!piece.loops) {
            // Played to its end: the last notes ring out, then the music is over.
            if (dueAt(seq, pieceRingOutEnd(piece)) > now) return;
            sequencerStop(seq, synth);
            return;
        }
        if (dueAt(seq, piece.loopEndSample) > now) return;
        // The loop end: release what still sounds, step back exactly one loop
        // length (the fraction of a sample carries in `origin`) and set every
        // channel as it stands at the loop start.
        releaseHeld(seq, synth);
        // Example: loop start 1000.0 and loop end 45100.4 move origin on by 44100.4; the 0.4 adds
        // up across passes, so a pass is sometimes one frame longer.
        seq.origin += piece.loopEndSample - piece.loopStartSample;
        seq.next = piece.loopStartIndex;
        // The outer loop then runs again at once, so loop-start events already due at `now` are
        // sent in this same call.
        restoreChannels(synth, piece.atLoopStart, piece.playsNotes);
    }
}

// Follows the same three cases as sequencerProcess, so a renderer can stop each chunk just before
// the next thing that changes the synth.
int64_t sequencerNextDue(const Sequencer& seq) {
    if (!seq.piece) return std::numeric_limits<int64_t>::max();
    if (seq.next < playEnd(seq)) return dueAt(seq, seq.piece->events[seq.next].sample);
    if (seq.piece->loops) return dueAt(seq, seq.piece->loopEndSample);
    return dueAt(seq, pieceRingOutEnd(*seq.piece));
}
