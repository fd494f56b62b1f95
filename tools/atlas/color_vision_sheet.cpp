// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The creatures, paint cans, maze, color chart and stage borders as they look with
// normal color vision and with each kind of dichromacy, side by side, and the
// color figures of the atlas printed as a table.
//   color_vision_sheet PATH/bitmap.png SHEET.png
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "render/atlas_table.h"
#include "tools/atlas/art_canvas.h"
#include "tools/atlas/color_readings.h"
#include "tools/atlas/color_vision.h"
#include "tools/atlas/pixel_font.h"
#include "tools/atlas/png_io.h"

using art::Canvas;
using art::cv::Vision;
namespace rd = art::readings;

namespace {

// Each panel is 600 × 336 with 10 px around and between the four panels. The finished sheet is
// drawn at twice this size.
constexpr int kPanelW = 600, kPanelH = 336, kGap = 10, kScale = 2;
constexpr uint32_t kSheetGrey = 0xFF4A4A52u;

// Passes every pixel of the rect to Canvas::blend at (x, y), transparent ones included.
void draw(Canvas& out, const Canvas& atlas, const AtlasRect& r, int x, int y) {
    for (int v = 0; v < r.height(); ++v)
        for (int u = 0; u < r.width(); ++u) out.blend(x + u, y + v, atlas.get(r.left + u, r.top + v));
}

// A piece of maze as play draws it, 9 cells by 3 with the cell (i, row) at
// (x0 + 40i, y0 + 40row): floor, slots, then a post on every crossing; the outer
// ring and a few inner walls closed, the rest open.
void drawMaze(Canvas& p, const Canvas& atlas, int x0, int y0) {
    auto hWall = [](int i, int j) { return j == 0 || j == 3 || (j == 1 && (i == 5 || i == 6)); };
    auto vWall = [](int i, int row) { return i == 0 || i == 9 || (i == 3 && row < 2); };
    // Floor first, then horizontal and vertical pieces, then posts. Each layer blends over the
    // last, so the posts cover the wall ends at all 4 × 10 crossings.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 9; ++i) draw(p, atlas, atlas::FloorTile, x0 + 40 * i - 2, y0 + 40 * row - 2);
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i < 9; ++i)
            draw(p, atlas, hWall(i, j) ? atlas::HWallStyled(1) : atlas::HWallOpen, x0 + 40 * i - 2, y0 + 40 * j - 6);
    for (int i = 0; i <= 9; ++i)
        for (int row = 0; row < 3; ++row)
            draw(p, atlas, vWall(i, row) ? atlas::VWallStyled(1) : atlas::VWallOpen, x0 + 40 * i - 6,
                 y0 + 40 * row - 2);
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 9; ++i) draw(p, atlas, atlas::PostStyled(1), x0 + 40 * i - 7, y0 + 40 * j - 7);
}

// One panel in normal vision: every species in each color and the can of that
// color in a piece of maze, the ten stage borders, and the chart for each color.
Canvas normalPanel(const Canvas& atlas) {
    Canvas p(kPanelW, kPanelH);
    p.fill(0, 0, kPanelW, kPanelH, kSheetGrey);
    const int gridY = 18;
    drawMaze(p, atlas, 8, gridY + 4);
    for (int c = 1; c <= 3; ++c)
        for (int i = 0; i < 9; ++i) {
            // Row c - 1 holds color c. Each figure sits one pixel in from its maze cell.
            int x = 8 + 40 * i, y = gridY + 4 + 40 * (c - 1);
            if (i < 8) {
                // The color layer goes first and the pose over it, at direction 3, frame 0.
                draw(p, atlas, atlas::CreatureColorLayer(i, c), x + 1, y + 1);
                draw(p, atlas, atlas::CreaturePoseLayer(i, 3, 0), x + 1, y + 1);
            } else {
                // Column 8 holds the can of color c, which PickupIcon indexes from 0.
                draw(p, atlas, atlas::PickupIcon(c - 1), x + 1, y + 1);
            }
        }
    for (int k = 0; k < 10; ++k) {
        // Two rows of five, 44 px apart. Each pattern's 20 × 20 cut is tiled 2 × 2 into a 40 px
        // square, leaving a 4 px gap.
        int x = 380 + 44 * (k % 5), y = gridY + 4 + 44 * (k / 5);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) draw(p, atlas, atlas::StagePattern(k, 20, 20), x + 20 * i, y + 20 * j);
    }
    for (int c = 1; c <= 3; ++c) {
        // The three charts sit side by side below the maze, 198 px apart.
        int x = 4 + 198 * (c - 1), y = 144;
        p.blendOver(rd::chartAsShown(atlas, c), x, y);
    }
    return p;
}

