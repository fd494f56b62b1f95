// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Making, restoring and releasing the renderer, the atlas texture and the board cache.
#include "render/graphics_device.h"

#include <SDL_image.h>

#include <algorithm>

#include "core/platform.h"

SDL_Texture* createSpriteTexture(SDL_Renderer* renderer, SDL_Surface* pixels) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
    if (!texture) return nullptr;
    if (SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch) != 0 ||
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

namespace {

// The cache has no alpha, like the screen, so blending into it gives the very
// pixels that blending into the screen gives. Without target support the board
// is simply drawn sprite by sprite every frame.
SDL_Texture* createBoardCache(SDL_Renderer* renderer) {
    if (!SDL_RenderTargetSupported(renderer)) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kScreenWidth, kScreenHeight);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

// Shared tail of both set-ups: atlas pixels, atlas texture, board cache.
int32_t finishSetup(GraphicsDevice& device, const char* atlasPath) {
    device.atlasPixels = loadAtlasPixels(atlasPath);
    if (!device.atlasPixels) return kGraphicsFailed;
    device.atlasTexture = createSpriteTexture(device.renderer, device.atlasPixels);
    if (!device.atlasTexture) return kGraphicsFailed;
    device.boardCache = createBoardCache(device.renderer);
    device.cacheValid = false;
    return 0;
}

GraphicsDevice& newDevice() {
    releaseGraphics();
    game.graphics = new GraphicsDevice;
    return *game.graphics;
}

}  // namespace

int32_t initGraphics(SDL_Window* window, const char* atlasPath) {
    GraphicsDevice& device = newDevice();
    // Naming a driver through the environment would otherwise turn batching off.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // With the software renderer the picture is made in memory anyway. Drawing it into a frame
    // of our own lets each present send the display only the part that changed, enlarged by a
    // whole factor by a plain pixel copy: a fullscreen 1080p window then costs little more than
    // a 640 x 480 one.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (window && driver && SDL_strcasecmp(driver, "software") == 0 && SDL_GetWindowSurface(window)) {
        device.window = window;
        device.frameSurface =
            SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
        if (device.frameSurface) device.renderer = SDL_CreateSoftwareRenderer(device.frameSurface);
        if (!device.renderer) {
            SDL_Log("Cannot create a renderer: %s", SDL_GetError());
            return kGraphicsFailed;
        }
        return finishSetup(device, atlasPath);
    }
    device.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!device.renderer) device.renderer = SDL_CreateRenderer(window, -1, 0);
    if (!device.renderer) {
        SDL_Log("Cannot create a renderer: %s", SDL_GetError());
        return kGraphicsFailed;
    }
    return finishSetup(device, atlasPath);
}

int32_t initOffscreenGraphics(const char* atlasPath, int outputWidth, int outputHeight) {
    GraphicsDevice& device = newDevice();
    device.offscreen = SDL_CreateRGBSurfaceWithFormat(0, outputWidth, outputHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (!device.offscreen) return kGraphicsFailed;
    device.renderer = SDL_CreateSoftwareRenderer(device.offscreen);
    if (!device.renderer) return kGraphicsFailed;
    return finishSetup(device, atlasPath);
}

void releaseGraphics() {
    GraphicsDevice* device = game.graphics;
    if (!device) return;
    if (device->frameTexture) SDL_DestroyTexture(device->frameTexture);
    if (device->boardCache) SDL_DestroyTexture(device->boardCache);
    if (device->atlasTexture) SDL_DestroyTexture(device->atlasTexture);
    if (device->helpTexture) SDL_DestroyTexture(device->helpTexture);
    if (device->renderer) SDL_DestroyRenderer(device->renderer);
    if (device->atlasPixels) SDL_FreeSurface(device->atlasPixels);
    if (device->helpPixels) SDL_FreeSurface(device->helpPixels);
    if (device->offscreen) SDL_FreeSurface(device->offscreen);
    if (device->frameSurface) SDL_FreeSurface(device->frameSurface);
    delete device;
    game.graphics = nullptr;
}

void noteRenderReset(bool deviceLost) {
    GraphicsDevice* device = game.graphics;
    if (!device) return;
    device->targetsLost = true;
    device->presentedValid = false;
    if (deviceLost) device->deviceLost = true;
}

void invalidatePresentedFrame() {
    if (!game.graphics) return;
    game.graphics->presentedValid = false;
    game.graphics->helpShownValid = false;
}

SDL_Rect pictureRect(int outputWidth, int outputHeight) {
    const int factor = std::max(1, std::min(outputWidth / kScreenWidth, outputHeight / kScreenHeight));
    const int width = kScreenWidth * factor;
    const int height = kScreenHeight * factor;
    return SDL_Rect{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

void restoreDevice() {
    GraphicsDevice* device = game.graphics;
    if (!device || !device->renderer) return;
    if (device->deviceLost) {
        // Every texture is gone: make them again from the pixels kept in memory.
        if (device->atlasTexture) SDL_DestroyTexture(device->atlasTexture);
        if (device->boardCache) SDL_DestroyTexture(device->boardCache);
        if (device->frameTexture) SDL_DestroyTexture(device->frameTexture);
        device->frameTexture = nullptr;  // made again when the next frame needs it
        device->atlasTexture = createSpriteTexture(device->renderer, device->atlasPixels);
        device->boardCache = createBoardCache(device->renderer);
        if (device->helpTexture) SDL_DestroyTexture(device->helpTexture);
        device->helpTexture = device->helpPixels ? createSpriteTexture(device->renderer, device->helpPixels) : nullptr;
        // Tried again next pass if the renderer is not ready yet.
        device->deviceLost = device->atlasTexture == nullptr;
    }
    if (device->targetsLost) {
        device->cacheValid = false;
        device->presentedValid = false;
        device->helpShownValid = false;
        device->targetsLost = device->deviceLost;
    }
}

void setBoardCacheEnabled(bool enabled) {
    if (!game.graphics) return;
    game.graphics->cacheEnabled = enabled;
    game.graphics->cacheValid = false;
    game.graphics->presentedValid = false;
}

SDL_Surface* offscreenSurface() { return game.graphics ? game.graphics->offscreen : nullptr; }

int32_t saveOffscreenPng(const char* path) {
    SDL_Surface* surface = offscreenSurface();
    if (!surface) return kGraphicsFailed;
    return IMG_SavePNG(surface, path) == 0 ? 0 : kGraphicsFailed;
}

void installGraphicsHooks() {
    platform.renderFrame = [] { return renderFrame(); };
    platform.restoreDevice = [] { restoreDevice(); };
}
