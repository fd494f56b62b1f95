// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The atlas as the game will load it: every region in place, showing pixels
// where it must, opaque where the board needs full cover, and readable.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "render/atlas_table.h"
#include "tests/support/scratch_dir.h"
#include "tools/atlas/art_canvas.h"
#include "tools/atlas/png_io.h"

namespace {

using art::Canvas;

// Reads the atlas file on the first call only and keeps it in a function-local static, so every
// test below reads pixels from that one shared canvas; IsTheFullSizeImage is the test that checks
// its size and names the file if it does not match.
const Canvas& atlasImage() {
    static const Canvas image = art::loadPng(PIMBLE_ATLAS_PNG);
    return image;
}

// A pixel equal to the colour key never counts, whatever its alpha; any other pixel counts as
// visible with any nonzero alpha, but as opaque only with alpha exactly 255.
bool visible(uint32_t p) { return p != kAtlasColorKey && (p >> 24) != 0; }
bool opaque(uint32_t p) { return p != kAtlasColorKey && (p >> 24) == 255; }

// Rectangles are half-open: left and top are included, right and bottom are not, as the strict <
// in both loops shows.
int countVisible(const AtlasRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += visible(atlasImage().get(x, y));
    return n;
}

// A weighted sum of red, green and blue with weights that add up to 1000, divided by 1000, so the
// result stays in 0..255; pure green (0x00FF00) gives 587 * 255 / 1000 = 149, and white gives 255.
int luminance(uint32_t p) { return (299 * ((p >> 16) & 255) + 587 * ((p >> 8) & 255) + 114 * (p & 255)) / 1000; }

// One atlas area to check, with the label used in failure messages.
struct Region {
    std::string name;
    AtlasRect rect;
    double minVisible;  // share of the rectangle that must show
};

// Lists every region the game reads: 40 stage-pattern cuts (10 patterns, 4 cut sizes each), the
// wall and post pieces, panel boxes, 16 creature layers for each of the 8 species, icons, labels,
// digits and menu texts.
std::vector<Region> allRegions() {
    std::vector<Region> v;
    for (int k = 0; k < 10; ++k)
        for (int i = 0; i < 4; ++i)
            v.push_back({"StagePattern " + std::to_string(k),
                         atlas::StagePattern(k, atlas::kPatternCutWidths[i], atlas::kPatternCutHeights[i]), 1.0});
    v.push_back({"FloorTile", atlas::FloorTile, 1.0});
    v.push_back({"HWallOpen", atlas::HWallOpen, 1.0});
    v.push_back({"HWallPlain", atlas::HWallPlain, 1.0});
    v.push_back({"HWallStyled", atlas::HWallStyled(1), 1.0});
    v.push_back({"VWallOpen", atlas::VWallOpen, 1.0});
    v.push_back({"VWallPlain", atlas::VWallPlain, 1.0});
    v.push_back({"VWallStyled", atlas::VWallStyled(1), 1.0});
    // A post shows over the crossing only, 4 x 4 of its 6 x 6.
    v.push_back({"PostPlain", atlas::PostPlain, 0.44});
    v.push_back({"PostInner", atlas::PostInner, 0.44});
    v.push_back({"PostStyled", atlas::PostStyled(1), 0.44});
    v.push_back({"PanelBoxTop", atlas::PanelBoxTop, 1.0});
    v.push_back({"PanelBoxQueue", atlas::PanelBoxQueue, 1.0});
    v.push_back({"PanelBoxLives", atlas::PanelBoxLives, 1.0});
    v.push_back({"PanelBoxChart", atlas::PanelBoxChart, 1.0});
    // Only colour layers 1, 2, 3 and 5 are listed for each species; each of them is checked below
    // for the same body shape as colour 1.
    for (int s = 0; s < 8; ++s) {
        for (int c : {1, 2, 3, 5})
            v.push_back({"CreatureColorLayer " + std::to_string(s) + "," + std::to_string(c),
                         atlas::CreatureColorLayer(s, c), 0.2});
        for (int d = 0; d < 4; ++d)
            for (int f = 0; f < 3; ++f)
                v.push_back(
                    {"CreaturePoseLayer " + std::to_string(s) + "," + std::to_string(d) + "," + std::to_string(f),
                     atlas::CreaturePoseLayer(s, d, f), 0.1});
    }
    for (int p = 0; p < 3; ++p) v.push_back({"PickupIcon " + std::to_string(p), atlas::PickupIcon(p), 0.3});
    for (int c = 1; c <= 3; ++c) {
        v.push_back({"ChartIconTop " + std::to_string(c), atlas::ChartIconTop(c), 0.3});
        v.push_back({"ChartIconLeft " + std::to_string(c), atlas::ChartIconLeft(c), 0.4});
        v.push_back({"ChartIconRight " + std::to_string(c), atlas::ChartIconRight(c), 0.4});
    }
    v.push_back({"ChartArrowLeft", atlas::ChartArrowLeft, 0.12});
    v.push_back({"ChartArrowRight", atlas::ChartArrowRight, 0.12});
    v.push_back({"StageLabel", atlas::StageLabel, 0.3});
    v.push_back({"TimeLabel", atlas::TimeLabel, 0.3});
    v.push_back({"ScoreLabel", atlas::ScoreLabel, 0.3});
    v.push_back({"HighScoreLabel", atlas::HighScoreLabel, 0.25});
    for (int n = 0; n < 10; ++n) {
        v.push_back({"SmallDigit " + std::to_string(n), atlas::SmallDigit(n), 0.25});
        v.push_back({"LargeDigit " + std::to_string(n), atlas::LargeDigit(n), 0.25});
    }
    // Starts at one life, because LifeIcons(0) is the empty rectangle checked at the end of the
    // region test.
    for (int n = 1; n <= atlas::kMaxLifeIcons; ++n)
        v.push_back({"LifeIcons " + std::to_string(n), atlas::LifeIcons(n), 0.4});
    v.push_back({"StageWord", atlas::StageWord, 0.25});
    v.push_back({"ClearMessage", atlas::ClearMessage, 0.25});
    v.push_back({"GameOverMessage", atlas::GameOverMessage, 0.2});
    v.push_back({"TitleLogo", atlas::TitleLogo, 0.3});
    v.push_back({"StartItem", atlas::StartItem, 0.25});
    v.push_back({"TitleQuitItem", atlas::TitleQuitItem, 0.4});
    v.push_back({"TitleFooter", atlas::TitleFooter, 0.9});
    v.push_back({"MenuCursor", atlas::MenuCursor, 0.3});
    v.push_back({"PauseHeading", atlas::PauseHeading, 0.5});
    v.push_back({"ResumeItem", atlas::ResumeItem, 0.4});
    v.push_back({"PauseQuitItem", atlas::PauseQuitItem, 0.4});
    return v;
}

TEST(AtlasImage, IsTheFullSizeImage) {
    ASSERT_EQ(atlasImage().width, kAtlasSize) << "cannot read " << PIMBLE_ATLAS_PNG;
    ASSERT_EQ(atlasImage().height, kAtlasSize);
}

// Each region must fit inside the image, have a positive size, and show at least its minVisible
// share of pixels.
TEST(AtlasImage, EveryRegionLiesInsideTheImageAndShowsPixels) {
    for (const Region& r : allRegions()) {
        SCOPED_TRACE(r.name);
        EXPECT_GE(r.rect.left, 0);
        EXPECT_GE(r.rect.top, 0);
        EXPECT_LE(r.rect.right, kAtlasSize);
        EXPECT_LE(r.rect.bottom, kAtlasSize);
        EXPECT_GT(r.rect.width(), 0);
        EXPECT_GT(r.rect.height(), 0);
        int area = r.rect.width() * r.rect.height();
        // The minimum is truncated to an int: a 6 x 6 post gives 0.44 * 36 = 15.84, so 15, and its
        // 4 x 4 visible middle (16 pixels) passes.
        EXPECT_GE(countVisible(r.rect), int(r.minVisible * area));
    }
    // Zero lives gives a zero-width rectangle, so it is kept out of allRegions.
    EXPECT_EQ(atlas::LifeIcons(0).width(), 0);
}

// The board is drawn over a blue clear: anything see-through there would show it.
TEST(AtlasImage, BoardPiecesAreOpaqueWhereTheyMustCover) {
    // Pieces that must contain no see-through pixel anywhere in their rectangle.
    std::vector<std::pair<std::string, AtlasRect>> cover = {
        {"FloorTile", atlas::FloorTile},         {"HWallOpen", atlas::HWallOpen},
        {"HWallPlain", atlas::HWallPlain},       {"HWallStyled", atlas::HWallStyled(1)},
        {"VWallOpen", atlas::VWallOpen},         {"VWallPlain", atlas::VWallPlain},
        {"VWallStyled", atlas::VWallStyled(1)},  {"PanelBoxTop", atlas::PanelBoxTop},
        {"PanelBoxQueue", atlas::PanelBoxQueue}, {"PanelBoxLives", atlas::PanelBoxLives},
        {"PanelBoxChart", atlas::PanelBoxChart},
    };
    // Only the 20 x 20 cut of each pattern is checked here.
    for (int k = 0; k < 10; ++k) cover.push_back({"StagePattern " + std::to_string(k), atlas::StagePattern(k, 20, 20)});
    // A post's middle 4 x 4 is the only thing over the crossing of two wall slots.
    for (AtlasRect post : {atlas::PostPlain, atlas::PostInner, atlas::PostStyled(1)})
        cover.push_back({"post middle", {post.left + 1, post.top + 1, post.right - 1, post.bottom - 1}});
    for (auto& [name, r] : cover) {
        SCOPED_TRACE(name);
        int holes = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) holes += !opaque(atlasImage().get(x, y));
        EXPECT_EQ(holes, 0);
    }
}