Canvas seenWith(const Canvas& normal, Vision v) {
    Canvas out = normal;
    // Many pixels share a value, so each distinct value is simulated once and reused. The output
    // matches simulating every pixel.
    std::map<uint32_t, uint32_t> memo;
    for (uint32_t& px : out.px) {
        auto it = memo.find(px);
        if (it == memo.end()) it = memo.emplace(px, art::cv::simulatePixel(px, v)).first;
        px = it->second;
    }
    return out;
}

Canvas sheet(const Canvas& atlas) {
    const char* titles[4] = {"NORMAL VISION", "PROTANOPIA", "DEUTERANOPIA", "TRITANOPIA"};
    Canvas normal = normalPanel(atlas);
    // Two panels across and two down with three gaps each way: 1230 × 702 before scaling.
    const int w = 2 * kPanelW + 3 * kGap, h = 2 * kPanelH + 3 * kGap;
    Canvas small(w, h);
    small.fill(0, 0, w, h, 0xFF2E2E34u);
    art::TextStyle label;
    label.scaleX = label.scaleY = 1;
    label.top = 0xFFFEFEFAu, label.bottom = 0xFFD8D8E0u;
    for (int i = 0; i < 4; ++i) {
        // Titles follow the order of kVisions and are added after the simulation, so every label
        // keeps its own colors.
        Canvas panel = seenWith(normal, art::cv::kVisions[i]);
        panel.blendOver(art::renderText(titles[i], label), 4, 3);
        small.paste(panel, kGap + (kPanelW + kGap) * (i % 2), kGap + (kPanelH + kGap) * (i / 2));
    }
    Canvas big(w * kScale, h * kScale);
    // Nearest-neighbor enlargement: each small pixel becomes a kScale × kScale block, 2460 × 1404
    // in all.
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) big.set(x, y, small.get(x / kScale, y / kScale));
    return big;
}

// ---- the figures --------------------------------------------------------------
const char* kColorNames[4] = {"", "red", "green", "blue"};

