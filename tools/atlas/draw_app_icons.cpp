// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The application icons. The 32 px one is the window icon; the 24 px one puts the
// lives row's head on a smaller badge, and the 16 px one is drawn pixel by pixel,
// because the creature cell shrunk that far turns to mush. The larger sizes are
// these pictures enlarged by whole factors.
#include <map>
#include <string>

#include "tools/atlas/app_icons.h"
#include "tools/atlas/art_palette.h"
#include "tools/atlas/atlas_art.h"

namespace art {
namespace {

// The round badge every icon stands on: a gold ring around a dark blue disc,
// lighter at the top.
Canvas badge(int size, float ringWidth) {
    Canvas out(size, size);
    const float mid = size / 2.0f, outer = mid - 0.2f, inner = outer - ringWidth;
    paintMask(out, maskOf(size, size, [=](float x, float y) { return inEllipse(x, y, mid, mid, outer, outer); }), 0, 0,
              pal::Gold);
    paintMask(out, maskOf(size, size, [=](float x, float y) { return inEllipse(x, y, mid, mid, inner, inner); }), 0, 0,
              [size](int, int y) { return mix(0xFF3A3A9Au, 0xFF22225Cu, y / float(size - 1)); });
    return out;
}

// The head from the lives row of the atlas (24 x 24).
Canvas livesHead() {
    const Canvas atlas = drawAtlas();
    const AtlasRect r = atlas::LifeIcons(1);
    Canvas head(r.width(), r.height());
    for (int y = 0; y < head.height; ++y)
        for (int x = 0; x < head.width; ++x) head.set(x, y, atlas.get(r.left + x, r.top + y));
    return head;
}

Canvas icon24() {
    Canvas icon = badge(24, 1.6f);
    icon.blendOver(livesHead(), 0, 1);
    return icon;
}

// The left half of the 16 px head, mirrored for the right half.
//   k ink, l/t/d light/base/dark tan, p pink ear, w eye white, o pupil, c snout
const char* const kHead16[16] = {
    "...kk...", "..kllk..", "..kptk..", "..kptk..", "..kptk..", "..kptk..", "..kltkkk", ".klttlll",
    ".kttwwtt", ".kttwott", ".kttttcc", ".kdttcck", "..kdtccc", "...kdddd", "....kkkk", "........",
};

Canvas icon16() {
    Canvas icon = badge(16, 1.2f);
    const pal::Tones tan = pal::tonesOf(0);
    const std::map<char, uint32_t> colors = {{'k', pal::Ink},   {'l', tan.light}, {'t', tan.base},
                                             {'d', tan.dark},   {'p', pal::Pink}, {'w', pal::EyeWhite},
                                             {'o', pal::Pupil}, {'c', pal::Cream}};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            auto found = colors.find(kHead16[y][x]);
            if (found == colors.end()) continue;
            icon.set(x, y, found->second);
            icon.set(15 - x, y, found->second);
        }
    return icon;
}

}  // namespace

const std::vector<int>& appIconSizes() {
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

Canvas enlarged(const Canvas& c, int factor) {
    Canvas out(c.width * factor, c.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.px[size_t(y) * out.width + x] = c.get(x / factor, y / factor);
    return out;
}

Canvas drawAppIcon(int size) {
    switch (size) {
        case 16: return icon16();
        case 24: return icon24();
        case 32: return drawWindowIcon();
        case 48: return enlarged(icon24(), 2);
        case 64: return enlarged(drawWindowIcon(), 2);
        case 128: return enlarged(drawWindowIcon(), 4);
        case 256: return enlarged(drawWindowIcon(), 8);
        default: return Canvas();
    }
}

}  // namespace art
