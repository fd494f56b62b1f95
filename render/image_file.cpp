// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "render/image_file.h"

#include <SDL_image.h>

#include <cstring>

#include "core/data_file.h"

namespace {

// Reads four bytes as one number, most significant first, the byte order PNG uses for chunk
// lengths and header fields; bytes 00 00 00 0D give 13.
uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// Stores the reason only when the caller asked for one and always returns false, so callers can
// write `return fail(...), nullptr` as one statement.
bool fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool pngHeaderSize(const std::vector<uint8_t>& bytes, uint32_t& width, uint32_t& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the header chunk first of all: length 13, "IHDR", width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    if (bigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return false;
    // Width sits at offset 16 and height at 20. Both are written before the zero test, so a false
    // result can still leave them changed.
    width = bigEndian32(&bytes[16]);
    height = bigEndian32(&bytes[20]);
    return width > 0 && height > 0;
}

SDL_Surface* loadPngFile(const std::string& path, const ImageLimits& limits, std::string* why) {
    std::vector<uint8_t> bytes;
    // The whole file comes into memory once, capped at limits.fileCap bytes; the header check and
    // the decode both read this one buffer.
    if (!readDataFile(path, limits.fileCap, bytes, why)) return nullptr;
    uint32_t width = 0, height = 0;
    if (!pngHeaderSize(bytes, width, height)) return fail(why, path + ": not a PNG image"), nullptr;
    // With exact set, both numbers must match; otherwise each may also be smaller. The help sheet
    // asks exactly 1280 x 1120, so a 1280 x 1119 file gets "1280 x 1119 is not 1280 x 1120".
    const bool fits = limits.exact ? (width == limits.width && height == limits.height)
                                   : (width <= limits.width && height <= limits.height);
    if (!fits) {
        fail(why, path + ": " + std::to_string(width) + " x " + std::to_string(height) + " is not " +
                      (limits.exact ? "" : "at most ") + std::to_string(limits.width) + " x " +
                      std::to_string(limits.height));
        return nullptr;
    }
    // The stream reads straight from the vector, so bytes must stay alive until decoding ends.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!memory) return fail(why, path + ": " + SDL_GetError()), nullptr;
    SDL_Surface* image = IMG_LoadTyped_RW(memory, 1, "PNG");
    if (!image) return fail(why, path + ": " + IMG_GetError()), nullptr;
    // The decoder reads the same header; a file that still decodes to another size is refused.
    if (uint32_t(image->w) != width || uint32_t(image->h) != height) {
        // The wrong-size surface is freed here, so a caller only ever receives an image of the
        // size checked above.
        SDL_FreeSurface(image);
        return fail(why, path + ": decoded to another size than its header says"), nullptr;
    }
    return image;
}
