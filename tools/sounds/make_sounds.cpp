// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Writes the four music pieces and the ten effects into the given directory.
#include <cstdio>
#include <string>

#include "tools/sounds/effects.h"
#include "tools/sounds/midi_writer.h"
#include "tools/sounds/score.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const Score pieces[4] = {composeTitleMusic(), composeStageMusic1(), composeStageMusic2(), composeStageMusic3()};
    for (int i = 0; i < 4; ++i) {
        std::string path = dir + "/music" + std::to_string(i) + ".mid";
        if (!writeMidiFile(pieces[i], path)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    for (const Effect& effect : synthesizeEffects()) {
        std::string path = dir + "/" + effect.file;
        if (!writeWavFile(effect.samples, path)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
