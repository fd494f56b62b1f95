// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The SDL side of drawing: the renderer, the atlas texture and the board cache.
// The same code draws into the game window or into an offscreen surface.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "render/atlas_table.h"
#include "render/sprite_batch.h"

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
    SDL_Texture* boardCache = nullptr;  // layers 1-6 with the clear, one full-screen quad
    bool cacheEnabled = true;
    bool cacheValid = false;
    BoardKey cachedKey;
    int32_t boardRebuilds = 0;  // how often the board was drawn into the cache
    bool targetsLost = false;   // reported by the event pump, acted on by restoreDevice
    bool deviceLost = false;
    // When the output is larger than 640 x 480 (a scaled window, fullscreen, a HiDPI screen) the
    // frame is drawn here at 640 x 480 and copied enlarged by a whole factor, so the enlarged
    // picture is exactly the 640 x 480 one with every pixel repeated.
    SDL_Texture* frameTexture = nullptr;
    // The last presented frame: an unchanged frame is neither drawn nor presented.
    bool presentedValid = false;
    BoardKey presentedKey;
    std::vector<Sprite> presentedOverlay;
    int32_t presents = 0;  // frames actually presented
    // Window-surface mode (SDL's software renderer asked for): the frame is drawn into
    // frameSurface, and only what changed since the last frame is enlarged into the window's
    // own surface and sent to the display. Null window: the renderer draws to the window itself.
    SDL_Window* window = nullptr;
    SDL_Surface* frameSurface = nullptr;
    std::vector<uint32_t> shownFrame;     // the 640 x 480 pixels the window shows now
    SDL_Surface* shownSurface = nullptr;  // the window surface they were put in
    int32_t updatedPixels = 0;            // window pixels sent by the last present
    // The help and settings screen's own image, beside the atlas; null when it could not be
    // loaded (the screen is then not offered). The last help frame shown, skipped when equal.
    SDL_Surface* helpPixels = nullptr;
    SDL_Texture* helpTexture = nullptr;
    bool helpShownValid = false;
    std::vector<Sprite> helpShown;
};

// Rows of the frame compared together: a changed area becomes one rectangle per band, so
// things changing far apart (a creature, the clock) do not make one big rectangle.
constexpr int kBandRows = 32;
constexpr int kBands = (kScreenHeight + kBandRows - 1) / kBandRows;
// The bands drawn this frame: only these can differ from what the window shows.
using BandSet = std::array<bool, kBands>;

// Window-surface mode: puts the frame drawn into frameSurface on the window, the whole of it
// (with the black around it) after anything happened to the window, otherwise only what
// differs, within the bands drawn this frame, from what the window shows.
void showOnWindow(GraphicsDevice& device, bool whole, const BandSet& drawn);

// Where the 640 x 480 picture goes on an output of the given size in pixels: the largest whole
// factor that fits (at least 1), centred.
SDL_Rect pictureRect(int outputWidth, int outputHeight);
// When the output is larger than 640 x 480: makes the 640 x 480 texture the frame is drawn into
// the render target and sets `picture`; null when the frame is drawn straight to the output.
SDL_Texture* scaledFrameTarget(GraphicsDevice& device, SDL_Rect& picture);
// Copies that texture to the output, enlarged into `picture`, black around it.
void showScaled(GraphicsDevice& device, SDL_Texture* frame, const SDL_Rect& picture);
// Draws sprites cut from `texture` in order, alpha blended and modulated by their colors.
void drawSprites(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<Sprite>& sprites);
bool sameSprites(const std::vector<Sprite>& a, const std::vector<Sprite>& b);

// A renderer for the game window (batching on, no vertical sync) and the atlas
// `atlasPath`. 0 on success, kGraphicsFailed otherwise. When SDL's
// software renderer is asked for (SDL_HINT_RENDER_DRIVER "software") and the window has a
// surface, the window-surface mode is used.
int32_t initGraphics(SDL_Window* window, const char* atlasPath = "bitmap.png");
// The same drawing into an RGB888 surface with the software renderer; 640 x 480 unless an
// output size is given (the picture is then enlarged into it as on a big window).
int32_t initOffscreenGraphics(const char* atlasPath = "bitmap.png", int outputWidth = kScreenWidth,
                              int outputHeight = kScreenHeight);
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
// The next frame is drawn and presented even if nothing in it changed: the window was exposed,
// resized, switched in or out of fullscreen, or gained or lost the focus.
void invalidatePresentedFrame();
// Draws every sprite each frame instead of reusing the cached board.
void setBoardCacheEnabled(bool enabled);

// The offscreen picture (null in window mode) and saving it as PNG.
SDL_Surface* offscreenSurface();
int32_t saveOffscreenPng(const char* path);

// Points platform.renderFrame and platform.restoreDevice at this device.
void installGraphicsHooks();

// Loads an atlas image as ARGB8888 with exact opaque white made transparent; null on failure.
SDL_Surface* loadAtlasPixels(const char* path);
// Makes a blending texture of ARGB8888 pixels; null on failure.
SDL_Texture* createSpriteTexture(SDL_Renderer* renderer, SDL_Surface* pixels);

// The help screen's image "help.png" (exactly kHelpSheetWidth x kHelpSheetHeight): false, with
// the reason in `why`, when it cannot be had.
bool loadHelpSheet(const char* path, std::string* why);
bool helpSheetLoaded();
// Draws a frame of sprites cut from the help image, enlarged like every frame, and presents it;
// a frame equal to the last one shown is skipped.
int32_t renderHelpFrame(const std::vector<Sprite>& sprites);
