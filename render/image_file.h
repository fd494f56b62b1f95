// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reading PNG files for the window: the size is read from the file's header and a wrong size
// is refused before anything is decoded, so a huge image costs nothing but its header.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The width and height of a PNG's header chunk; false when the bytes are no PNG.
bool pngHeaderSize(const std::vector<uint8_t>& bytes, uint32_t& width, uint32_t& height);

struct ImageLimits {
    size_t fileCap;  // bytes
    uint32_t width;  // exact, or at most (see `exact`)
    uint32_t height;
    bool exact;
};

// A PNG file read once through readDataFile, its size checked against `limits`, then decoded
// from memory. Null with the reason in `why` on any failure.
SDL_Surface* loadPngFile(const std::string& path, const ImageLimits& limits, std::string* why = nullptr);