// Exact opaque white is the file's transparent key; the art marks clear
// pixels with alpha 0 and never uses the key, so nothing meant to show vanishes.
TEST(AtlasImage, HoldsNoKeyWhite) {
    int keyed = 0;
    // Counted over the whole image, not only inside listed regions.
    for (uint32_t p : atlasImage().px) keyed += p == kAtlasColorKey;
    EXPECT_EQ(keyed, 0);
}

// Compose each pattern the way the background lays it and compare the jumps
// across cut edges with the jumps inside a cut.
TEST(AtlasImage, StagePatternsHideTheirCuts) {
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        for (int i = 0; i < 4; ++i) {
            AtlasRect cut = atlas::StagePattern(k, atlas::kPatternCutWidths[i], atlas::kPatternCutHeights[i]);
            const int reps = 4;
            long seam = 0, inner = 0, seamN = 0, innerN = 0;
            // Wraps coordinates modulo the cut size, so the reps x reps tiling is sampled without
            // being built.
            auto at = [&](int x, int y) {
                return atlasImage().get(cut.left + x % cut.width(), cut.top + y % cut.height());
            };
            for (int y = 0; y < cut.height() * reps; ++y)
                for (int x = 0; x + 1 < cut.width() * reps; ++x) {
                    int d = std::abs(luminance(at(x, y)) - luminance(at(x + 1, y)));
                    bool across = (x + 1) % cut.width() == 0;
                    (across ? seam : inner) += d;
                    (across ? seamN : innerN) += 1;
                }
            // The same count for vertical pairs, with seams at multiples of the cut height.
            for (int y = 0; y + 1 < cut.height() * reps; ++y)
                for (int x = 0; x < cut.width() * reps; ++x) {
                    int d = std::abs(luminance(at(x, y)) - luminance(at(x, y + 1)));
                    bool across = (y + 1) % cut.height() == 0;
                    (across ? seam : inner) += d;
                    (across ? seamN : innerN) += 1;
                }
            double seamMean = double(seam) / seamN, innerMean = double(inner) / innerN;
            // The mean jump across seams may be up to 60% above the mean jump inside a tile, plus
            // one grey level, so a nearly flat pattern whose inner mean is close to 0 is not
            // failed over a jump of one level.
            EXPECT_LE(seamMean, innerMean * 1.6 + 1.0) << "cut " << cut.width() << "x" << cut.height();
        }
    }
}

