// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/atlas/pixel_font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace art {
namespace {

// Up to seven rows of '#' and '.'; Compact entries give six, so their seventh pointer is null, and
// glyphRows reports height 6 so it is never read.
struct Glyph {
    char ch;
    const char* rows[7];
};

// Capitals, digits and the few signs the game and its help screen show. Every row of a glyph has
// the same width; the I is one stroke wide so that tight labels still fit.
const Glyph kRegular[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#", "#", "#", "#", "#", "#", "#"}},
    {'J', {"....#", "....#", "....#", "....#", "#...#", "#...#", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'!', {"##", "##", "##", "##", "##", "..", "##"}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {':', {".", "#", ".", ".", ".", "#", "."}},
    {' ', {"...", "...", "...", "...", "...", "...", "..."}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
    {',', {"..", "..", "..", "..", "..", ".#", "#."}},
    {'\'', {"#", "#", ".", ".", ".", ".", "."}},
    {'-', {"....", "....", "....", "####", "....", "....", "...."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    {'(', {".#", "#.", "#.", "#.", "#.", "#.", ".#"}},
    {')', {"#.", ".#", ".#", ".#", ".#", ".#", "#."}},
    {'<', {"...#", "..#.", ".#..", "#...", ".#..", "..#.", "...#"}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'>', {"#...", ".#..", "..#.", "...#", "..#.", ".#..", "#..."}},
};

// Six rows high, for the 14-pixel title menu lines.
const Glyph kCompact[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#"}},
    {'I', {"#", "#", "#", "#", "#", "#"}},
    {'Q', {".###.", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#..#.", "#...#"}},
    {'S', {".####", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {' ', {"...", "...", "...", "...", "...", "..."}},
};

// Linear search: the first entry with the character wins, and nullptr means the face lacks it.
template <size_t N>
const Glyph* find(const Glyph (&table)[N], char ch) {
    for (const Glyph& g : table)
        if (g.ch == ch) return &g;
    return nullptr;
}

// The letters of the text as a mask at scale, without outline.
Mask inkMask(const std::string& text, const TextStyle& s, int* rowsOut) {
    // Taken from textInkWidth, so the width holds no spacing after the last glyph and nothing for
    // characters the face lacks.
    int width = textInkWidth(text, s);
    // Handed back through rowsOut so that renderText can band its colors per font row.
    int rows = s.face == Face::Compact ? 6 : 7;
    *rowsOut = rows;
    Mask m(width, rows * s.scaleY);
    int pen = 0;
    for (char ch : text) {
        int gw = 0, gh = 0;
        const char* const* g = glyphRows(s.face, ch, &gw, &gh);
        // A character the face lacks is skipped without moving the pen, just as textInkWidth skips
        // it.
        if (!g) continue;
        // Each '#' becomes a scaleX by scaleY block; at scale 2 the cell at column 1, row 3 fills
        // x 2..3 and y 6..7 past the pen.
        for (int r = 0; r < gh; ++r)
            for (int col = 0; col < gw; ++col)
                if (g[r][col] == '#')
                    for (int y = 0; y < s.scaleY; ++y)
                        for (int x = 0; x < s.scaleX; ++x) m.put(pen + col * s.scaleX + x, r * s.scaleY + y);
        // Spacing follows every glyph, the last one too; that trailing space lies past the mask's
        // width and is never drawn.
        pen += gw * s.scaleX + s.spacing;
    }
    return m;
}

}  // namespace

// The width comes from the first row, so every row of a glyph must be at least that long.
const char* const* glyphRows(Face face, char ch, int* width, int* height) {
    const Glyph* g = face == Face::Compact ? find(kCompact, ch) : find(kRegular, ch);
    if (!g) return nullptr;
    *width = int(std::strlen(g->rows[0]));
    *height = face == Face::Compact ? 6 : 7;
    return g->rows;
}

// Spacing is added only between two glyphs the face has; "HI" at scaleX 2 and spacing 1 is 10 + 1
// + 2 = 13.
int textInkWidth(const std::string& text, const TextStyle& s) {
    int width = 0;
    bool first = true;
    for (char ch : text) {
        int gw = 0, gh = 0;
        if (!glyphRows(s.face, ch, &gw, &gh)) continue;
        if (!first) width += s.spacing;
        width += gw * s.scaleX;
        first = false;
    }
    return width;
}

Canvas renderText(const std::string& text, const TextStyle& s) {
    // inkMask overwrites this with 7 for Regular or 6 for Compact.
    int rows = 7;
    Mask ink = inkMask(text, s, &rows);
    int pad = s.outline;
    // Leaves outline pixels on every side and shadow extra rows at the bottom, so that the grown
    // edge fits on the canvas.
    Mask placed(ink.width + 2 * pad, ink.height + 2 * pad + s.shadow);
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.at(x, y)) placed.put(x + pad, y + pad);
    // The edge is the letters grown by the outline thickness; each shadow step adds the same grown
    // shape moved down k rows, which thickens the edge beneath.
    Mask edge = placed.dilated(s.outline);
    for (int k = 1; k <= s.shadow; ++k) edge |= placed.dilated(s.outline).shifted(0, k);
    Canvas out(placed.width, placed.height);
    // The edge is painted first, so that the letters painted next cover its inner part.
    paintMask(out, edge, 0, 0, s.outlineColor);
    // One band of color per font row gives the banded arcade look.
    paintMask(out, placed, 0, 0, [&](int, int y) {
        // Undoes the padding and scale to get the font row: with 7 rows, row 0 takes top, row 6
        // takes bottom and row 3 takes the halfway mix.
        int row = (y - pad) / s.scaleY;
        return mix(s.top, s.bottom, rows > 1 ? float(row) / float(rows - 1) : 0.0f);
    });
    return out;
}

void placeText(Canvas& c, const AtlasRect& r, const std::string& text, const TextStyle& s, Align a, int dx, int dy) {
    Canvas t = renderText(text, s);
    int x = r.left + dx;
    // The integer halving rounds toward zero: a 10-wide text in a 15-wide region starts 2 pixels
    // in, plus dx.
    if (a == Align::Center) x = r.left + (r.width() - t.width) / 2 + dx;
    if (a == Align::Right) x = r.right - t.width + dx;
    // Vertical placement is always centred, whatever the alignment, before dy is added.
    int y = r.top + (r.height() - t.height) / 2 + dy;
    // Text larger than its region gives a negative offset, so it fails here as well and aborts
    // before anything is drawn.
    if (x < r.left || y < r.top || x + t.width > r.right || y + t.height > r.bottom) {
        std::fprintf(stderr, "text \"%s\" (%dx%d) does not fit its %dx%d region\n", text.c_str(), t.width, t.height,
                     r.width(), r.height());
        std::abort();
    }
    c.blendOver(t, x, y);
}

}  // namespace art
