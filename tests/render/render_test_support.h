// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reading back what the offscreen device drew.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "render/graphics_device.h"

// The offscreen picture as 0xRRGGBB values, row by row.
inline std::vector<uint32_t> grabPixels() {
    std::vector<uint32_t> pixels;
    SDL_Surface* surface = offscreenSurface();
    if (!surface) return pixels;
    pixels.reserve(kScreenWidth * kScreenHeight);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) pixels.push_back(row[x] & 0xFFFFFF);
    }
    return pixels;
}

inline uint32_t pixelAt(int x, int y) {
    SDL_Surface* surface = offscreenSurface();
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    return row[x] & 0xFFFFFF;
}

// How many pixels differ between two grabs.
inline size_t countDifferences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return SIZE_MAX;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}