TEST(AtlasImage, StagePatternsEachLookTheirOwn) {
    std::set<uint32_t> means;
    for (int k = 0; k < 10; ++k) {
        // A 16 x 16 cut has 256 pixels, so each sum / 256 is a mean channel value; the further / 8
        // puts it into one of 32 steps (a mean of 200 becomes 25).
        AtlasRect r = atlas::StagePattern(k, 16, 16);
        long sum[3] = {0, 0, 0};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint32_t p = atlasImage().get(x, y);
                sum[0] += (p >> 16) & 255, sum[1] += (p >> 8) & 255, sum[2] += p & 255;
            }
        // Patterns whose three stepped means all match fall on the same key and collapse in the
        // set, leaving fewer than 10.
        means.insert(uint32_t(sum[0] / 256 / 8) << 16 | uint32_t(sum[1] / 256 / 8) << 8 | uint32_t(sum[2] / 256 / 8));
    }
    EXPECT_EQ(means.size(), 10u);
}

// Averages every pixel of the rectangle, including clear ones, since visibility is not checked.
double meanLuminance(const AtlasRect& r) {
    long sum = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) sum += luminance(atlasImage().get(x, y));
    return double(sum) / (r.width() * r.height());
}

// An open slot and a closed wall of the same direction must differ by at least 50 levels of mean
// luminance.
TEST(AtlasImage, ClosedWallsStandOutFromOpenSlots) {
    for (auto [open, closed] : {std::pair{atlas::HWallOpen, atlas::HWallPlain},
                                {atlas::HWallOpen, atlas::HWallStyled(1)},
                                {atlas::VWallOpen, atlas::VWallPlain},
                                {atlas::VWallOpen, atlas::VWallStyled(1)}})
        EXPECT_GE(std::abs(meanLuminance(open) - meanLuminance(closed)), 50.0);
}

