// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The audio engine: the music sequencer on a FluidSynth synth plus the effect
// voices, mixed into float stereo at 44.1 kHz. It needs no audio device, so it
// renders offline exactly as it plays.
#pragma once

#include <SDL.h>
#include <fluidsynth.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/cue_table.h"
#include "sound/peak_limiter.h"
#include "sound/sequencer.h"
#include "sound/sound_font_loader.h"
#include "sound/sound_font_search.h"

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

struct SoundEngine {
    fluid_settings_t* settings = nullptr;
    // The synth, once its sound font has loaded (null before): the rendering thread takes it
    // from `fontLoad` and starts `pendingMusic`, the music cue played while the font loaded.
    fluid_synth_t* synth = nullptr;
    SoundFontLoad* fontLoad = nullptr;
    int32_t pendingMusic = -1;
    int64_t fontTakenAt = -1;  // the output frame from which the music could play
    // Per cue: the music piece (cues 0..3) or the effect samples (4..13).
    MusicPiece* pieces[SoundCue::Count] = {};
    std::vector<float>* effects[SoundCue::Count] = {};

    Sequencer sequencer;
    EffectVoice voices[kEffectVoices];
    uint64_t voiceStarts = 0;
    int64_t now = 0;      // output frames rendered so far
    PeakLimiter limiter;  // on the master bus, after music and effects are summed
    // The player's volumes as gains: the music's before the effects join it, the effects'
    // before the limiter. Set from the game thread at any moment, read by the audio thread.
    std::atomic<float> musicGain{1.0f};
    std::atomic<float> effectsGain{1.0f};

    // Commands from the game thread to the audio thread (one writer, one reader).
    SoundCommand commands[kCommandQueueSize];
    std::atomic<uint32_t> commandsWritten{0};
    std::atomic<uint32_t> commandsRead{0};
    SDL_AudioDeviceID device = 0;
};

enum class FontLoading { Now, InBackground };

// Loads the sound font and the fourteen files from `dataDir`. Null on any
// failure, with the reason in `error`. InBackground returns before the font has
// loaded: effects play at once, music waits for the font (engineFontState).
SoundEngine* createSoundEngine(const char* soundFontPath, const char* dataDir, std::string* error = nullptr,
                               FontLoading loading = FontLoading::Now);
// Loading, Ready or Failed; any thread may ask. The reason for a failure is in
// engine->fontLoad->error.
FontLoadState engineFontState(const SoundEngine* engine);
// Waits for the font and takes it, where no audio thread renders the engine. False
// (with the reason) when it failed to load.
bool engineWaitForFont(SoundEngine* engine, std::string* error = nullptr);
// Frees the loaded sounds in cue order; their cues then play nothing.
void engineReleaseSounds(SoundEngine* engine);
// Stops everything, frees the sounds in cue order, then the synth.
void destroySoundEngine(SoundEngine* engine);

// Music cues stop all music and start the piece (once the font has loaded);
// effect cues add a voice. False when the cue cannot be played.
bool engineHandleCue(SoundEngine* engine, int32_t cue);
// Stops the music at once if it is this cue's piece.
void engineStopMusic(SoundEngine* engine, int32_t cue);
void engineStopAll(SoundEngine* engine);
// The music cue playing or waiting for the font, or -1.
int32_t enginePlayingMusic(const SoundEngine* engine);

// The gain of a volume step: 2 dB a step below kFullVolume, so 5 is half as loud as 10; 0 is
// silence and kFullVolume exactly 1. Steps outside 0..kFullVolume count as the nearest end.
float volumeGain(int32_t step);
// Sets both volumes; safe while the audio thread renders (it takes them at its next buffer).
void engineSetVolumes(SoundEngine* engine, int32_t musicStep, int32_t effectsStep);

// Writes `frames` frames of interleaved stereo (overwriting the buffer): the
// music (none before the font has loaded) and the effects summed, through the master limiter, so never a sample
// at full scale. Everything comes out kLimiterLookAhead frames late.
void engineRender(SoundEngine* engine, float* stereo, int frames);
// The same sum without the limiter and its delay, as the limiter receives it.
void engineMix(SoundEngine* engine, float* stereo, int frames);

// The hand-over to the audio thread: queue a command (false when the queue is
// full) and, on the audio thread, apply all queued commands.
bool enginePostCommand(SoundEngine* engine, SoundCommand command);
void engineApplyCommands(SoundEngine* engine);
