// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A sound font loaded on a thread of its own: a large General MIDI font takes seconds to load,
// and the game's first frames must not wait for it. A load can be cancelled at any moment (its
// reads fail from then on), so quitting early never waits for a whole font.
#pragma once

#include <fluidsynth.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/music_presets.h"

enum class FontLoadState : int32_t { Loading, Ready, Failed };

struct SoundFontLoad {
    std::string path;
    fluid_synth_t* synth = nullptr;  // the loading thread's until the state leaves Loading
    pthread_t thread{};
    bool running = false;  // a thread to wait for
    std::atomic<FontLoadState> state{FontLoadState::Loading};
    std::atomic<bool> cancelled{false};
    std::string error;  // written before the state becomes Failed
    // Pinned once the font is there, while only the loading thread reads the file: with dynamic
    // sample loading these are the samples the synth holds, and no others can be read later.
    std::vector<PresetNumber> presets;
    // Those of `presets` pinned before `afterLoad` runs, when not empty (the music heard first,
    // which may then be rendered while the others wait); `afterLoad` pins the rest with
    // pinRemainingPresets before it needs them, or the load does once it returns.
    std::vector<PresetNumber> firstPresets;
    // Run first on the loading thread: false when the font is not needed after all (the music's
    // files are whole): nothing is read, `synth` is freed and the load ends Ready.
    bool (*beforeLoad)(SoundFontLoad* load, void* argument) = nullptr;
    // Run on the loading thread once the font is in, before the state turns Ready (the music is
    // rendered there); it may free `synth` and leave it null. False when pinRemainingPresets
    // failed: the load fails.
    bool (*afterLoad)(SoundFontLoad* load, void* argument) = nullptr;
    void* hookArgument = nullptr;
    bool fontRead = false;  // whether the font was read at all; the loading thread's until Ready
    int fontId = -1;        // FluidSynth's, once the font is in
    bool allPinned = false;
};

// Starts loading the font at `load->path` into `synth` (made with `settings`), which nothing
// else may touch until `state`, read with acquire, is no longer Loading. False when no thread
// can be started.
bool startSoundFontLoad(SoundFontLoad* load, fluid_synth_t* synth, fluid_settings_t* settings);
// On the loading thread, from `afterLoad`: pins the presets not pinned yet. False when their
// samples cannot be read (the font is then unloaded, the reason noted in `error`).
bool pinRemainingPresets(SoundFontLoad* load);
// Waits until the load has ended; its state then.
FontLoadState waitForSoundFontLoad(SoundFontLoad* load);
// Cancels the load if it is still under way and waits for its thread.
void endSoundFontLoad(SoundFontLoad* load);