void printFigures(const Canvas& atlas) {
    using art::cv::difference;
    rd::BodyPaint paint[4];
    // paint[0] keeps its defaults and is never read.
    for (int c = 1; c <= 3; ++c) paint[c] = rd::bodyPaint(atlas, c);
    const uint32_t floor = rd::floorTone(atlas);
    std::printf("fills (L* normal; marking contrast; marking share of the inside; can contrast on floor %s)\n",
                rd::hex(floor).c_str());
    for (int c = 1; c <= 3; ++c)
        std::printf("  %-5s fill %s L* %5.1f  marking %s %4.2f:1 %4.1f%%  can %4.2f:1 (fill %d px of the can)\n",
                    kColorNames[c], rd::hex(paint[c].fill).c_str(), art::cv::labOf(paint[c].fill).L,
                    rd::hex(paint[c].marking).c_str(), art::cv::contrastRatio(paint[c].fill, paint[c].marking),
                    100 * paint[c].markingShare, art::cv::contrastRatio(paint[c].fill, floor),
                    rd::countTone(atlas, atlas::PickupIcon(c - 1), paint[c].fill));
    std::printf("fill pairs: CIE76 normal / protan / deutan / tritan, lightness gap\n");
    for (int a = 1; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b) {
            std::printf("  %-5s-%-5s", kColorNames[a], kColorNames[b]);
            for (Vision v : art::cv::kVisions) std::printf(" %6.1f", difference(paint[a].fill, paint[b].fill, v));
            // The lightness gap is taken with normal vision only.
            std::printf("   dL %5.1f\n", std::abs(art::cv::labOf(paint[a].fill).L - art::cv::labOf(paint[b].fill).L));
        }
    std::printf("color shown, least share over directions and frames (shown / visible px)\n");
    for (int s = 0; s < 8; ++s) {
        std::printf("  species %d:", s);
        for (int c = 1; c <= 3; ++c) {
            rd::ColorShare sh = rd::leastColorShare(atlas, s, c);
            std::printf("  %-5s %5.1f%% (%d/%d)", kColorNames[c], 100 * sh.share(), sh.shown, sh.visible);
        }
        std::printf("\n");
    }
    std::printf("chart: icon tones top / lower left / lower right, least pair difference over the four visions\n");
    for (int c = 1; c <= 3; ++c) {
        uint32_t t[3] = {rd::chartTone(atlas, atlas::ChartIconTop(c)), rd::chartTone(atlas, atlas::ChartIconLeft(c)),
                         rd::chartTone(atlas, atlas::ChartIconRight(c))};
        // The minimum over 3 icon pairs × 4 visions, 12 differences in all.
        double least = 1e9;
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                for (Vision v : art::cv::kVisions) least = std::min(least, difference(t[i], t[j], v));
        std::printf("  %-5s player: %s %s %s  least %5.1f\n", kColorNames[c], rd::hex(t[0]).c_str(),
                    rd::hex(t[1]).c_str(), rd::hex(t[2]).c_str(), least);
    }
    std::printf("figure parts nearest a contest fill (tones of 8+ px; least CIE76 over the four visions)\n");
    for (int s = 0; s < 8; ++s) {
        double least = 1e9;
        uint32_t tone = 0;
        int fill = 0;
        Vision seen = Vision::Normal;
        for (auto [t, n] : rd::poseTones(atlas, s)) {
            // Tones under 8 px are skipped. If every tone is skipped, the row prints tone 0 and an
            // empty color name.
            if (n < 8) continue;
            for (int c = 1; c <= 3; ++c)
                for (Vision v : art::cv::kVisions)
                    if (double d = difference(t, paint[c].fill, v); d < least) least = d, tone = t, fill = c, seen = v;
        }
        std::printf("  species %d: %s vs %-5s %5.1f (%s)\n", s, rd::hex(tone).c_str(), kColorNames[fill], least,
                    art::cv::nameOf(seen));
    }
    // Averaged in linear light, unlike the most-common floor tone used for the cans above.
    const uint32_t mazeFloor = rd::mazeFloor(atlas);
    std::printf(
        "maze pieces against the floor %s (mean tones): contrast normal / protan / deutan / tritan, "
        "CIE76 the same\n",
        rd::hex(mazeFloor).c_str());
    for (const rd::MazePiece& piece : rd::kMazePieces) {
        const uint32_t tone = rd::meanTone(atlas, piece.rect);
        std::printf("  %-11s %s ", piece.name, rd::hex(tone).c_str());
        for (Vision v : art::cv::kVisions) std::printf(" %5.2f", rd::contrastSeen(tone, mazeFloor, v));
        std::printf("  ");
        for (Vision v : art::cv::kVisions) std::printf(" %5.1f", difference(tone, mazeFloor, v));
        std::printf("\n");
    }
    std::printf("chart words on their arrows: height in px and least contrast over the three player colors\n ");
    const std::pair<const rd::ChartPlace*, const char*> words[4] = {{&rd::kChartArrowLeftPlace, "YOU"},
                                                                    {&rd::kChartArrowLeftPlace, "BEAT"},
                                                                    {&rd::kChartArrowRightPlace, "BEATS"},
                                                                    {&rd::kChartArrowRightPlace, "YOU"}};
    for (auto [place, word] : words) {
        // The arrow's rect moved to where chartAsShown lays it, in the box's coordinates.
        const AtlasRect area{place->x, place->y, place->x + place->rect.width(), place->y + place->rect.height()};
        double least = 1e9;
        int height = 99;
        for (int c = 1; c <= 3; ++c) {
            rd::Lettering l = rd::findLettering(rd::chartAsShown(atlas, c), area, word);
            // A miss for any color counts as 0 contrast and 0 height, so the row shows 0. height
            // starts at 99, above any 7 × scale.
            least = std::min(least, l.found ? l.contrast : 0.0);
            height = std::min(height, l.found ? l.height() : 0);
        }
        std::printf(" %s %d px %.2f:1;", word, height, least);
    }
    std::printf("\n");
    std::printf("stage pattern borders (mean of the 20 x 20 cut) and the closest pairs\n  ");
    uint32_t border[10];
    for (int k = 0; k < 10; ++k) {
        border[k] = rd::patternBorder(atlas, k);
        std::printf("%d %s  ", k, rd::hex(border[k]).c_str());
    }
    std::printf("\n");
    for (Vision v : art::cv::kVisions) {
        double least = 1e9;
        int la = 0, lb = 0;
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b)
                if (double d = difference(border[a], border[b], v); d < least) least = d, la = a, lb = b;
        std::printf("  %s: closest %d-%d %5.1f;", art::cv::nameOf(v), la, lb, least);
        // Every pair under 20 is listed for normal vision only.
        if (v == Vision::Normal) {
            std::printf(" pairs under 20:");
            for (int a = 0; a < 10; ++a)
                for (int b = a + 1; b < 10; ++b)
                    if (double d = difference(border[a], border[b], v); d < 20) std::printf(" %d-%d %.1f", a, b, d);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with 2, and a failed load or save exits with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ATLAS_PNG SHEET_PNG\n", argv[0]);
        return 2;
    }
    Canvas a;
    if (!art::loadAtlasAsDrawn(argv[1], a)) return 1;
    // The figures print before the sheet is built, so they appear even when saving fails.
    printFigures(a);
    return art::savePng(sheet(a), argv[2]) ? 0 : 1;
}
