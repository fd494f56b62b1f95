// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The real audio engine for offline tests: the built sound files and the installed sound font.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sound/sound_engine.h"

struct EngineDeleter {
    void operator()(SoundEngine* engine) const { destroySoundEngine(engine); }
};
using EnginePtr = std::unique_ptr<SoundEngine, EngineDeleter>;

// An engine on the sound files of `dataDir`; a test failure (and null) when it cannot be made.
inline EnginePtr makeEngine(const std::string& dataDir = PIMBLE_RUN_DIR) {
    std::string font = findSoundFont();
    EXPECT_FALSE(font.empty()) << "the timgm6mb-soundfont package is needed";
    std::string error;
    SoundEngine* engine = createSoundEngine(font.c_str(), dataDir.c_str(), &error);
    EXPECT_NE(engine, nullptr) << error;
    return EnginePtr(engine);
}
