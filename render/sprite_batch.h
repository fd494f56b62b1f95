// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The drawing model: every frame is one list of sprites cut from the atlas,
// drawn in the order they were added. Building the list needs no SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "render/atlas_table.h"

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kClearColor = 0xFF0000FFu;  // opaque blue behind everything

struct Sprite {
    AtlasRect rect;
    float x;
    float y;
    uint32_t color;  // ARGB modulation
};

// The batch of the frame being built.
extern std::vector<Sprite> frameBatch;

void drawSprite(const AtlasRect& rect, float x, float y, uint32_t color);

// White with alpha taken from the low 8 bits of a.
constexpr uint32_t tint(int32_t a) { return (static_cast<uint32_t>(a) & 0xFFu) << 24 | 0x00FFFFFFu; }

// Float alphas become integers by truncation toward zero before the low 8 bits are taken.
inline int32_t truncAlpha(float a) { return static_cast<int32_t>(a); }

// The color of the sprites that follow the screen fade.
uint32_t fadeColor();

// Layers 1-6: the board, which changes only with the scene, the stage, the
// walls, wallStyle and fadeState.
void buildBoardLayers();
// Layers 7-16: everything drawn over the board. Raises highScore to score.
void buildOverlayLayers();
// Empties the batch and fills it with the whole frame.
void buildFrame();

// The layers, in their files.
void drawBoardBackground();     // 1
void drawMazeFloor();           // 2
void drawHorizontalWalls();     // 3
void drawVerticalWalls();       // 4
void drawPosts();               // 5
void drawPanelBoxes();          // 6
void drawPickups();             // 7
void drawColorChart();          // 8
void drawLabelsAndHighScore();  // 9
void drawQueuedCreatures();     // 10
void drawQueueExitCover();      // 11
void drawFieldCreatures();      // 12
void drawGameNumbers();         // 13
void drawStageMessages();       // 14
void drawTitleScreen();         // 15
void drawPauseScreen();         // 16

// The background pattern of the current scene: 0 in the Title, stage mod 10 otherwise.
int32_t patternNumber();
// Walk frame 0, 1, 0, 2 through one cycle of phase.
int32_t animationFrame(float phase);
