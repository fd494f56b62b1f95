// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/atlas/color_readings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "tools/atlas/pixel_font.h"

namespace art::readings {

// Alpha is the top byte, so a pixel shows only when that byte is nonzero and the pixel is not the
// key color. The key is rejected even when it is opaque.
bool visible(uint32_t p) { return p != kAtlasColorKey && (p >> 24) != 0; }

namespace {

// Counts each visible pixel value over the half-open rect [left, right) × [top, bottom). A region
// with no visible pixel gives an empty map.
std::map<uint32_t, int> histogram(const Canvas& atlas, const AtlasRect& r) {
    std::map<uint32_t, int> count;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (visible(atlas.get(x, y))) count[atlas.get(x, y)]++;
    return count;
}

std::vector<std::pair<uint32_t, int>> byCount(const std::map<uint32_t, int>& count) {
    std::vector<std::pair<uint32_t, int>> v(count.begin(), count.end());
    // Ties go to the lower value, so the reading never depends on map order.
    std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return v;
}

}  // namespace

uint32_t mostCommon(const Canvas& atlas, const AtlasRect& r) {
    auto v = byCount(histogram(atlas, r));
    // A region with no visible pixel gives 0. A real pixel of value 0 has alpha 0 and is never
    // counted, so 0 always means none.
    return v.empty() ? 0 : v.front().first;
}

BodyPaint bodyPaint(const Canvas& atlas, int color) {
    std::map<uint32_t, int> inside;
    int total = 0;
    // Pools the inside pixels of all eight species in this color, so one tally decides the fill
    // and the marking for every creature.
    for (int s = 0; s < 8; ++s) {
        AtlasRect r = atlas::CreatureColorLayer(s, color);
        auto body = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < r.width() && y < r.height() && visible(atlas.get(r.left + x, r.top + y));
        };
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                // A pixel counts as inside only if the whole 5 × 5 square around it lies in the
                // layer and is visible. Pixels within two of the layer edge, or of a transparent
                // pixel, drop out. The `&& deep` in both loop conditions stops at the first miss.
                bool deep = true;
                for (int dy = -2; dy <= 2 && deep; ++dy)
                    for (int dx = -2; dx <= 2 && deep; ++dx) deep = body(x + dx, y + dy);
                if (!deep) continue;
                inside[atlas.get(r.left + x, r.top + y)]++;
                ++total;
            }
    }
    BodyPaint paint;
    auto v = byCount(inside);
    // With one tone inside, marking and markingShare stay 0. With none, fill stays 0 too.
    if (!v.empty()) paint.fill = v[0].first;
    if (v.size() > 1) {
        paint.marking = v[1].first;
        // The share is taken over every inside pixel, not just fill and marking. For example, 600
        // fill, 150 marking and 50 other pixels give 150 / 800 = 0.1875. With two tones present,
        // total is at least 2.
        paint.markingShare = double(v[1].second) / total;
    }
    return paint;
}

// Most common pixel, whereas mazeFloor averages the same tile.
uint32_t floorTone(const Canvas& atlas) { return mostCommon(atlas, atlas::FloorTile); }

uint32_t meanTone(const Canvas& atlas, const AtlasRect& r) {
    cv::Linear sum{0, 0, 0};
    long n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = atlas.get(x, y);
            if (!visible(p)) continue;
            const cv::Linear c = cv::linearOf(p);
            for (int i = 0; i < 3; ++i) sum[i] += c[i];
            ++n;
        }
    if (n == 0) return 0;
    return 0xFF000000u | cv::toSrgb(sum[0] / n) << 16 | cv::toSrgb(sum[1] / n) << 8 | cv::toSrgb(sum[2] / n);
}

uint32_t patternBorder(const Canvas& atlas, int pattern) {
    return meanTone(atlas, atlas::StagePattern(pattern, 20, 20));
}

// Styled walls and posts are read with style 1. The sheet prints this table in this order.
const MazePiece kMazePieces[9] = {
    {"HWallPlain", atlas::HWallPlain, MazeRole::Wall},      {"VWallPlain", atlas::VWallPlain, MazeRole::Wall},
    {"HWallStyled", atlas::HWallStyled(1), MazeRole::Wall}, {"VWallStyled", atlas::VWallStyled(1), MazeRole::Wall},
    {"HWallOpen", atlas::HWallOpen, MazeRole::OpenSlot},    {"VWallOpen", atlas::VWallOpen, MazeRole::OpenSlot},
    {"PostPlain", atlas::PostPlain, MazeRole::Post},        {"PostInner", atlas::PostInner, MazeRole::Post},
    {"PostStyled", atlas::PostStyled(1), MazeRole::Post},
};

