// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A plain ARGB pixel buffer and the few drawing helpers the art needs:
// masks built from shape functions, outlines, alpha blending.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "render/atlas_table.h"

namespace art {

constexpr uint32_t kClear = 0x00000000u;

constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
constexpr uint32_t alphaOf(uint32_t c) { return c >> 24; }

// Linear mix of two colors, t = 0 gives a, t = 1 gives b.
uint32_t mix(uint32_t a, uint32_t b, float t);
// Same color with its alpha replaced.
uint32_t withAlpha(uint32_t c, uint32_t alpha);

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> px;

    Canvas() = default;
    Canvas(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h), kClear) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t get(int x, int y) const { return inside(x, y) ? px[size_t(y) * width + x] : kClear; }
    // Writes a pixel. Exact opaque white is the file's transparent key, so it is
    // never written by accident: it becomes the nearest visible white.
    void set(int x, int y, uint32_t c);
    // Source-over blend of c onto the pixel.
    void blend(int x, int y, uint32_t c);
    void fill(int left, int top, int w, int h, uint32_t c);
    void fill(const AtlasRect& r, uint32_t c) { fill(r.left, r.top, r.width(), r.height(), c); }
    // Copies another canvas (all its pixels, transparent ones included) to (x, y).
    void paste(const Canvas& src, int x, int y);
    // Blends another canvas over this one at (x, y).
    void blendOver(const Canvas& src, int x, int y);
    Canvas mirrored() const;
};

// A boolean picture; reads outside its bounds are false.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), bits(size_t(w) * size_t(h), 0) {}

    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && bits[size_t(y) * width + x]; }
    void put(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < width && y < height) bits[size_t(y) * width + x] = on;
    }
    int count() const;

    Mask& operator|=(const Mask& o);
    Mask minus(const Mask& o) const;
    // The pixels outside this mask that touch it (4 neighbours, or 8 when diagonal).
    Mask ring(bool diagonal) const;
    // Grown by r pixels (square neighbourhood).
    Mask dilated(int r) const;
    Mask shifted(int dx, int dy) const;
    Mask mirrored() const;
};

// A mask of every pixel whose centre (x + 0.5, y + 0.5) satisfies inside().
Mask maskOf(int w, int h, const std::function<bool(float, float)>& inside);

// Shape tests on pixel-centre coordinates.
bool inEllipse(float x, float y, float cx, float cy, float rx, float ry);
bool inRect(float x, float y, float left, float top, float right, float bottom);
bool inCapsule(float x, float y, float ax, float ay, float bx, float by, float r);
bool inTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
float segmentDistance(float x, float y, float ax, float ay, float bx, float by);

// Paints every mask pixel of a w x h mask at (x0, y0) with color(x, y) (mask coordinates).
void paintMask(Canvas& c, const Mask& m, int x0, int y0, const std::function<uint32_t(int, int)>& color);
void paintMask(Canvas& c, const Mask& m, int x0, int y0, uint32_t color);

// Cheap deterministic hash noise in [0, 1).
float hashNoise(int x, int y, int seed);

}  // namespace art
