// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Writes the web page's app icons ("pimbleroo-192.png", "pimbleroo-512.png", the sizes browsers
// ask of an installable page) into the directory given: the desktop icons enlarged by whole
// factors, so they stay as crisp as they are.
#include <cstdio>
#include <string>

#include "tools/atlas/app_icons.h"
#include "tools/atlas/png_io.h"

namespace {

struct WebIcon {
    int drawnAt;  // one of art::appIconSizes()
    int factor;
};
constexpr WebIcon kWebIcons[] = {{64, 3}, {256, 2}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    for (const WebIcon& icon : kWebIcons) {
        const art::Canvas drawn = art::drawAppIcon(icon.drawnAt);
        const std::string path =
            std::string(argv[1]) + "/pimbleroo-" + std::to_string(icon.drawnAt * icon.factor) + ".png";
        if (drawn.width != icon.drawnAt || !art::savePng(art::enlarged(drawn, icon.factor), path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