uint32_t mazeFloor(const Canvas& atlas) { return meanTone(atlas, atlas::FloorTile); }

// Both tones pass through the vision simulation before the WCAG ratio is taken, so the ratio is
// the one that viewer sees.
double contrastSeen(uint32_t p, uint32_t q, cv::Vision v) {
    return cv::contrastRatio(cv::simulatePixel(p, v), cv::simulatePixel(q, v));
}

// Both layers are walked over the color layer's size at the same offsets. A pixel counts as
// visible if either layer shows there, and as shown only where the color shows and the pose leaves
// it uncovered.
ColorShare colorShare(const Canvas& atlas, int species, int color, int direction, int frame) {
    AtlasRect c = atlas::CreatureColorLayer(species, color), p = atlas::CreaturePoseLayer(species, direction, frame);
    ColorShare share;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            bool body = visible(atlas.get(c.left + x, c.top + y));
            bool figure = visible(atlas.get(p.left + x, p.top + y));
            share.visible += body || figure;
            share.shown += body && !figure;
        }
    return share;
}

ColorShare leastColorShare(const Canvas& atlas, int species, int color) {
    // Seeds with direction 0, frame 0. Only a strictly smaller share replaces the current one, so
    // on ties the earliest cell wins.
    ColorShare least = colorShare(atlas, species, color, 0, 0);
    for (int d = 0; d < 4; ++d)
        for (int f = 0; f < 3; ++f) {
            ColorShare s = colorShare(atlas, species, color, d, f);
            if (s.share() < least.share()) least = s;
        }
    return least;
}

// Compares whole ARGB values, alpha included, with no visibility test.
int countTone(const Canvas& atlas, const AtlasRect& r, uint32_t tone) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += atlas.get(x, y) == tone;
    return n;
}

std::vector<std::pair<uint32_t, int>> poseTones(const Canvas& atlas, int species) {
    std::map<uint32_t, int> count;
    for (int d = 0; d < 4; ++d)
        for (int f = 0; f < 3; ++f)
            for (auto [tone, n] : histogram(atlas, atlas::CreaturePoseLayer(species, d, f)))
                if ((tone >> 24) == 255) count[tone] += n;
    return byCount(count);
}

uint32_t chartTone(const Canvas& atlas, const AtlasRect& icon) {
    std::map<uint32_t, int> figure;
    // Species 0's pose tones stand for the player figure. Only membership is used; the counts are
    // ignored.
    for (auto [tone, n] : poseTones(atlas, 0)) figure[tone] = n;
    // Walks the icon's tones from most common down and returns the first one the figure never
    // uses. Gives 0 when every icon tone is a figure tone or the icon has no visible pixel.
    for (auto [tone, n] : byCount(histogram(atlas, icon)))
        if (!figure.count(tone)) return tone;
    return 0;
}

// The offsets are in the chart box's own coordinates. chartAsShown lays pieces there, and the
// sheet searches the arrows at these spots.
ChartPlace chartIconTopPlace(int color) { return {atlas::ChartIconTop(color), 78, 30}; }
ChartPlace chartIconLeftPlace(int color) { return {atlas::ChartIconLeft(color), 22, 126}; }
ChartPlace chartIconRightPlace(int color) { return {atlas::ChartIconRight(color), 134, 126}; }
const ChartPlace kChartArrowLeftPlace{atlas::ChartArrowLeft, 22, 46};
const ChartPlace kChartArrowRightPlace{atlas::ChartArrowRight, 110, 46};

Canvas chartAsShown(const Canvas& atlas, int color) {
    const AtlasRect& box = atlas::PanelBoxChart;
    Canvas out(box.width(), box.height());
    auto lay = [&](const AtlasRect& r, int x0, int y0) {
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const uint32_t p = atlas.get(r.left + x, r.top + y);
                // Only visible pixels are blended, so key-colored and transparent pixels never
                // reach out.
                if (visible(p)) out.blend(x0 + x, y0 + y, p);
            }
    };
    // The box goes first and each later piece blends over what is already laid, so the arrows,
    // laid last, lie above the icons.
    lay(box, 0, 0);
    for (const ChartPlace& p : {chartIconTopPlace(color), chartIconLeftPlace(color), chartIconRightPlace(color),
                                kChartArrowLeftPlace, kChartArrowRightPlace})
        lay(p.rect, p.x, p.y);
    return out;
}

