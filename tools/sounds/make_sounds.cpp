// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Writes the four music pieces and the ten effects into the given directory.
#include <cstdio>
#include <string>

#include "sound/cue_table.h"
#include "tools/sounds/effects.h"
#include "tools/sounds/midi_writer.h"
#include "tools/sounds/score.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The array order must match the cue numbers 0 to kMusicCueCount-1, because each index both
    // picks the piece and looks up its file name in kCueTable; swapping two entries writes each
    // piece under the other's name.
    const Score pieces[kMusicCueCount] = {composeTitleMusic(), composeStageMusic1(), composeStageMusic2(),
                                          composeStageMusic3()};
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        std::string path = dir + "/" + kCueTable[cue].file;
        if (!writeMidiFile(pieces[cue], path)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // Marks which effect cues have been written, so a duplicate or a missing effect can be caught.
    bool made[SoundCue::Count] = {};
    for (const Effect& effect : synthesizeEffects()) {
        // The range test runs before made[effect.cue] is read, so a bad cue number is reported
        // rather than indexing past the array.
        if (effect.cue < kMusicCueCount || effect.cue >= SoundCue::Count || made[effect.cue]) {
            std::fprintf(stderr, "make_sounds: effect for cue %d is not an effect cue or made twice\n",
                         int(effect.cue));
            return 1;
        }
        made[effect.cue] = true;
        std::string path = dir + "/" + kCueTable[effect.cue].file;
        if (!writeWavFile(effect.samples, path)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // Every effect cue must have been produced. A cue missing from synthesizeEffects fails here,
    // after the other files have already been written.
    for (int32_t cue = kMusicCueCount; cue < SoundCue::Count; ++cue)
        if (!made[cue]) {
            std::fprintf(stderr, "make_sounds: no effect made for %s\n", kCueTable[cue].file);
            return 1;
        }
    return 0;
}