// Pose and color of one creature fit together: the color layer is the body,
// the pose leaves most of it clear and rings it with an outline.
TEST(CreatureCells, PoseAndColorLayersAreComplementary) {
    // Creature cells are read as 30 x 30 pixels from each rectangle's top-left corner.
    const Canvas& a = atlasImage();
    for (int s = 0; s < 8; ++s) {
        AtlasRect c1 = atlas::CreatureColorLayer(s, 1);
        for (int c : {1, 2, 3, 5}) {
            AtlasRect cr = atlas::CreatureColorLayer(s, c);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) {
                    uint32_t p = a.get(cr.left + x, cr.top + y);
                    // A colour layer pixel is either fully clear or opaque, never partly
                    // transparent.
                    ASSERT_TRUE(p >> 24 == 0 || opaque(p)) << "species " << s << " color " << c;
                    // Every colour's visible pixels must match colour 1's pixel for pixel.
                    ASSERT_EQ(visible(p), visible(a.get(c1.left + x, c1.top + y)))
                        << "every color has the same body, species " << s;
                }
        }
        for (int d = 0; d < 4; ++d)
            for (int f = 0; f < 3; ++f) {
                SCOPED_TRACE("species " + std::to_string(s) + " direction " + std::to_string(d) + " frame " +
                             std::to_string(f));
                AtlasRect pr = atlas::CreaturePoseLayer(s, d, f);
                // Returns false outside the cell, so cell edges count as outside the body.
                auto body = [&](int x, int y) {
                    return x >= 0 && y >= 0 && x < 30 && y < 30 && visible(a.get(c1.left + x, c1.top + y));
                };
                auto pose = [&](int x, int y) { return visible(a.get(pr.left + x, pr.top + y)); };
                int bodyN = 0, covered = 0, open = 0;
                for (int y = 0; y < 30; ++y)
                    for (int x = 0; x < 30; ++x) {
                        if (!body(x, y)) continue;
                        ++bodyN;
                        covered += pose(x, y);
                        // Checks the four side neighbours of each body pixel, not the diagonals.
                        const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                        for (auto& n : nb) {
                            int nx = x + n[0], ny = y + n[1];
                            if (body(nx, ny)) continue;
                            bool inCell = nx >= 0 && ny >= 0 && nx < 30 && ny < 30;
                            // Each neighbour outside the body must be drawn by the pose inside the
                            // cell; a neighbour off the cell is always counted as open, so a body
                            // touching the cell's edge fails.
                            open += !(inCell && pose(nx, ny));
                        }
                    }
                // A body of fewer than 120 of the 900 pixels fails, and the pose may cover at most
                // half of it.
                EXPECT_GE(bodyN, 120);
                EXPECT_LE(covered, bodyN / 2) << "the pose hides too much of the body";
                EXPECT_EQ(open, 0) << "body edge pixels without outline";
            }
    }
}

// Silhouette of a figure: pose and color together, standing, facing down.
std::vector<bool> silhouette(int s) {
    // 30 x 30 = 900 entries, row by row; a pixel is set when either layer shows there.
    std::vector<bool> m(900);
    AtlasRect c = atlas::CreatureColorLayer(s, 1), p = atlas::CreaturePoseLayer(s, 3, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            m[y * 30 + x] =
                visible(atlasImage().get(c.left + x, c.top + y)) || visible(atlasImage().get(p.left + x, p.top + y));
    return m;
}

TEST(CreatureCells, SpeciesDifferInShape) {
    for (int s = 0; s < 8; ++s)
        for (int t = s + 1; t < 8; ++t) {
            auto a = silhouette(s), b = silhouette(t);
            int diff = 0;
            for (int i = 0; i < 900; ++i) diff += a[i] != b[i];
            // Each pair of species must differ in at least 60 of the 900 silhouette pixels.
            EXPECT_GE(diff, 60) << "species " << s << " and " << t;
        }
}

TEST(CreatureCells, FramesAndDirectionsDiffer) {
    for (int s = 0; s < 8; ++s) {
        // Raw pixel vectors go into a set, so two identical poses collapse; all 4 directions x 3
        // frames must give 12 entries.
        std::set<std::vector<uint32_t>> cells;
        for (int d = 0; d < 4; ++d)
            for (int f = 0; f < 3; ++f) {
                AtlasRect r = atlas::CreaturePoseLayer(s, d, f);
                std::vector<uint32_t> px;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) px.push_back(atlasImage().get(x, y));
                cells.insert(px);
            }
        EXPECT_EQ(cells.size(), 12u) << "species " << s;
    }
}