namespace {

// The letters of a word at a scale and letter gap, as pixel offsets from its
// top-left corner; the word's width through `width`.
std::vector<std::pair<int, int>> letterPixels(const std::string& word, int scale, int gap, int* width) {
    std::vector<std::pair<int, int>> ink;
    // pen is the x of the next glyph's left edge. Each '#' cell becomes a scale × scale block of
    // ink.
    int pen = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        int gw = 0, gh = 0;
        const char* const* rows = glyphRows(Face::Regular, word[i], &gw, &gh);
        // A character with no glyph empties the whole result and leaves *width unset.
        // findLettering treats that as nothing to find.
        if (!rows) return {};
        for (int r = 0; r < gh; ++r)
            for (int c = 0; c < gw; ++c)
                if (rows[r][c] == '#')
                    for (int v = 0; v < scale; ++v)
                        for (int u = 0; u < scale; ++u) ink.push_back({pen + c * scale + u, r * scale + v});
        // The gap follows every letter but the last. Three glyphs 5, 5 and 4 wide at scale 2, gap
        // 2 give 28 + 4 = 32 px.
        pen += gw * scale + (i + 1 < word.size() ? gap : 0);
    }
    *width = pen;
    return ink;
}

}  // namespace

Lettering findLettering(const Canvas& picture, const AtlasRect& within, const std::string& word) {
    Lettering best;
    // Scales 1 to 3, each with gaps of one, two and three scale units: nine layouts.
    for (int scale = 1; scale <= 3; ++scale)
        for (int gap = scale; gap <= 3 * scale; gap += scale) {
            int width = 0;
            const auto ink = letterPixels(word, scale, gap, &width);
            // Leaves best at its default, with found false, for an empty word or an unknown
            // character.
            if (ink.empty()) return best;
            const int height = 7 * scale;
            std::vector<uint8_t> isInk(size_t(width) * height, 0);
            for (auto [x, y] : ink) isInk[size_t(y) * width + x] = 1;
            // Starts one pixel in and stops one short of the bottom and right edges, so the
            // one-pixel ring around the word box stays inside `within`.
            for (int y0 = within.top + 1; y0 + height < within.bottom; ++y0)
                for (int x0 = within.left + 1; x0 + width < within.right; ++x0) {
                    // The sentinels lie outside the 0 to 1 luminance range, so the first pixel of
                    // each side sets both its bounds.
                    double lo[2] = {2, 2}, hi[2] = {-1, -1};  // ground, letters
                    for (int y = -1; y <= height; ++y)
                        for (int x = -1; x <= width; ++x) {
                            const double l = cv::relativeLuminance(picture.get(x0 + x, y0 + y));
                            const bool inside = x >= 0 && y >= 0 && x < width && y < height;
                            // Side 0, the ground, is the ring plus the box pixels that are not
                            // ink.
                            const int side = inside && isInk[size_t(y) * width + x] ? 1 : 0;
                            lo[side] = std::min(lo[side], l);
                            hi[side] = std::max(hi[side], l);
                        }
                    // Light letters on a dark ground, or dark on light; a ratio over 1
                    // means no letter pixel is as dark (or light) as any ground pixel.
                    const double contrast = std::max((lo[1] + 0.05) / (hi[0] + 0.05), (lo[0] + 0.05) / (hi[1] + 0.05));
                    // Only a strictly higher contrast replaces best, so among equals the smallest
                    // scale wins, then the smallest gap, then the topmost, then the leftmost
                    // placement.
                    if (contrast > best.contrast) best = {contrast > 1.0, x0, y0, scale, contrast};
                }
        }
    return best;
}

std::string hex(uint32_t argb) {
    char buf[16];
    // Masks off alpha, so 0xFF12AB34 prints as #12AB34.
    std::snprintf(buf, sizeof buf, "#%06X", argb & 0xFFFFFFu);
    return buf;
}

}  // namespace art::readings
