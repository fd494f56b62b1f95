// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen on the graphics device: its own image beside the atlas, and
// whole frames cut from it, enlarged and shown like the game's.
#include "core/data_file.h"
#include "render/graphics_device.h"
#include "render/help_sheet.h"
#include "render/image_file.h"

bool loadHelpSheet(const char* path, std::string* why) {
    GraphicsDevice* device = game.graphics;
    if (!device || !device->renderer) {
        if (why) *why = "no graphics device";
        return false;
    }
    SDL_Surface* loaded =
        loadPngFile(path, {kHelpFileCap, uint32_t(kHelpSheetWidth), uint32_t(kHelpSheetHeight), true}, why);
    if (!loaded) return false;
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    SDL_Texture* texture = pixels ? createSpriteTexture(device->renderer, pixels) : nullptr;
    if (!texture) {
        if (why) *why = std::string(path) + ": " + SDL_GetError();
        if (pixels) SDL_FreeSurface(pixels);
        return false;
    }
    if (device->helpTexture) SDL_DestroyTexture(device->helpTexture);
    if (device->helpPixels) SDL_FreeSurface(device->helpPixels);
    device->helpPixels = pixels;  // kept, so the texture survives a device reset
    device->helpTexture = texture;
    device->helpShownValid = false;
    return true;
}

bool helpSheetLoaded() { return game.graphics && game.graphics->helpTexture; }

int32_t renderHelpFrame(const std::vector<Sprite>& sprites) {
    GraphicsDevice* device = game.graphics;
    if (!device || !device->renderer || !device->helpTexture) return kGraphicsFailed;
    if (device->helpShownValid && sameSprites(sprites, device->helpShown)) return 0;
    const bool windowKnown = device->helpShownValid;
    SDL_Rect picture{};
    SDL_Texture* scaledFrame = scaledFrameTarget(*device, picture);
    SDL_SetRenderDrawColor(device->renderer, 0, 0, 0, 0xFF);
    SDL_RenderClear(device->renderer);
    drawSprites(device->renderer, device->helpTexture, sprites);
    if (scaledFrame) showScaled(*device, scaledFrame, picture);
    SDL_RenderPresent(device->renderer);
    if (device->window) {
        BandSet all;
        all.fill(true);
        showOnWindow(*device, !windowKnown, all);
    }
    ++device->presents;
    device->helpShown = sprites;
    device->helpShownValid = true;
    // The game's next frame is drawn whole: the window no longer shows the last one.
    device->presentedValid = false;
    return 0;
}
