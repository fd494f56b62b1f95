// Drawing a frame's batch through SDL, with the board kept in a target texture.
#include <cstring>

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

// Draws the batch in order with alpha blending. A rectangle with no area (a
// creature early in its rise, a row of zero life icons) shows nothing, and so
// does a sprite of alpha 0, so neither is handed to SDL.
void drawBatch(const GraphicsDevice& device) {
    SDL_Texture* atlasTexture = device.atlasTexture;
    if (!atlasTexture) return;
    uint32_t current = kOpaqueWhite;
    setDrawColor(atlasTexture, current);
    for (const Sprite& sprite : frameBatch) {
        const int32_t width = sprite.rect.width();
        const int32_t height = sprite.rect.height();
        if (width <= 0 || height <= 0 || (sprite.color >> 24) == 0) continue;
        if (sprite.color != current) {
            current = sprite.color;
            setDrawColor(atlasTexture, current);
        }
        const SDL_Rect source{sprite.rect.left, sprite.rect.top, width, height};
        const SDL_FRect target{sprite.x, sprite.y, static_cast<float>(width), static_cast<float>(height)};
        SDL_RenderCopyF(device.renderer, atlasTexture, &source, &target);
    }
}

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
    return 0;
}

int32_t renderFrame() {
    GraphicsDevice* device = game.graphics;
    if (!device || !device->renderer) return kGraphicsFailed;
    if (!device->cacheEnabled || !device->boardCache) {
        buildFrame();
        return renderBatch();
    }
    const BoardKey key = currentBoardKey();
    if (!device->cacheValid || !sameKey(key, device->cachedKey)) redrawBoardCache(*device, key);
    frameBatch.clear();
    if (device->cacheValid) {
        // The cached board already holds the clear, and it covers every pixel.
        SDL_RenderCopy(device->renderer, device->boardCache, nullptr, nullptr);
    } else {
        clearToBlue(device->renderer);
        buildBoardLayers();
    }
    buildOverlayLayers();
    drawBatch(*device);
    SDL_RenderPresent(device->renderer);
    return 0;
}
