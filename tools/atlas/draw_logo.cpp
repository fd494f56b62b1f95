// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The title logo: "Pimbleroo" in round bubble letters built from a pixel
// skeleton, each letter its own bright color, with an ink outline and a drop.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tools/atlas/art_palette.h"
#include "tools/atlas/atlas_art.h"

namespace art {
namespace {

// One skeleton letter: seven rows of '#' (a stroke cell) and '.' (empty), all read with the width
// of the first row, and the ARGB color that fills its strokes.
struct LogoLetter {
    const char* rows[7];
    uint32_t color;
};

const LogoLetter kLetters[] = {
    {{"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}, 0xFFFF5A4Cu},
    {{"#", ".", "#", "#", "#", "#", "#"}, 0xFFFF9A2Au},
    {{".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}, 0xFFFFD83Au},
    {{"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}, 0xFF6CD444u},
    {{"#.", "#.", "#.", "#.", "#.", "#.", ".#"}, 0xFF34C8B8u},
    {{".....", ".....", ".###.", "#...#", "#####", "#....", ".####"}, 0xFF4C94FFu},
    {{".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}, 0xFFA070F4u},
    {{".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}, 0xFFF46CC4u},
    {{".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}, 0xFFFF5A4Cu},
};
constexpr int kLetterCount = int(sizeof(kLetters) / sizeof(kLetters[0]));

// A piece of skeleton in cell-centre coordinates, with A equal to B for a lone dot; letter indexes
// kLetters and decides the color of every sample nearest to this piece.
struct Segment {
    float ax, ay, bx, by;
    int letter;
};

constexpr float kCellSize = 7.0f;  // pixels per skeleton cell
// The full stroke, 7.8 pixels, is wider than the 7-pixel cell spacing, so the round ends of
// neighbouring cells overlap with no gap.
constexpr float kStroke = 3.9f;    // half the stroke width
constexpr float kOutline = 2.3f;
constexpr int kDrop = 4;  // depth of the drop below the letters
// 4 x 4 gives 16 samples per output pixel, and the distance field is kSub times the region's size
// on each axis.
constexpr int kSub = 4;   // samples per pixel side

}  // namespace

void drawLogo(Canvas& c) {
    const AtlasRect& r = atlas::TitleLogo;
    // Skeleton: every cell centre, joined to its right, lower and diagonal neighbours.
    std::vector<Segment> segs;
    // pen counts cells from the first letter's left column; each letter starts one empty column
    // after the one before.
    int pen = 0;
    for (int li = 0; li < kLetterCount; ++li) {
        const LogoLetter& L = kLetters[li];
        int w = int(std::strlen(L.rows[0]));
        // on() is false outside the letter's own rows and columns, so no segment ever joins two
        // letters.
        auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < 7 && L.rows[y][x] == '#'; };
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < w; ++x) {
                if (!on(x, y)) continue;
                float ax = (pen + x) * kCellSize, ay = y * kCellSize;
                // A zero-length segment gives every cell its own round dot, which is all an
                // isolated cell gets.
                segs.push_back({ax, ay, ax, ay, li});
                // Right, down, down-right and down-left cover each of the eight neighbour links
                // once, because the upward links are made from the cell above.
                const int nb[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
                for (auto& n : nb)
                    if (on(x + n[0], y + n[1]))
                        segs.push_back({ax, ay, ax + n[0] * kCellSize, ay + n[1] * kCellSize, li});
            }
        pen += w + 1;
    }
    // Spans run from first to last cell centre: widths 5,1,5,5,2,5,5,5,5 leave pen at 47, the last
    // centre column is pen - 2 = 45, so spanW = 315 and spanH = 42.
    float spanW = (pen - 2) * kCellSize, spanH = 6 * kCellSize;
    float pad = kStroke + kOutline;
    // ox and oy place the first cell centre so that the span, padded by stroke plus outline (6.2)
    // and with kDrop rows below, is centred in the region.
    float ox = (r.width() - (spanW + 2 * pad)) / 2 + pad;
    float oy = (r.height() - (spanH + 2 * pad + kDrop)) / 2 + pad;

    // Distance field at sample resolution, with the nearest letter.
    int sw = r.width() * kSub, sh = r.height() * kSub;
    std::vector<float> dist(size_t(sw) * sh, 1e9f);
    std::vector<int> owner(size_t(sw) * sh, -1);
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx) {
            // The sample centre in pixels, moved into skeleton space where the first cell centre
            // is (0, 0).
            float x = (sx + 0.5f) / kSub - ox, y = (sy + 0.5f) / kSub - oy;
            float best = 1e9f;
            int who = -1;
            for (const Segment& s : segs) {
                // Culls on x only: 8 pixels is more than stroke plus outline, so a sample within
                // the outline never loses its nearest segment.
                if (x < std::min(s.ax, s.bx) - 8 || x > std::max(s.ax, s.bx) + 8) continue;
                float d = segmentDistance(x, y, s.ax, s.ay, s.bx, s.by);
                // Strict < keeps the earlier segment on ties; who stays -1 only when nothing was
                // near, and then best is 1e9, so no stroke test reads it.
                if (d < best) best = d, who = s.letter;
            }
            dist[size_t(sy) * sw + sx] = best;
            owner[size_t(sy) * sw + sx] = who;
        }
    // Samples outside the field read as far away, so the gloss, shade and drop lookups past the
    // edge see empty space.
    auto field = [&](int sx, int sy) {
        if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) return 1e9f;
        return dist[size_t(sy) * sw + sx];
    };

    for (int py = 0; py < r.height(); ++py)
        for (int px = 0; px < r.width(); ++px) {
            float acc[4] = {0, 0, 0, 0};  // premultiplied r, g, b and coverage
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    int sx = px * kSub + i, sy = py * kSub + j;
                    float d = field(sx, sy);
                    uint32_t col = 0;
                    if (d <= kStroke) {
                        int li = owner[size_t(sy) * sw + sx];
                        uint32_t base = kLetters[li].color;
                        float y = (sy + 0.5f) / kSub - oy;  // 0 at the top row of cells
                        // t is 0 at the strokes' top edge and 1 at their bottom edge; the middle
                        // row, y = 21, gives 24.9 / 49.8 = 0.5. Below 0.45 a whitened base fades
                        // to base, and above it base darkens toward Ink.
                        float t = std::clamp((y + kStroke) / (spanH + 2 * kStroke), 0.0f, 1.0f);
                        col = t < 0.45f ? mix(mix(base, pal::White, 0.55f), base, t / 0.45f)
                                        : mix(base, mix(base, pal::Ink, 0.35f), (t - 0.45f) / 0.55f);
                        // Gloss on the upper left of each stroke, shade on the lower right.
                        if (field(sx - 2 * kSub, sy - 2 * kSub) > kStroke) col = mix(col, pal::White, 0.55f);
                        else if (field(sx + 2 * kSub, sy + 2 * kSub) > kStroke) col = mix(col, pal::Ink, 0.25f);
                    } else if (d <= kStroke + kOutline) {
                        col = pal::Ink;
                    } else {
                        // Looks up to kDrop * kSub = 16 samples (4 pixels) straight up; the first
                        // one within the outline makes this a drop sample and ends the loop.
                        for (int k = 1; k <= kDrop * kSub && !col; ++k)
                            if (field(sx, sy - k) <= kStroke + kOutline) col = 0xFF3A1A5Cu;
                    }
                    // col 0 marks an empty sample; every color used here has alpha 0xFF, so none
                    // of them is 0.
                    if (!col) continue;
                    acc[0] += (col >> 16) & 0xFF;
                    acc[1] += (col >> 8) & 0xFF;
                    acc[2] += col & 0xFF;
                    acc[3] += 1;
                }
            if (acc[3] == 0) continue;
            // Alpha is coverage: 8 of 16 samples covered gives lround(127.5) = 128.
            uint32_t a = uint32_t(std::lround(acc[3] * 255.0f / (kSub * kSub)));
            // Color averages only the covered samples, so edge pixels keep their full hue and fade
            // through alpha alone.
            uint32_t out = argb(a, uint32_t(std::lround(acc[0] / acc[3])), uint32_t(std::lround(acc[1] / acc[3])),
                                uint32_t(std::lround(acc[2] / acc[3])));
            c.set(r.left + px, r.top + py, out);
        }
}

}  // namespace art