// The three colors carry different markings, so they differ in lightness
// pattern too, not in hue alone: compare each as grey levels around its median.
std::vector<int> greyPattern(const AtlasRect& r) {
    // Clear pixels are marked -1 first, so they are kept out of the median.
    std::vector<int> lum;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            uint32_t p = atlasImage().get(x, y);
            lum.push_back(visible(p) ? luminance(p) : -1);
        }
    std::vector<int> sorted;
    for (int l : lum)
        if (l >= 0) sorted.push_back(l);
    std::sort(sorted.begin(), sorted.end());
    // With an even count this takes the upper of the two middle values; a region with nothing
    // visible uses 0.
    int median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    // Classes: 0 clear, 1 darker than median - 12, 2 lighter than median + 12, 3 in between; with
    // a median of 100, 80 gives 1, 120 gives 2 and 105 gives 3.
    for (int& l : lum) l = l < 0 ? 0 : (l > median + 12 ? 2 : l < median - 12 ? 1 : 3);
    return lum;
}

void expectMarkingsDiffer(const AtlasRect& a, const AtlasRect& b, const std::string& what) {
    auto pa = greyPattern(a), pb = greyPattern(b);
    int diff = 0, shown = 0;
    for (size_t i = 0; i < pa.size(); ++i) {
        // Only positions shown in both patterns with different classes count as a difference,
        // while shown counts the first pattern's shown pixels; at least an eighth of those must
        // differ.
        diff += pa[i] != pb[i] && pa[i] && pb[i];
        shown += pa[i] != 0;
    }
    EXPECT_GE(diff, shown / 8) << what;
}

TEST(ColorMarkings, EachColorHasItsOwnMarking) {
    for (int a = 1; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b) {
            std::string pair = std::to_string(a) + " vs " + std::to_string(b);
            for (int s = 0; s < 8; ++s)
                expectMarkingsDiffer(atlas::CreatureColorLayer(s, a), atlas::CreatureColorLayer(s, b),
                                     "species " + std::to_string(s) + " colors " + pair);
            // Pickup icons are numbered from 0, hence a - 1 against colours 1..3.
            expectMarkingsDiffer(atlas::PickupIcon(a - 1), atlas::PickupIcon(b - 1), "pickups " + pair);
            expectMarkingsDiffer(atlas::ChartIconTop(a), atlas::ChartIconTop(b), "chart tops " + pair);
        }
}

// Which creature color fills a region most: counted by the base tone of each color.
int dominantColor(const AtlasRect& r) {
    // Tallies every pixel of the region, clear ones included.
    std::map<uint32_t, int> count;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) count[atlasImage().get(x, y)]++;
    int best = 0, bestN = 0;
    for (int c = 1; c <= 3; ++c) {
        // The body's base tone is the most common pixel of the color layer.
        AtlasRect body = atlas::CreatureColorLayer(0, c);
        std::map<uint32_t, int> own;
        for (int y = body.top; y < body.bottom; ++y)
            for (int x = body.left; x < body.right; ++x)
                if (visible(atlasImage().get(x, y))) own[atlasImage().get(x, y)]++;
        uint32_t base = 0;
        int most = 0;
        // The map runs in ascending pixel value and > is strict, so on a tie the lowest value is
        // kept.
        for (auto [p, n] : own)
            if (n > most) most = n, base = p;
        // A colour whose base tone does not appear in the region counts 0 and cannot win; if none
        // appears, the result is 0.
        if (count[base] > bestN) bestN = count[base], best = c;
    }
    return best;
}

