// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/atlas/png_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "render/atlas_table.h"

namespace art {

bool savePng(const Canvas& c, const std::string& path) {
    // ARGB8888 matches the packed uint32 of the canvas, so pixels copy across with no conversion.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < c.height; ++y) {
        // Rows are addressed by the surface's pitch, which may be more than width * 4 bytes.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < c.width; ++x) row[x] = c.get(x, y);
    }
    // IMG_SavePNG returns 0 on success, and the surface is freed on either outcome.
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

Canvas loadPng(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    // Each failure returns a default-constructed Canvas.
    if (!raw) return {};
    // Converting to ARGB8888 lets an image of any pixel format be read as packed uint32 values.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return {};
    Canvas c(s->w, s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) c.px[size_t(y) * c.width + x] = row[x];
    }
    SDL_FreeSurface(s);
    return c;
}

bool loadAtlasAsDrawn(const std::string& path, Canvas& out) {
    out = loadPng(path);
    if (out.width != kAtlasSize || out.height != kAtlasSize) {
        std::fprintf(stderr, "cannot read a %dx%d atlas from %s\n", kAtlasSize, kAtlasSize, path.c_str());
        return false;
    }
    // Only pixels that match the key exactly become fully transparent 0.
    for (uint32_t& p : out.px)
        if (p == kAtlasColorKey) p = 0;  // the load-time color key
    return true;
}

}  // namespace art
