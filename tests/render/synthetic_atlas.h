// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A made-up 1024 x 1024 atlas of noisy pixels for tests and benchmarks that
// must run without the real art: every alpha from 0 to 255, with many pixels
// of exact opaque white (transparent after loading).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// A new ARGB8888 surface; the caller frees it.
SDL_Surface* makeSyntheticAtlas(uint32_t seed);
void setAtlasPixel(SDL_Surface* atlasSurface, int x, int y, uint32_t argb);
// Saves the surface as PNG at path; false on failure.
bool saveAtlasPng(SDL_Surface* atlasSurface, const std::string& path);
