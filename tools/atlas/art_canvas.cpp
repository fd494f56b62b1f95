// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/atlas/art_canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

// Each of the four 8-bit channels, alpha included, is interpolated on its own and rounded to
// nearest. t is clamped first, so values outside [0, 1] give a or b. Example: a channel going from
// 0x00 to 0xFF at t = 0.5 gives 0 + 255 * 0.5 = 127.5, which std::lround rounds to 128.
uint32_t mix(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = float((a >> shift) & 0xFF);
        float cb = float((b >> shift) & 0xFF);
        uint32_t v = uint32_t(std::lround(ca + (cb - ca) * t));
        // The cap at 255 keeps a rounded channel from spilling into the byte of the next channel.
        out |= std::min(v, 255u) << shift;
    }
    return out;
}

// alpha is expected in 0..255: it is shifted in without a mask, so any higher bits fall off the
// top of the word.
uint32_t withAlpha(uint32_t c, uint32_t alpha) { return (c & 0x00FFFFFFu) | (alpha << 24); }

// Writes outside the canvas are dropped silently. This is what lets fill, paste, blendOver and
// paintMask run past the edges without clipping first.
void Canvas::set(int x, int y, uint32_t c) {
    if (!inside(x, y)) return;
    // The whole word is compared, so only an exact match is replaced.
    if (c == kAtlasColorKey) c = 0xFFFEFEFEu;
    px[size_t(y) * width + x] = c;
}

// Source-over with straight, not premultiplied, alpha. Output alpha is as + ad(1 - as), and each
// color channel is the alpha-weighted sum divided by that alpha. Example: alpha 128 over a clear
// pixel gives ad = 0 and ao = as, so each channel comes out as cs; colors keep their value over
// clear pixels instead of darkening.
void Canvas::blend(int x, int y, uint32_t c) {
    if (!inside(x, y)) return;
    uint32_t sa = alphaOf(c);
    if (sa == 0) return;
    // A fully opaque source is a plain set, and a fully clear one, tested just above, changes
    // nothing; both skip the float work.
    if (sa == 255) {
        set(x, y, c);
        return;
    }
    uint32_t d = get(x, y);
    float as = sa / 255.0f;
    float ad = alphaOf(d) / 255.0f;
    // sa > 0 at this point, so ao > 0 and the division below is defined.
    float ao = as + ad * (1.0f - as);
    uint32_t out = uint32_t(std::lround(ao * 255.0f)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        float cs = float((c >> shift) & 0xFF);
        float cd = float((d >> shift) & 0xFF);
        float co = (cs * as + cd * ad * (1.0f - as)) / ao;
        out |= std::min(uint32_t(std::lround(co)), 255u) << shift;
    }
    set(x, y, out);
}

// Goes through set, so it clips to the canvas and replaces the key color. A w or h of zero or less
// draws nothing.
void Canvas::fill(int left, int top, int w, int h, uint32_t c) {
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) set(x, y, c);
}

// Unlike blendOver, transparent source pixels overwrite the destination, so the whole block is
// replaced.
void Canvas::paste(const Canvas& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) set(x0 + x, y0 + y, src.get(x, y));
}

void Canvas::blendOver(const Canvas& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) blend(x0 + x, y0 + y, src.get(x, y));
}

// Horizontal flip: column x takes source column width-1-x. It writes px directly, so the key-color
// rule of set is not applied.
Canvas Canvas::mirrored() const {
    Canvas out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.px[size_t(y) * width + x] = get(width - 1 - x, y);
    return out;
}

// put stores a bool, so bits holds only 0 or 1, and counting the 1s gives the number of set
// pixels.
int Mask::count() const { return int(std::count(bits.begin(), bits.end(), uint8_t(1))); }

// Only this mask's area is visited, so set pixels of o beyond this width x height are ignored.
Mask& Mask::operator|=(const Mask& o) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (o.at(x, y)) put(x, y);
    return *this;
}

Mask Mask::minus(const Mask& o) const {
    Mask out = *this;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (o.at(x, y)) out.put(x, y, false);
    return out;
}

// A single set pixel gives a plus of 4 pixels when diagonal is false, or the 8 surrounding pixels
// when it is true. Set pixels never belong to the ring.
Mask Mask::ring(bool diagonal) const {
    Mask out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (at(x, y)) continue;
            bool touch = at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1);
            if (diagonal) touch = touch || at(x - 1, y - 1) || at(x + 1, y - 1) || at(x - 1, y + 1) || at(x + 1, y + 1);
            if (touch) out.put(x, y);
        }
    return out;
}

// Stamps a (2r+1) x (2r+1) square around each set pixel, clipped by put. r = 0 copies the mask; a
// negative r leaves the inner loops empty and the result empty.
Mask Mask::dilated(int r) const {
    Mask out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!at(x, y)) continue;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) out.put(x + dx, y + dy);
        }
    return out;
}

// Pixels moved past an edge are lost, not wrapped around.
Mask Mask::shifted(int dx, int dy) const {
    Mask out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (at(x, y)) out.put(x + dx, y + dy);
    return out;
}

Mask Mask::mirrored() const {
    Mask out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (at(x, y)) out.put(width - 1 - x, y);
    return out;
}

Mask maskOf(int w, int h, const std::function<bool(float, float)>& inside) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside(x + 0.5f, y + 0.5f)) m.put(x, y);
    return m;
}

bool inEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// Half-open on both axes. With maskOf, inRect(x, y, 0, 0, 3, 2) covers exactly 3 x 2 pixels: the
// centres 0.5, 1.5 and 2.5 are below 3, while 3.5 is not.
bool inRect(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// Projects the point onto the line through a and b, clamps t to [0, 1] so the nearest point stays
// on the segment, and measures to that point. When a == b, t stays 0 and the result is the
// distance to a. Example: point (5, 3) against (0, 0)-(4, 0) gives t = 20/16, clamped to 1, so the
// distance is to (4, 0): sqrt(1 + 9) ≈ 3.16.
float segmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0f, 1.0f) : 0.0f;
    float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

bool inCapsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    return segmentDistance(x, y, ax, ay, bx, by) <= r;
}

// Each side value is a cross product whose sign tells on which side of an edge the point lies. The
// point counts as inside unless the signs are mixed. So either winding order works, and points on
// an edge count as inside.
bool inTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto side = [](float px, float py, float x1, float y1, float x2, float y2) {
        return (px - x2) * (y1 - y2) - (x1 - x2) * (py - y2);
    };
    float d1 = side(x, y, ax, ay, bx, by);
    float d2 = side(x, y, bx, by, cx, cy);
    float d3 = side(x, y, cx, cy, ax, ay);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// color receives mask coordinates, so a pattern keyed on (x, y) moves with the mask's placement.
// set is used, so painted pixels replace the canvas rather than blend with it.
void paintMask(Canvas& c, const Mask& m, int x0, int y0, const std::function<uint32_t(int, int)>& color) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y)) c.set(x0 + x, y0 + y, color(x, y));
}

void paintMask(Canvas& c, const Mask& m, int x0, int y0, uint32_t color) {
    paintMask(c, m, x0, y0, [color](int, int) { return color; });
}

// Unsigned arithmetic wraps mod 2^32, so any x, y and seed give the same result on every run. The
// low 24 bits divided by 2^24 give a value in [0, 1).
float hashNoise(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0x1000000);
}

}  // namespace art
