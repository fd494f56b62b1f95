// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The contest colors must stay apart for every player: with normal vision and
// with protanopia, deuteranopia and tritanopia (simulated), in lightness alone,
// on the floor, in the chart, and with markings that rescue them where hue fails.
// Every figure is read from the built atlas.
#include "tools/atlas/color_vision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "render/atlas_table.h"
#include "tools/atlas/color_readings.h"
#include "tools/atlas/png_io.h"

namespace {

using art::Canvas;
using art::cv::Vision;
namespace rd = art::readings;
namespace cv = art::cv;

const Canvas& atlasImage() {
    static const Canvas image = [] {
        Canvas a = art::loadPng(PIMBLE_ATLAS_PNG);
        for (uint32_t& p : a.px)
            if (p == kAtlasColorKey) p = 0;
        return a;
    }();
    return image;
}

const rd::BodyPaint& paint(int color) {
    static const rd::BodyPaint p[4] = {
        {}, rd::bodyPaint(atlasImage(), 1), rd::bodyPaint(atlasImage(), 2), rd::bodyPaint(atlasImage(), 3)};
    return p[color];
}

double lightness(uint32_t p) { return cv::labOf(p).L; }

// ---- the color math against published figures ------------------------------

TEST(ColorMath, LabMatchesReferenceValues) {
    struct Case {
        uint32_t rgb;
        double L, a, b;
    };
    // sRGB primaries and greys in CIELAB, D65.
    const Case cases[] = {{0xFFFFFFFFu, 100.0, 0.0, 0.0},       {0xFF000000u, 0.0, 0.0, 0.0},
                          {0xFFFF0000u, 53.24, 80.09, 67.20},   {0xFF00FF00u, 87.73, -86.18, 83.18},
                          {0xFF0000FFu, 32.30, 79.19, -107.86}, {0xFF808080u, 53.59, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(rd::hex(c.rgb));
        cv::Lab lab = cv::labOf(c.rgb);
        EXPECT_NEAR(lab.L, c.L, 0.3);
        EXPECT_NEAR(lab.a, c.a, 0.3);
        EXPECT_NEAR(lab.b, c.b, 0.3);
    }
}

TEST(ColorMath, ContrastRatioMatchesWcag) {
    EXPECT_NEAR(cv::contrastRatio(0xFF000000u, 0xFFFFFFFFu), 21.0, 1e-9);
    EXPECT_NEAR(cv::contrastRatio(0xFF767676u, 0xFFFFFFFFu), 4.54, 0.01);  // the lightest grey for AA text
    EXPECT_NEAR(cv::contrastRatio(0xFF777777u, 0xFFFFFFFFu), 4.48, 0.01);
    EXPECT_DOUBLE_EQ(cv::contrastRatio(0xFF3366CCu, 0xFF3366CCu), 1.0);
}

// Each simulation sees greys as greys (its rows sum to one) and loses just the
// distinction of its kind: red from green for protans and deutans, blue from
// green for tritans. The old fills were measured at 14.1 and 26.7 there.
TEST(ColorMath, SimulationsKeepGreysAndLoseTheirOwnAxis) {
    for (Vision v : cv::kVisions)
        for (uint32_t g : {0x20u, 0x80u, 0xC8u}) {
            uint32_t grey = 0xFF000000u | g << 16 | g << 8 | g;
            uint32_t seen = cv::simulatePixel(grey, v);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((seen >> shift) & 0xFF), int(g), 1) << cv::nameOf(v) << " " << rd::hex(grey);
        }
    const uint32_t oldRed = 0xFFE8413Au, oldGreen = 0xFF66C83Cu, oldBlue = 0xFF3F7CF0u;
    EXPECT_NEAR(cv::difference(oldRed, oldGreen, Vision::Deutan), 14.1, 0.2);
    EXPECT_NEAR(cv::difference(oldGreen, oldBlue, Vision::Tritan), 26.7, 0.2);
    EXPECT_GT(cv::difference(oldRed, oldGreen, Vision::Normal), 100.0);
    EXPECT_GT(cv::difference(oldGreen, oldBlue, Vision::Deutan), 100.0);
    EXPECT_LT(cv::difference(0xFFFF0000u, 0xFF00FF00u, Vision::Protan),
              cv::difference(0xFFFF0000u, 0xFF00FF00u, Vision::Normal) / 2);
}

// ---- the atlas --------------------------------------------------------------

TEST(ContestColors, EveryBodyIsItsFillAndItsMarking) {
    ASSERT_EQ(atlasImage().width, kAtlasSize) << "cannot read " << PIMBLE_ATLAS_PNG;
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE("color " + std::to_string(c));
        EXPECT_GE(paint(c).markingShare, 0.10) << "the marking is too sparse to read";
        // The same two tones inside every species, so one reading stands for all.
        for (int s = 0; s < 8; ++s) {
            AtlasRect r = atlas::CreatureColorLayer(s, c);
            int fill = rd::countTone(atlasImage(), r, paint(c).fill);
            int mark = rd::countTone(atlasImage(), r, paint(c).marking);
            EXPECT_GT(fill, 40) << "species " << s;
            EXPECT_GT(mark, 8) << "species " << s;
        }
    }
}