// Color 1 beats 2, 2 beats 3, 3 beats 1. The chart of color c shows c on top,
// the color it beats at the lower left and the color that beats it at the lower right.
TEST(ColorChart, ReadsAsTheRuleForThePlayersColor) {
    // Entry 0 is unused; beats[c] is the colour that c beats (1 beats 2, 2 beats 3, 3 beats 1).
    const int beats[4] = {0, 2, 3, 1};
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(dominantColor(atlas::ChartIconTop(c)), c);
        EXPECT_EQ(dominantColor(atlas::ChartIconLeft(c)), beats[c]);
        // The reverse of beats: 1 is beaten by 3, 2 by 1, 3 by 2.
        int beater = c == 1 ? 3 : c - 1;
        EXPECT_EQ(dominantColor(atlas::ChartIconRight(c)), beater);
        EXPECT_EQ(dominantColor(atlas::PickupIcon(c - 1)), c);
    }
}

// Left and right icons of one block overlap by two columns; both keep them
// clear so neither shows a sliver of its neighbour.
TEST(ColorChart, SharedColumnsReadWellForBothIcons) {
    for (int c = 1; c <= 3; ++c) {
        AtlasRect l = atlas::ChartIconLeft(c), r = atlas::ChartIconRight(c);
        // The left icon's last two columns are the right icon's first two.
        ASSERT_EQ(l.right - r.left, 2);
        // The strip spans the left icon's rows, and neither icon may show anything in it.
        AtlasRect shared{r.left, l.top, l.right, l.bottom};
        EXPECT_EQ(countVisible(shared), 0);
        // Each icon's own ink stays off its outermost column, away from the box.
        EXPECT_EQ(countVisible({l.left, l.top, l.left + 1, l.bottom}), 0);
    }
}

TEST(Texts, HighScoreLabelShowsHiBeforeScore) {
    const AtlasRect& h = atlas::HighScoreLabel;
    // HI sits in the 40 columns before ScoreLabel, which must show more than 40 pixels.
    EXPECT_EQ(h.right, atlas::ScoreLabel.right);
    EXPECT_EQ(atlas::ScoreLabel.left - h.left, 40);
    EXPECT_GT(countVisible({h.left, h.top, atlas::ScoreLabel.left, h.bottom}), 40);
}

TEST(Texts, DigitsAreAllDifferent) {
    // Compares visibility masks only, so two digits differing just in colour would count as one
    // shape.
    for (auto digit : {atlas::SmallDigit, atlas::LargeDigit}) {
        std::set<std::vector<uint32_t>> shapes;
        for (int n = 0; n < 10; ++n) {
            AtlasRect r = digit(n);
            std::vector<uint32_t> px;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) px.push_back(visible(atlasImage().get(x, y)));
            shapes.insert(px);
        }
        EXPECT_EQ(shapes.size(), 10u);
    }
}

TEST(Texts, LifeIconsRepeatEvery24Pixels) {
    AtlasRect row = atlas::LifeIcons(atlas::kMaxLifeIcons);
    // Each of the first 24 columns is compared with the same column in every later copy, 24 * i
    // pixels to the right.
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = row.left; x < row.left + 24; ++x)
            for (int i = 1; i < atlas::kMaxLifeIcons; ++i)
                ASSERT_EQ(atlasImage().get(x, y), atlasImage().get(x + 24 * i, y));
}

TEST(WindowIcon, IsA32PixelPictureWithClearCorners) {
    // The file must be 32 x 32, with more than 600 of its 1024 pixels visible and two opposite
    // corners clear.
    Canvas icon = art::loadPng(PIMBLE_ICON_PNG);
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    int shown = 0;
    for (uint32_t p : icon.px) shown += visible(p);
    EXPECT_GT(shown, 600);
    EXPECT_EQ(icon.get(0, 0) >> 24, 0u);
    EXPECT_EQ(icon.get(31, 31) >> 24, 0u);
}

// Reads a whole file as bytes; a file that cannot be opened gives an empty string, which the
// callers assert against.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AtlasMaker, WritesTheSameBytesEveryTime) {
    ScratchDir scratch("pimble-atlas");
    ASSERT_FALSE(scratch.path().empty());
    const std::string dir = scratch.path();
    // Single quotes keep the tool path and scratch directory together as single arguments for the
    // shell.
    std::string cmd = "'" PIMBLE_MAKE_ATLAS "' '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The checked-in atlas and the freshly made one must match byte for byte, and so must the
    // window icon.
    std::string built = readBytes(PIMBLE_ATLAS_PNG), again = readBytes(dir + "/bitmap.png");
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(built == again);
    EXPECT_TRUE(readBytes(PIMBLE_ICON_PNG) == readBytes(dir + "/icon.png"));
}

}  // namespace
