// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Sound for the game: the engine on an SDL audio device, behind the playCue and
// stopMusic hooks of the platform.
#pragma once

#include <cstdint>
#include <string>

#include "sound/peak_limiter.h"
#include "sound/piece_time.h"

// Finds the sound font, loads the fourteen sounds from the current directory,
// opens the audio device (float stereo, 44.1 kHz) and installs the hooks.
// Negative on failure: -1 no usable sound font, -2 no audio device, -3 a sound
// file that cannot be loaded. Nothing is left behind on failure.
// The font itself goes on loading after the return: effects play at once, and
// music played meanwhile starts from its start when the font is there.
int32_t initSound();
// The audio device's buffer asked for, in frames (23 ms). A cue waits at most one buffer for the
// next callback, which mixes it, and then the device's own buffer: with the limiter's delay at
// most 48 ms. The device asks for sound 43 times a second (SDL's PulseAudio driver wakes at each
// of the server's requests, several a buffer); a larger buffer would wake it less, but at 25 a
// second (1764 frames) an effect could be 82 ms late.
constexpr int32_t kDeviceFrames = 1024;
constexpr int32_t kEffectLatencyLimitMs = 50;
static_assert((2 * kDeviceFrames + kLimiterLookAhead) * 1000 <= kEffectLatencyLimitMs * kOutputRate,
              "a cue could wait a buffer for its callback and then the device's buffer");

// The same with a given sound font and data directory, and the music rendered once into
// `musicCacheDir` where one is given (else played live); `deviceFrames` only for measuring others.
int32_t initSoundFrom(const char* soundFontPath, const char* dataDir, const char* musicCacheDir = nullptr,
                      int32_t deviceFrames = kDeviceFrames);
// The buffer the open audio device reports, in frames at kOutputRate; 0 without sound.
int32_t soundDeviceFrames();
// Empty while the sound plays or its font still loads; the reason once the font
// has failed to load, after which no music can play.
std::string soundFontFailure();
// Stops all sound, frees the sounds in cue order, closes the device and the
// synth, and empties game.sound.
void releaseSound();

// The player's music and effects volumes, 0 to kFullVolume (10, the mix as made); at once,
// also while sound plays. Nothing without sound.
void setSoundVolumes(int32_t musicStep, int32_t effectsStep);

// The device callback: applies the queued commands and renders one buffer.
void soundCallback(void* engine, uint8_t* stream, int bytes);
