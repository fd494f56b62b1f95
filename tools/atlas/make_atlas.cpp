// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Writes "bitmap.png" (the sprite atlas) and "icon.png" (the window icon) into
// the directory given as the only argument.
#include <cstdio>
#include <string>

#include "tools/atlas/atlas_art.h"
#include "tools/atlas/png_io.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    if (!art::savePng(art::drawAtlas(), dir + "/bitmap.png")) {
        std::fprintf(stderr, "cannot write %s/bitmap.png\n", dir.c_str());
        return 1;
    }
    if (!art::savePng(art::drawWindowIcon(), dir + "/icon.png")) {
        std::fprintf(stderr, "cannot write %s/icon.png\n", dir.c_str());
        return 1;
    }
    return 0;
}
