// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Sound for the game: the engine on an SDL audio device, behind the playCue and
// stopMusic hooks of the platform.
#pragma once

#include <cstdint>
#include <string>

// Finds the sound font, loads the fourteen sounds from the current directory,
// opens the audio device (float stereo, 44.1 kHz) and installs the hooks.
// Negative on failure: -1 no usable sound font, -2 no audio device, -3 a sound
// file that cannot be loaded. Nothing is left behind on failure.
// The font itself goes on loading after the return: effects play at once, and
// music played meanwhile starts from its start when the font is there.
int32_t initSound();
// The same with a given sound font and data directory, and the music rendered once into
// `musicCacheDir` where one is given (else played live).
int32_t initSoundFrom(const char* soundFontPath, const char* dataDir, const char* musicCacheDir = nullptr);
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
