// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Writes the application icons as "pimbleroo-SIZE.png", one per size of the icon
// theme, into the directory given as the only argument.
#include <cstdio>
#include <string>

#include "tools/atlas/app_icons.h"
#include "tools/atlas/png_io.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    for (int size : art::appIconSizes()) {
        const std::string path = std::string(argv[1]) + "/pimbleroo-" + std::to_string(size) + ".png";
        if (!art::savePng(art::drawAppIcon(size), path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
