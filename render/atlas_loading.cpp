// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reading "bitmap.png" into the pixels the atlas texture is made from.
#include <string>

#include "core/data_file.h"
#include "render/graphics_device.h"
#include "render/image_file.h"

SDL_Surface* loadAtlasPixels(const char* path) {
    // Every rectangle of the atlas table addresses a 1024 x 1024 image; any other size
    // would cut the wrong pictures, so it is refused (before decoding) rather than stretched.
    std::string why;
    SDL_Surface* loaded = loadPngFile(path, {kAtlasFileCap, uint32_t(kAtlasSize), uint32_t(kAtlasSize), true}, &why);
    if (!loaded) {
        SDL_Log("Cannot load the atlas %s", why.c_str());
        return nullptr;
    }
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!pixels) return nullptr;

    // Exactly opaque white is the transparent color. SDL's color key would compare
    // only the color and also hide near-white pixels of lower alpha, so compare here.
    if (SDL_LockSurface(pixels) != 0) {
        SDL_FreeSurface(pixels);
        return nullptr;
    }
    for (int y = 0; y < pixels->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x)
            if (row[x] == kAtlasColorKey) row[x] = 0;
    }
    SDL_UnlockSurface(pixels);
    return pixels;
}
