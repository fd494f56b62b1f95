// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Drawing a frame's batch through SDL, with the board kept in a target texture; unchanged
// frames are skipped and, on a surface that keeps the last frame, only changed parts drawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/graphics_device.h"
#include "render/sprite_batch.h"

namespace {

void setDrawColor(SDL_Texture* texture, uint32_t color) {
    SDL_SetTextureColorMod(texture, color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF);
    SDL_SetTextureAlphaMod(texture, color >> 24);
}

void clearToBlue(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, kClearColor >> 16 & 0xFF, kClearColor >> 8 & 0xFF, kClearColor & 0xFF,
                           kClearColor >> 24);
    SDL_RenderClear(renderer);
}

}  // namespace

// Draws the sprites in order with alpha blending. A rectangle with no area (a
// creature early in its rise, a row of zero life icons) shows nothing, and so
// does a sprite of alpha 0, so neither is handed to SDL.
void drawSprites(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<Sprite>& sprites) {
    if (!texture) return;
    uint32_t current = kOpaqueWhite;
    setDrawColor(texture, current);
    for (const Sprite& sprite : sprites) {
        const int32_t width = sprite.rect.width();
        const int32_t height = sprite.rect.height();
        if (width <= 0 || height <= 0 || (sprite.color >> 24) == 0) continue;
        if (sprite.color != current) {
            current = sprite.color;
            setDrawColor(texture, current);
        }
        const SDL_Rect source{sprite.rect.left, sprite.rect.top, width, height};
        const SDL_FRect target{sprite.x, sprite.y, static_cast<float>(width), static_cast<float>(height)};
        SDL_RenderCopyF(renderer, texture, &source, &target);
    }
}