TEST(ContestColors, EveryPairStaysApartInEveryVision) {
    for (int a = 1; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b)
            for (Vision v : cv::kVisions)
                EXPECT_GE(cv::difference(paint(a).fill, paint(b).fill, v), 40.0)
                    << rd::hex(paint(a).fill) << " and " << rd::hex(paint(b).fill) << " seen " << cv::nameOf(v);
}

// Apart in lightness alone, so even a grey rendering separates them.
TEST(ContestColors, EveryPairDiffersInLightness) {
    for (int a = 1; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b)
            EXPECT_GE(std::abs(lightness(paint(a).fill) - lightness(paint(b).fill)), 15.0)
                << rd::hex(paint(a).fill) << " and " << rd::hex(paint(b).fill);
}

TEST(ContestColors, MarkingsStandOutFromTheirFill) {
    for (int c = 1; c <= 3; ++c)
        EXPECT_GE(cv::contrastRatio(paint(c).fill, paint(c).marking), 3.0)
            << rd::hex(paint(c).marking) << " on " << rd::hex(paint(c).fill);
}

// Color shown = color-layer pixels the figure leaves uncovered, out of all the
// figure's visible pixels, in every direction and frame.
TEST(ContestColors, EverySpeciesShowsItsColorOnAQuarterOfItsBody) {
    for (int s = 0; s < 8; ++s)
        for (int c = 1; c <= 3; ++c)
            for (int d = 0; d < 4; ++d)
                for (int f = 0; f < 3; ++f) {
                    rd::ColorShare share = rd::colorShare(atlasImage(), s, c, d, f);
                    EXPECT_GE(share.share(), 0.25) << "species " << s << " color " << c << " direction " << d
                                                   << " frame " << f << ": " << share.shown << " of " << share.visible;
                }
}

TEST(PaintCans, ShowTheirFillAndMarkingAndStandOutOnTheFloor) {
    const uint32_t floor = rd::floorTone(atlasImage());
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE("can " + std::to_string(c - 1));
        AtlasRect can = atlas::PickupIcon(c - 1);
        int shown = 0;
        for (int y = can.top; y < can.bottom; ++y)
            for (int x = can.left; x < can.right; ++x) shown += rd::visible(atlasImage().get(x, y));
        EXPECT_GE(rd::countTone(atlasImage(), can, paint(c).fill), shown * 15 / 100);
        EXPECT_GE(rd::countTone(atlasImage(), can, paint(c).marking), 8);
        EXPECT_GE(cv::contrastRatio(paint(c).fill, floor), 3.0) << rd::hex(paint(c).fill) << " on " << rd::hex(floor);
    }
}

