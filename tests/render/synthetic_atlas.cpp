// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tests/render/synthetic_atlas.h"

#include <SDL_image.h>

SDL_Surface* makeSyntheticAtlas(uint32_t seed) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    // The seed is spread by a multiplicative step; the +1 keeps the state nonzero even when the
    // seed is 0.
    uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < 1024; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < 1024; ++x) {
            state = state * 1664525u + 1013904223u;
            const uint32_t bits = state >> 8;
            // The top two bits of the state pick the pixel kind: a quarter exact opaque white, a
            // quarter opaque random colour, and half a random alpha with a colour derived from the
            // same bits.
            switch (state >> 30) {
                case 0: row[x] = 0xFFFFFFFFu; break;                      // transparent after the key
                case 1: row[x] = 0xFF000000u | (bits & 0xFFFFFF); break;  // opaque
                default: row[x] = (bits << 8 & 0xFF000000u) | (bits * 40503u & 0xFFFFFF); break;
            }
        }
    }
    return surface;
}

// x and y must lie inside the surface; the row is found through pitch, not the width.
void setAtlasPixel(SDL_Surface* atlasSurface, int x, int y, uint32_t argb) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(atlasSurface->pixels) + y * atlasSurface->pitch);
    row[x] = argb;
}

bool saveAtlasPng(SDL_Surface* atlasSurface, const std::string& path) {
    // IMG_SavePNG returns 0 on success.
    return IMG_SavePNG(atlasSurface, path.c_str()) == 0;
}
