// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Writes "help.png", the image of the help and settings screen, into the directory given as
// the only argument. Its creatures, cans and HUD pictures are the atlas's own, drawn by the
// same code as "bitmap.png".
#include <cstdio>
#include <string>

#include "tools/atlas/atlas_art.h"
#include "tools/atlas/help_art.h"
#include "tools/atlas/png_io.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/help.png";
    if (!art::savePng(art::drawHelpSheet(art::drawAtlas()), path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
