// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The mixer: the effect voices, rendered music, the player's volumes and the master limiter,
// with the command queue from the game thread, in float stereo at 44.1 kHz. It needs no synth
// and no audio device (nothing here includes FluidSynth or SDL): music that is not rendered comes
// through `LiveMusic`, which the engine with a synth fills.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "sound/cue_table.h"
#include "sound/peak_limiter.h"
#include "sound/rendered_music.h"

constexpr int32_t kEffectVoices = 24;
constexpr int32_t kCommandQueueSize = 64;
// The player's volume steps, 0 (silent) to kFullVolume (the mix as made, gain exactly 1).
constexpr int32_t kFullVolume = 10;

// One effect playing.
struct EffectVoice {
    const std::vector<float>* samples = nullptr;  // interleaved stereo; null: free
    int64_t position = 0;                         // frames played
    uint64_t startOrder = 0;                      // lower started earlier
};

enum class SoundCommandKind : int32_t { PlayCue, StopMusic, StopAll };

struct SoundCommand {
    SoundCommandKind kind = SoundCommandKind::PlayCue;
    int32_t cue = 0;
};

struct SoundMixer;

// Music played as it goes (a synth), for the cues with no rendered music. Each may be null.
struct LiveMusic {
    bool (*start)(SoundMixer* mixer, int32_t cue) = nullptr;  // false: cannot play
    void (*stop)(SoundMixer* mixer, int32_t cue) = nullptr;   // only if it is this cue
    void (*stopAll)(SoundMixer* mixer) = nullptr;
    int32_t (*playing)(const SoundMixer* mixer) = nullptr;  // the cue, or -1
    // Writes `frames` frames of music (overwriting) from output frame `mixer->now` on.
    void (*write)(SoundMixer* mixer, float* stereo, int frames) = nullptr;
};

struct SoundMixer {
    // Per effect cue (4..13) its samples, interleaved float stereo at the output rate; per
    // music cue its rendered music, where it has some. Whoever fills them frees them.
    std::vector<float>* effects[SoundCue::Count] = {};
    const RenderedMusic* rendered[kMusicCueCount] = {};
    MusicPlayback playback;
    LiveMusic live;

    EffectVoice voices[kEffectVoices];
    uint64_t voiceStarts = 0;
    int64_t now = 0;      // output frames mixed so far
    PeakLimiter limiter;  // on the master bus, after music and effects are summed
    // The player's volumes as gains: the music's before the effects join it, the effects'
    // before the limiter. Set from the game thread at any moment, read by the audio thread.
    std::atomic<float> musicGain{1.0f};
    std::atomic<float> effectsGain{1.0f};

    // Commands from the game thread to the audio thread (one writer, one reader).
    SoundCommand commands[kCommandQueueSize];
    std::atomic<uint32_t> commandsWritten{0};
    std::atomic<uint32_t> commandsRead{0};
};

// Music cues stop all music and start the piece (rendered where it is and not abandoned, else
// live; rendered music abandoned while it plays starts again live); effect
// cues add a voice. False when the cue cannot be played.
bool mixerHandleCue(SoundMixer* mixer, int32_t cue);
// Stops the music at once if it is this cue's piece.
void mixerStopMusic(SoundMixer* mixer, int32_t cue);
void mixerStopAll(SoundMixer* mixer);
// The music cue playing (or waiting to), or -1.
int32_t mixerPlayingMusic(const SoundMixer* mixer);

// The gain of a volume step: 2 dB a step below kFullVolume, so 5 is half as loud as 10; 0 is
// silence and kFullVolume exactly 1. Steps outside 0..kFullVolume count as the nearest end.
float volumeGain(int32_t step);
// Sets both volumes; safe while the audio thread mixes (it takes them at its next buffer).
void mixerSetVolumes(SoundMixer* mixer, int32_t musicStep, int32_t effectsStep);

// Writes `frames` frames of interleaved stereo (overwriting): the music and the effects summed,
// through the master limiter, so never a sample at full scale. Everything comes out
// kLimiterLookAhead frames late.
void mixerRender(SoundMixer* mixer, float* stereo, int frames);
// The same sum without the limiter and its delay, as the limiter receives it.
void mixerMix(SoundMixer* mixer, float* stereo, int frames);

// The hand-over to the audio thread: queue a command (false when the queue is full) and, on
// the audio thread, apply all queued commands.
bool mixerPostCommand(SoundMixer* mixer, SoundCommand command);
void mixerApplyCommands(SoundMixer* mixer);
