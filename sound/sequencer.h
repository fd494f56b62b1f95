// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Our own MIDI sequencer: a piece's events at exact sample times, played into a
// FluidSynth synth with sample-exact loops.
#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <vector>

#include "sound/cue_table.h"
#include "sound/midi_file.h"
#include "sound/piece_time.h"

// After a piece that plays once has ended, its last notes may ring this long;
// then every sound is cut so the music is over to the last sample.
constexpr double kRingOutSeconds = 1.5;

// A channel's program and controllers as they stand at one point of a piece.
struct ChannelSnapshot {
    int16_t program = -1;      // -1: never set
    int16_t controllers[120];  // -1: never set; 120..127 are mode messages, not state
    int32_t pitchBend = -1;
    ChannelSnapshot() {
        for (int16_t& value : controllers) value = -1;
    }
};

struct SequencedEvent {
    double sample = 0;  // from the file start, at the output rate
    MidiEventType type = MidiEventType::NoteOn;
    uint8_t channel = 0;
    uint8_t data1 = 0;
    int32_t value = 0;
};

struct MusicPiece {
    std::vector<SequencedEvent> events;  // channel events only, in playing order
    double startSample = 0;
    size_t startIndex = 0;  // first event at or after the start point
    bool loops = false;
    double loopStartSample = 0;
    double loopEndSample = 0;
    size_t loopStartIndex = 0;  // first event at or after the loop start
    size_t loopEndIndex = 0;    // first event at or after the loop end: never played
    double endSample = 0;       // End of Track: a piece that plays once is over here
    ChannelSnapshot atStart[16];
    ChannelSnapshot atLoopStart[16];
    // Channels with a note anywhere in the file; the others are never given a preset, so a
    // font's samples the music never sounds are never read.
    bool playsNotes[16] = {};
};

// Converts a read file to a piece with the start and loop points of its cue,
// given in music ticks and converted to the file's own division.
MusicPiece buildMusicPiece(const MidiFile& file, const CueInfo& cue);
// Where a piece that plays once is over: its last notes have rung out and every sound is cut.
double pieceRingOutEnd(const MusicPiece& piece);

// A note-on as the sequencer sent it, for tests of timing.
struct SentNote {
    int64_t sample;  // global output sample at which it went to the synth
    uint8_t channel;
    uint8_t key;
};

struct Sequencer {
    const MusicPiece* piece = nullptr;  // null: no music
    int32_t cue = -1;
    size_t next = 0;
    double origin = 0;  // global sample at which the piece's sample 0 lies
    uint8_t held[16][128] = {};
    std::vector<SentNote>* sentNotes = nullptr;  // optional record of note-ons
};

// Leaves every channel without a preset. Done before a font goes into a synth: adding it then
// selects nothing, where it would otherwise read the samples of the default presets.
void unsetEveryProgram(fluid_synth_t* synth);
// Stops every sound on every channel at once and forgets the piece.
void sequencerStop(Sequencer& seq, fluid_synth_t* synth);
// Starts `piece` (of cue `cue`) from its start point at global sample `now`.
void sequencerStart(Sequencer& seq, fluid_synth_t* synth, const MusicPiece& piece, int32_t cue, int64_t now);
// Sends everything due at global sample `now`, looping where the piece loops.
void sequencerProcess(Sequencer& seq, fluid_synth_t* synth, int64_t now);
// The global sample of the next thing to do, or INT64_MAX when nothing is left.
int64_t sequencerNextDue(const Sequencer& seq);