namespace {

void drawBatch(const GraphicsDevice& device) { drawSprites(device.renderer, device.atlasTexture, frameBatch); }

BoardKey currentBoardKey() {
    BoardKey key;
    key.scene = game.scene;
    key.stage = game.stage;
    key.wallStyle = game.wallStyle;
    key.fadeState = game.fadeState;
    std::memcpy(key.hWalls, game.hWalls, sizeof key.hWalls);
    std::memcpy(key.vWalls, game.vWalls, sizeof key.vWalls);
    return key;
}

bool sameKey(const BoardKey& a, const BoardKey& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void redrawBoardCache(GraphicsDevice& device, const BoardKey& key) {
    device.cacheValid = false;
    if (SDL_SetRenderTarget(device.renderer, device.boardCache) != 0) return;
    clearToBlue(device.renderer);
    frameBatch.clear();
    buildBoardLayers();
    drawBatch(device);
    SDL_SetRenderTarget(device.renderer, nullptr);
    device.cachedKey = key;
    device.cacheValid = true;
    ++device.boardRebuilds;
}

}  // namespace

int32_t renderBatch() {
    GraphicsDevice* device = game.graphics;
    if (!device || !device->renderer) return kGraphicsFailed;
    clearToBlue(device->renderer);
    drawBatch(*device);
    SDL_RenderPresent(device->renderer);
    device->presentedValid = false;  // the picture is not the one renderFrame last made
    return 0;
}

SDL_Texture* scaledFrameTarget(GraphicsDevice& device, SDL_Rect& picture) {
    int width = kScreenWidth, height = kScreenHeight;
    if (SDL_GetRendererOutputSize(device.renderer, &width, &height) != 0) return nullptr;
    if (width == kScreenWidth && height == kScreenHeight) return nullptr;
    picture = pictureRect(width, height);
    if (!device.frameTexture && SDL_RenderTargetSupported(device.renderer)) {
        device.frameTexture = SDL_CreateTexture(device.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                                kScreenWidth, kScreenHeight);
        if (device.frameTexture) {
            SDL_SetTextureBlendMode(device.frameTexture, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(device.frameTexture, SDL_ScaleModeNearest);
        }
    }
    if (!device.frameTexture || SDL_SetRenderTarget(device.renderer, device.frameTexture) != 0) return nullptr;
    return device.frameTexture;
}

void showScaled(GraphicsDevice& device, SDL_Texture* frame, const SDL_Rect& picture) {
    SDL_SetRenderTarget(device.renderer, nullptr);
    SDL_SetRenderDrawColor(device.renderer, 0, 0, 0, 0xFF);
    SDL_RenderClear(device.renderer);
    SDL_RenderCopy(device.renderer, frame, nullptr, &picture);
}

bool sameSprites(const std::vector<Sprite>& a, const std::vector<Sprite>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Sprite& p = a[i];
        const Sprite& q = b[i];
        if (p.rect.left != q.rect.left || p.rect.top != q.rect.top || p.rect.right != q.rect.right ||
            p.rect.bottom != q.rect.bottom || p.x != q.x || p.y != q.y || p.color != q.color)
            return false;
    }
    return true;
}

namespace {

// Where a sprite may put pixels: its rectangle at the truncated position, one pixel wider on
// every side to be safe, within the screen.
SDL_Rect spriteArea(const Sprite& sprite) {
    const int x0 = std::max(0, static_cast<int>(std::floor(sprite.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(sprite.y)) - 1);
    const int x1 = std::min(kScreenWidth, static_cast<int>(std::ceil(sprite.x)) + sprite.rect.width() + 1);
    const int y1 = std::min(kScreenHeight, static_cast<int>(std::ceil(sprite.y)) + sprite.rect.height() + 1);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool sameSprite(const Sprite& p, const Sprite& q) {
    return p.rect.left == q.rect.left && p.rect.top == q.rect.top && p.rect.right == q.rect.right &&
           p.rect.bottom == q.rect.bottom && p.x == q.x && p.y == q.y && p.color == q.color;
}

// Redraws, over an unchanged board, only where the sprites of this frame differ from those of
// the last one. A pixel outside every changed sprite (its old and its new place) is covered by
// the same sprites in the same order as before, so it already holds its colour. The areas are
// gathered per band of rows, so changes far apart stay apart.
void drawChangedParts(GraphicsDevice& device, const std::vector<Sprite>& before, const std::vector<Sprite>& now,
                      BandSet& drawn) {
    SDL_Rect bands[kBands] = {};
    const auto addArea = [&bands](const Sprite& sprite) {
        if (sprite.rect.width() <= 0 || sprite.rect.height() <= 0) return;
        const SDL_Rect area = spriteArea(sprite);
        if (area.w <= 0 || area.h <= 0) return;
        for (int band = area.y / kBandRows; band < kBands && band * kBandRows < area.y + area.h; ++band) {
            const int top = std::max(area.y, band * kBandRows);
            const int bottom = std::min(area.y + area.h, (band + 1) * kBandRows);
            SDL_Rect part{area.x, top, area.w, bottom - top};
            SDL_Rect& b = bands[band];
            if (b.w > 0) SDL_UnionRect(&b, &part, &part);
            b = part;
        }
    };
    const size_t common = std::min(before.size(), now.size());
    for (size_t i = 0; i < common; ++i)
        if (!sameSprite(before[i], now[i])) {
            addArea(before[i]);
            addArea(now[i]);
        }
    for (size_t i = common; i < before.size(); ++i) addArea(before[i]);
    for (size_t i = common; i < now.size(); ++i) addArea(now[i]);

    for (int i = 0; i < kBands; ++i) {
        const SDL_Rect& band = bands[i];
        drawn[i] = band.w > 0;
        if (band.w <= 0) continue;
        SDL_RenderSetClipRect(device.renderer, &band);
        SDL_RenderCopy(device.renderer, device.boardCache, &band, &band);
        frameBatch.clear();
        for (const Sprite& sprite : now) {
            const SDL_Rect area = spriteArea(sprite);
            if (SDL_HasIntersection(&area, &band)) frameBatch.push_back(sprite);
        }
        drawBatch(device);
    }
    SDL_RenderSetClipRect(device.renderer, nullptr);
}

}  // namespace

int32_t renderFrame() {
    GraphicsDevice* device = game.graphics;
    if (!device || !device->renderer) return kGraphicsFailed;
    // Everything a frame shows is the board (named by its key) and the sprites over it. When
    // both equal the last presented frame, the screen already shows it: skip the work.
    const BoardKey key = currentBoardKey();
    frameBatch.clear();
    buildOverlayLayers();
    const bool windowKnown = device->presentedValid;
    if (device->presentedValid && sameKey(key, device->presentedKey) &&
        sameSprites(frameBatch, device->presentedOverlay))
        return 0;
    const bool boardShown = windowKnown && sameKey(key, device->presentedKey);
    std::vector<Sprite> previous;
    previous.swap(device->presentedOverlay);
    device->presentedOverlay = frameBatch;
    device->presentedKey = key;

    const bool useCache = device->cacheEnabled && device->boardCache;
    if (useCache && (!device->cacheValid || !sameKey(key, device->cachedKey))) redrawBoardCache(*device, key);
    SDL_Rect picture{};
    SDL_Texture* scaledFrame = scaledFrameTarget(*device, picture);
    // A surface of our own still holds the last frame: only where a sprite changed needs drawing.
    const bool ownSurface = (device->frameSurface || device->offscreen) && !scaledFrame;
    BandSet drawn;
    drawn.fill(true);
    if (boardShown && ownSurface && useCache && device->cacheValid) {
        drawChangedParts(*device, previous, device->presentedOverlay, drawn);
        frameBatch = device->presentedOverlay;
    } else {
        if (useCache && device->cacheValid) {
            // The cached board already holds the clear, and it covers every pixel.
            SDL_RenderCopy(device->renderer, device->boardCache, nullptr, nullptr);
            frameBatch = device->presentedOverlay;
        } else {
            clearToBlue(device->renderer);
            frameBatch.clear();
            buildBoardLayers();
            frameBatch.insert(frameBatch.end(), device->presentedOverlay.begin(), device->presentedOverlay.end());
        }
        drawBatch(*device);
    }
    if (scaledFrame) showScaled(*device, scaledFrame, picture);
    SDL_RenderPresent(device->renderer);
    if (device->window) showOnWindow(*device, !windowKnown, drawn);
    ++device->presents;
    device->presentedValid = true;
    device->helpShownValid = false;
    return 0;
}
