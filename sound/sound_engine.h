// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The audio engine: the mixer (sound/mixer.h) with its live music played by our sequencer on a
// FluidSynth synth, and the sounds read from the data files. It needs no audio device, so it
// renders offline exactly as it plays.
#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/cue_table.h"
#include "sound/mixer.h"
#include "sound/music_cache.h"
#include "sound/sequencer.h"
#include "sound/sound_font_loader.h"
#include "sound/sound_font_search.h"

// The mixer's fields (voices, volumes, limiter, command queue, `effects`) are the engine's own.
struct SoundEngine : SoundMixer {
    fluid_settings_t* settings = nullptr;
    // The synth, once its sound font has loaded (null before): the rendering thread takes it
    // from `fontLoad` and starts `pendingMusic`, the music cue played while the font loaded.
    fluid_synth_t* synth = nullptr;
    SoundFontLoad* fontLoad = nullptr;
    int32_t pendingMusic = -1;
    int64_t fontTakenAt = -1;  // the output frame from which the music could play
    // Per music cue (0..3) the piece as the sequencer plays it.
    MusicPiece* pieces[SoundCue::Count] = {};

    // Music rendered once into the cache: per music cue its file, read or rendered on the
    // font's loading thread (those `rendering`); none without a cache directory.
    CachedMusic* cached[kMusicCueCount] = {};
    bool verifying[kMusicCueCount] = {};  // found whole, to be read through before it plays
    bool rendering[kMusicCueCount] = {};  // the loading thread's once it has started
    int64_t pagesForgottenAt = 0;

    Sequencer sequencer;
    uint32_t device = 0;  // the SDL audio device, where one plays the engine
};

enum class FontLoading { Now, InBackground };

// Loads the sound font and the fourteen files from `dataDir`. Null on any
// failure, with the reason in `error`. InBackground returns before the font has
// loaded: effects play at once, music waits for the font (engineFontState).
// With `musicCacheDir` the music is rendered once into files there, on the font's loading
// thread, each piece playing from its first frames; once all is rendered the synth and the
// font are freed, and a later engine finding every file whole loads no font at all. A piece
// whose file cannot be made (no room, no directory) plays live.
SoundEngine* createSoundEngine(const char* soundFontPath, const char* dataDir, std::string* error = nullptr,
                               FontLoading loading = FontLoading::Now, const char* musicCacheDir = nullptr);
// Every piece's frames there to play (rendered or read); any thread may ask.
bool engineMusicRendered(const SoundEngine* engine);
// On the audio thread after each buffer: now and then lets go of the music's pages played.
void engineForgetPlayedMusic(SoundEngine* engine);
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

// The mixer's calls, on the engine.
bool engineHandleCue(SoundEngine* engine, int32_t cue);
void engineStopMusic(SoundEngine* engine, int32_t cue);
void engineStopAll(SoundEngine* engine);
int32_t enginePlayingMusic(const SoundEngine* engine);
void engineSetVolumes(SoundEngine* engine, int32_t musicStep, int32_t effectsStep);
void engineRender(SoundEngine* engine, float* stereo, int frames);
void engineMix(SoundEngine* engine, float* stereo, int frames);
bool enginePostCommand(SoundEngine* engine, SoundCommand command);
void engineApplyCommands(SoundEngine* engine);
