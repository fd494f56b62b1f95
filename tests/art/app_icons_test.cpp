// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The application icons as installed into the icon theme: each at its size, on the badge
// with the player's head, crisp (enlargements are whole-pixel blocks of a smaller icon),
// and the same bytes on every build.
#include "tools/atlas/app_icons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scratch_dir.h"
#include "tools/atlas/art_palette.h"
#include "tools/atlas/png_io.h"

namespace {

using art::Canvas;

std::string iconPath(const std::string& dir, int size) { return dir + "/pimbleroo-" + std::to_string(size) + ".png"; }

Canvas builtIcon(int size) { return art::loadPng(iconPath(PIMBLE_ICON_DIR, size)); }

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int countOf(const Canvas& c, uint32_t color) {
    int n = 0;
    for (uint32_t p : c.px) n += p == color;
    return n;
}

TEST(AppIcons, EachSizeIsABadgeWithThePlayersHead) {
    const uint32_t tan = art::pal::tonesOf(0).base;
    for (int size : art::appIconSizes()) {
        SCOPED_TRACE("size " + std::to_string(size));
        Canvas icon = builtIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        int shown = 0;
        for (uint32_t p : icon.px) shown += (p >> 24) != 0;
        EXPECT_GT(shown, size * size * 6 / 10);
        // A round badge: the corners stay clear.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(icon.get(x, y) >> 24, 0u) << x << "," << y;
        // The gold ring shows at the left and right edges, the head's tan in the middle.
        EXPECT_EQ(icon.get(0, size / 2), art::pal::Gold);
        EXPECT_EQ(icon.get(size - 1, size / 2), art::pal::Gold);
        EXPECT_GT(countOf(icon, tan), size * size / 10);
    }
}

TEST(AppIcons, LargeSizesAreWholeFactorEnlargementsOfTheSmallPictures) {
    struct Enlargement {
        int size, from, factor;
    };
    for (Enlargement e : {Enlargement{48, 24, 2}, {64, 32, 2}, {128, 32, 4}, {256, 32, 8}}) {
        Canvas big = builtIcon(e.size), small = builtIcon(e.from);
        EXPECT_TRUE(big.px == art::enlarged(small, e.factor).px) << e.size << " from " << e.from;
    }
    // The 16 and 24 px pictures are drawn at their size, not cut down from a larger one.
    const Canvas icon32 = builtIcon(32);
    for (int size : {16, 24}) {
        Canvas icon = builtIcon(size);
        int sameAsSampled = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) sameAsSampled += icon.get(x, y) == icon32.get(x * 32 / size, y * 32 / size);
        EXPECT_LT(sameAsSampled, size * size * 3 / 4) << size;
    }
}

TEST(AppIcons, The32PixelIconIsTheWindowIcon) {
    EXPECT_TRUE(builtIcon(32).px == art::loadPng(PIMBLE_WINDOW_ICON_PNG).px);
}

TEST(AppIcons, TheMakerWritesTheSameBytesEveryTime) {
    ScratchDir scratch("pimble-icons");
    ASSERT_FALSE(scratch.path().empty());
    const std::string cmd = "'" PIMBLE_MAKE_ICONS "' '" + scratch.path() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (int size : art::appIconSizes()) {
        const std::string built = readBytes(iconPath(PIMBLE_ICON_DIR, size));
        ASSERT_FALSE(built.empty()) << size;
        EXPECT_TRUE(built == readBytes(iconPath(scratch.path(), size))) << size;
    }
}

TEST(AppIcons, OnlyTheThemeSizesAreDrawn) {
    EXPECT_EQ(art::drawAppIcon(20).width, 0);
    EXPECT_EQ(art::drawAppIcon(512).width, 0);
}

}  // namespace