// The chart of color c: c on top, the color it beats at the lower left, the
// color that beats it at the lower right; all three apart as the fills are.
TEST(ColorChart, ReadsApartInEveryVision) {
    const int beaten[4] = {0, 2, 3, 1}, beater[4] = {0, 3, 1, 2};
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE("player color " + std::to_string(c));
        uint32_t tone[3] = {rd::chartTone(atlasImage(), atlas::ChartIconTop(c)),
                            rd::chartTone(atlasImage(), atlas::ChartIconLeft(c)),
                            rd::chartTone(atlasImage(), atlas::ChartIconRight(c))};
        EXPECT_EQ(tone[0], paint(c).fill);
        EXPECT_EQ(tone[1], paint(beaten[c]).fill);
        EXPECT_EQ(tone[2], paint(beater[c]).fill);
        for (AtlasRect icon : {atlas::ChartIconLeft(c), atlas::ChartIconRight(c)})
            EXPECT_GE(rd::countTone(atlasImage(), icon, paint(c).marking) +
                          rd::countTone(atlasImage(), icon, paint(beaten[c]).marking) +
                          rd::countTone(atlasImage(), icon, paint(beater[c]).marking),
                      20)
                << "the blobs carry their marking";
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) {
                EXPECT_GE(std::abs(lightness(tone[i]) - lightness(tone[j])), 15.0);
                for (Vision v : cv::kVisions) EXPECT_GE(cv::difference(tone[i], tone[j], v), 40.0) << cv::nameOf(v);
            }
    }
}

// The bat's wings are the largest part of any figure outside its body. They
// are grey in every vision (a hue of their own would pass for a contest color
// with some color blindness, as purple passes for blue with deuteranopia) and
// no grey that a fill turns into. Outline and eyes are the player's own tones
// and are left out.
TEST(FigureParts, BatWingsReadAsNoContestColor) {
    const int bat = 6;
    std::set<uint32_t> shared;
    for (auto [tone, n] : rd::poseTones(atlasImage(), 0)) shared.insert(tone);
    int checked = 0;
    for (auto [tone, n] : rd::poseTones(atlasImage(), bat)) {
        if (n < 8 || shared.count(tone)) continue;
        ++checked;
        for (Vision v : cv::kVisions) {
            EXPECT_LE(cv::chroma(cv::labOf(tone, v)), 10.0)
                << "bat tone " << rd::hex(tone) << " (" << n << " px) has a hue seen " << cv::nameOf(v);
            for (int c = 1; c <= 3; ++c)
                EXPECT_GE(cv::difference(tone, paint(c).fill, v), 20.0)
                    << "bat tone " << rd::hex(tone) << " (" << n << " px) looks like " << rd::hex(paint(c).fill)
                    << " seen " << cv::nameOf(v);
        }
    }
    EXPECT_GE(checked, 2) << "the wing tones were not found";
}

// ---- the maze ------------------------------------------------------------------
// Each piece is read as its mean tone against the floor tile's: how it reads at
// a glance. Walls stand out in every vision; the open grid recedes so the walls
// alone say which cells connect.

uint32_t mazeTone(const rd::MazePiece& piece) { return rd::meanTone(atlasImage(), piece.rect); }

uint32_t mazeTone(const std::string& name) {
    for (const rd::MazePiece& piece : rd::kMazePieces)
        if (name == piece.name) return mazeTone(piece);
    ADD_FAILURE() << "no maze piece " << name;
    return 0;
}

TEST(Maze, WallsStandOutFromTheFloorInEveryVision) {
    const uint32_t floor = rd::mazeFloor(atlasImage());
    int walls = 0;
    for (const rd::MazePiece& piece : rd::kMazePieces) {
        if (piece.role != rd::MazeRole::Wall) continue;
        ++walls;
        const uint32_t wall = mazeTone(piece);
        for (Vision v : cv::kVisions) {
            SCOPED_TRACE(std::string(piece.name) + " " + rd::hex(wall) + " on " + rd::hex(floor) + " seen " +
                         cv::nameOf(v));
            EXPECT_GE(rd::contrastSeen(wall, floor, v), 4.5);
            EXPECT_GE(cv::difference(wall, floor, v), 40.0);
        }
    }
    EXPECT_EQ(walls, 4);
}

