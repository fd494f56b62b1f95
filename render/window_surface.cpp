// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The window-surface mode's present: the 640 x 480 frame enlarged by a whole factor into the
// window's own surface, and only the changed part of it sent to the display.
#include <algorithm>
#include <cstring>
#include <vector>

#include "render/graphics_device.h"

namespace {

// Copies rows [top, bottom) and columns [left, right) of the frame into the window surface,
// every pixel repeated factor x factor times at the picture's place.
void enlargeInto(const SDL_Surface* frame, SDL_Surface* screen, const SDL_Rect& picture, int factor, int left,
                 int right, int top, int bottom) {
    const SDL_Rect source{left, top, right - left, bottom - top};
    SDL_Rect target{picture.x + left * factor, picture.y + top * factor, source.w * factor, source.h * factor};
    const bool sameLayout = screen->format->BytesPerPixel == 4 && (screen->format->format == SDL_PIXELFORMAT_RGB888 ||
                                                                   screen->format->format == SDL_PIXELFORMAT_ARGB8888);
    if (!sameLayout || picture.x < 0 || picture.y < 0) {
        // Any other window format (or a screen smaller than the picture): SDL converts.
        SDL_Surface* from = const_cast<SDL_Surface*>(frame);
        if (factor == 1) SDL_BlitSurface(from, &source, screen, &target);
        else SDL_BlitScaled(from, &source, screen, &target);
        return;
    }
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
    const uint32_t opaque = screen->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
    for (int y = top; y < bottom; ++y) {
        const auto* in =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch);
        auto* firstRow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) +
                                                     (picture.y + y * factor) * screen->pitch) +
                         picture.x + left * factor;
        uint32_t* out = firstRow;
        for (int x = left; x < right; ++x)
            for (int k = 0; k < factor; ++k) *out++ = in[x] | opaque;
        for (int k = 1; k < factor; ++k)
            std::memcpy(reinterpret_cast<uint8_t*>(firstRow) + k * screen->pitch, firstRow,
                        sizeof(uint32_t) * (right - left) * factor);
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
}

}  // namespace

void showOnWindow(GraphicsDevice& device, bool whole, const BandSet& drawn) {
    SDL_Surface* screen = SDL_GetWindowSurface(device.window);
    if (!screen) return;
    const SDL_Surface* frame = device.frameSurface;
    const SDL_Rect picture = pictureRect(screen->w, screen->h);
    const int factor = picture.w / kScreenWidth;
    if (screen != device.shownSurface || device.shownFrame.empty()) whole = true;
    device.shownFrame.resize(size_t{kScreenWidth} * kScreenHeight);
    std::vector<SDL_Rect> changed;
    int previousBand = -2;
    for (int top = 0; top < kScreenHeight; top += kBandRows) {
        if (!whole && !drawn[top / kBandRows]) continue;
        const int bottom = std::min(top + kBandRows, kScreenHeight);
        int left = kScreenWidth, right = 0, first = bottom, last = top - 1;
        for (int y = top; y < bottom; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch);
            uint32_t* shown = &device.shownFrame[size_t(y) * kScreenWidth];
            if (!whole && std::memcmp(row, shown, sizeof(uint32_t) * kScreenWidth) == 0) continue;
            int x0 = 0, x1 = kScreenWidth;
            if (!whole) {
                while (row[x0] == shown[x0]) ++x0;
                while (row[x1 - 1] == shown[x1 - 1]) --x1;
            }
            left = std::min(left, x0);
            right = std::max(right, x1);
            first = std::min(first, y);
            last = y;
            std::memcpy(shown, row, sizeof(uint32_t) * kScreenWidth);
        }
        if (right <= left) continue;
        enlargeInto(frame, screen, picture, factor, left, right, first, last + 1);
        SDL_Rect rect{picture.x + left * factor, picture.y + first * factor, (right - left) * factor,
                      (last + 1 - first) * factor};
        // Changes in neighbouring bands go to the display as one rectangle: a sprite across a
        // band edge is then never seen half old, half new by anyone reading the screen.
        const int band = top / kBandRows;
        if (band == previousBand + 1 && !changed.empty()) SDL_UnionRect(&changed.back(), &rect, &changed.back());
        else changed.push_back(rect);
        previousBand = band;
    }
    if (whole) {
        // The black around the picture, then all of the window at once.
        const SDL_Rect bars[4] = {{0, 0, screen->w, picture.y},
                                  {0, picture.y + picture.h, screen->w, screen->h - picture.y - picture.h},
                                  {0, picture.y, picture.x, picture.h},
                                  {picture.x + picture.w, picture.y, screen->w - picture.x - picture.w, picture.h}};
        SDL_FillRects(screen, bars, 4, SDL_MapRGB(screen->format, 0, 0, 0));
        changed.assign(1, SDL_Rect{0, 0, screen->w, screen->h});
        device.shownSurface = screen;
    }
    device.updatedPixels = 0;
    for (const SDL_Rect& r : changed) device.updatedPixels += r.w * r.h;
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(device.window, changed.data(), static_cast<int>(changed.size()));
}
