// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Music rendered once: a piece played by the sequencer into a synth of its own and kept in a
// cache file, so the synth and its font can go and playing costs a copy. The frames are those
// the live sequencer makes from a fresh start at frame 0, bit for bit, through the second pass.
#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "sound/cue_table.h"
#include "sound/music_cache.h"
#include "sound/sequencer.h"

MusicTimes musicTimesOf(const MusicPiece& piece);
// What the rendered frames depend on: the piece and its cue row, the font (path, size, time),
// FluidSynth's version and the synth's settings.
uint64_t musicRenderKey(const MusicPiece& piece, const CueInfo& cue, const std::string& fontPath,
                        fluid_settings_t* settings);
// Renders `piece` (of cue `cue`) into `out`, made for it and empty, with a new synth on
// `settings` borrowing `font` (a synth that has played keeps traces of it, and its 64-frame
// blocks fall elsewhere). Frames become ready as they are written, so playing can start at once.
// False when a write failed or `cancelled` turned true first.
bool renderMusicPiece(CachedMusic& out, const MusicPiece& piece, int32_t cue, fluid_settings_t* settings,
                      fluid_sfont_t* font, const std::atomic<bool>* cancelled);
