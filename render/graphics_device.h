// The SDL side of drawing: the renderer, the atlas texture and the board cache.
// The same code draws into the game window or into an offscreen surface.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "core/game_state.h"
#include "render/atlas_table.h"

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
// Result of a failed set-up step (negative, like every platform failure).
constexpr int32_t kGraphicsFailed = static_cast<int32_t>(0x80004005u);

// What the board picture depends on; the cached board is redrawn when it changes.
struct BoardKey {
    int32_t scene = 0;
    int32_t stage = 0;
    int32_t wallStyle = 0;
    int32_t fadeState = 0;
    int32_t hWalls[kMazeSize + 1][kMazeSize + 2] = {};
    int32_t vWalls[kMazeSize + 1][kMazeSize + 1] = {};
};

struct GraphicsDevice {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* offscreen = nullptr;    // the drawing surface in offscreen mode, else null
    SDL_Surface* atlasPixels = nullptr;  // kept so the atlas survives a device reset without a reload
    SDL_Texture* atlasTexture = nullptr;
    SDL_Texture* boardCache = nullptr;   // layers 1-6 with the clear, one full-screen quad
    bool cacheEnabled = true;
    bool cacheValid = false;
    BoardKey cachedKey;
    int32_t boardRebuilds = 0;           // how often the board was drawn into the cache
    bool targetsLost = false;            // reported by the event pump, acted on by restoreDevice
    bool deviceLost = false;
};

// A renderer for the game window (batching on, no vertical sync) and the atlas
// "bitmap.png" from the current directory. 0 on success, kGraphicsFailed otherwise.
int32_t initGraphics(SDL_Window* window);
// The same drawing into a 640 x 480 RGB888 surface with the software renderer.
int32_t initOffscreenGraphics(const char* atlasPath = "bitmap.png");
// Frees every graphics object; safe to call when nothing was made.
void releaseGraphics();

// Builds the frame from the game state, draws it and presents it.
int32_t renderFrame();
// Clears to blue, draws frameBatch exactly as it stands and presents it.
int32_t renderBatch();
// Recreates what SDL reported lost since the last pass.
void restoreDevice();
// Called by the event pump on SDL_RENDER_TARGETS_RESET (false) or SDL_RENDER_DEVICE_RESET (true).
void noteRenderReset(bool deviceLost);
// Draws every sprite each frame instead of reusing the cached board.
void setBoardCacheEnabled(bool enabled);

// The offscreen picture (null in window mode) and saving it as PNG.
SDL_Surface* offscreenSurface();
int32_t saveOffscreenPng(const char* path);

// Points platform.renderFrame and platform.restoreDevice at this device.
void installGraphicsHooks();

// Loads an atlas image as ARGB8888 with exact opaque white made transparent; null on failure.
SDL_Surface* loadAtlasPixels(const char* path);
