// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's sounds as the browser decoded them (web/sound_decoding.js): per cue, the frames the
// desktop mixes, each cue's arriving whenever its decoding ends.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/rendered_music.h"

// Called as each cue's frames are in: a music cue with its times, `times` null for an effect.
using SoundDecodedHandler = void (*)(int32_t cue, std::vector<float>& frames, const MusicTimes* times);
void onSoundDecoded(SoundDecodedHandler handler);