TEST(Maze, OpenSlotsRecedeIntoTheFloor) {
    const uint32_t floor = rd::mazeFloor(atlasImage());
    for (const rd::MazePiece& piece : rd::kMazePieces) {
        if (piece.role != rd::MazeRole::OpenSlot) continue;
        for (Vision v : cv::kVisions)
            EXPECT_LE(rd::contrastSeen(mazeTone(piece), floor, v), 1.5)
                << piece.name << " " << rd::hex(mazeTone(piece)) << " seen " << cv::nameOf(v);
    }
}

// A post sits at every crossing, walled or open. It covers the crossing alone,
// so the slots' ends show as drawn and an open crossing is a dot, never a bar;
// it is no stronger than the play wall, and close enough to the wall tones that
// a run of walls goes through it as one line.
TEST(Maze, PostsJoinWallsWithoutDrawingAny) {
    const uint32_t floor = rd::mazeFloor(atlasImage());
    const uint32_t playWall = mazeTone("HWallStyled"), titleWall = mazeTone("HWallPlain");
    for (const rd::MazePiece& piece : rd::kMazePieces) {
        if (piece.role != rd::MazeRole::Post) continue;
        const uint32_t post = mazeTone(piece);
        const uint32_t wall = std::string(piece.name) == "PostStyled" ? playWall : titleWall;
        for (Vision v : cv::kVisions) {
            SCOPED_TRACE(std::string(piece.name) + " " + rd::hex(post) + " seen " + cv::nameOf(v));
            EXPECT_LE(rd::contrastSeen(post, floor, v), rd::contrastSeen(playWall, floor, v));
            EXPECT_LE(rd::contrastSeen(post, wall, v), 1.6) << "breaks a run of walls " << rd::hex(wall);
        }
        // The 6 x 6 region overlaps the four slot ends and four floor corners by one pixel.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool crossing = x >= 1 && x <= 4 && y >= 1 && y <= 4;
                EXPECT_EQ(rd::visible(atlasImage().get(piece.rect.left + x, piece.rect.top + y)), crossing)
                    << piece.name << " pixel " << x << ", " << y;
            }
    }
}

// ---- the chart teaches the rule ---------------------------------------------------
// The top icon is the player's color; the left arrow leads from it to the color it
// beats, the right arrow from the color that beats it. Each arrow says so in words
// a first-time player reads, in letters 7 px tall or more at 4.5:1 against what
// lies behind them, for every player color.
TEST(ColorChart, ArrowsSayWhoBeatsWhom) {
    struct Line {
        const rd::ChartPlace& arrow;
        const char* words[2];  // top line first
    };
    const Line lines[2] = {{rd::kChartArrowLeftPlace, {"YOU", "BEAT"}}, {rd::kChartArrowRightPlace, {"BEATS", "YOU"}}};
    for (int c = 1; c <= 3; ++c) {
        const Canvas chart = rd::chartAsShown(atlasImage(), c);
        for (const Line& line : lines) {
            const AtlasRect area{line.arrow.x, line.arrow.y, line.arrow.x + line.arrow.rect.width(),
                                 line.arrow.y + line.arrow.rect.height()};
            rd::Lettering found[2];
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(std::string("player color ") + std::to_string(c) + ", \"" + line.words[i] + "\"");
                found[i] = rd::findLettering(chart, area, line.words[i]);
                ASSERT_TRUE(found[i].found);
                EXPECT_GE(found[i].height(), 7);
                EXPECT_GE(found[i].contrast, 4.5);
            }
            EXPECT_GT(found[1].y, found[0].y) << line.words[0] << " reads before " << line.words[1];
        }
    }
}

TEST(StagePatterns, BordersDifferFromEachOther) {
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) {
            uint32_t pa = rd::patternBorder(atlasImage(), a), pb = rd::patternBorder(atlasImage(), b);
            EXPECT_GE(cv::difference(pa, pb, Vision::Normal), 20.0)
                << "patterns " << a << " " << rd::hex(pa) << " and " << b << " " << rd::hex(pb);
        }
}

}  // namespace
