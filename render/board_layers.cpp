// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The board: background pattern, maze floor, walls, posts and the side-panel boxes.
#include "core/game_state.h"
#include "render/sprite_batch.h"

namespace {

bool inTitle() { return game.scene == Scene::Title; }

// Draws a width by height cut of the current stage pattern with its top-left corner at (x, y).
void drawPatternCut(int width, int height, float x, float y) {
    drawSprite(atlas::StagePattern(patternNumber(), width, height), x, y, kOpaqueWhite);
}

// One wall slot: while a fade runs the open slot goes underneath, so it shows
// through wherever the wall picture is transparent.
void drawWallSlot(int32_t flag, const AtlasRect& open, const AtlasRect& wall, float x, float y) {
    // The open slot goes first so that the wall drawn over it stays on top.
    if (game.fadeState != FadeState::NoFade) drawSprite(open, x, y, kOpaqueWhite);
    // Only a flag of exactly 1 draws the wall picture; any other value draws the open slot.
    drawSprite(flag == 1 ? wall : open, x, y, kOpaqueWhite);
}

}  // namespace

// The title screen always uses pattern 0; otherwise the last decimal digit of the stage is used,
// so stage 23 gives pattern 3.
int32_t patternNumber() { return inTitle() ? 0 : game.stage % 10; }

void drawBoardBackground() {
    // 26 tiles of 16 rows starting at y 54 fill down to y 470, in three columns at x 0, 420 and
    // 624.
    for (int i = 0; i < 26; ++i) {
        const float y = 54.0f + 16 * i;
        drawPatternCut(16, 16, 0, y);
        drawPatternCut(16, 16, 420, y);
        drawPatternCut(16, 16, 624, y);
    }
    // 32 tiles of 20 pixels span the 640-pixel width, three rows at the top and one at y 460.
    for (int i = 0; i < 32; ++i) {
        const float x = 20.0f * i;
        drawPatternCut(20, 20, x, 0);
        drawPatternCut(20, 20, x, 20);
        drawPatternCut(20, 20, x, 40);
        drawPatternCut(20, 20, x, 460);
    }
    for (int i = 0; i < 9; ++i) {
        drawPatternCut(16, 12, 480.0f + 16 * i, 60);
        drawPatternCut(16, 12, 480.0f + 16 * i, 72);
    }
    for (int i = 0; i < 12; ++i) {
        drawPatternCut(16, 16, 434.0f + 16 * i, 200);
        drawPatternCut(16, 16, 434.0f + 16 * i, 260);
    }
}

void drawMazeFloor() {
    // Cell (c, r) sits on a 40-pixel grid, so c = 10 lands at x 380.
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r)
            drawSprite(atlas::FloorTile, 20.0f + 40 * (c - 1), 64.0f + 40 * (r - 1), kOpaqueWhite);
}

void drawHorizontalWalls() {
    const AtlasRect wall = inTitle() ? atlas::HWallPlain : atlas::HWallStyled(game.wallStyle);
    for (int c = 1; c <= 10; ++c)
        for (int j = 1; j <= 11; ++j)
            drawWallSlot(hWall(c, j), atlas::HWallOpen, wall, 20.0f + 40 * (c - 1), 60.0f + 40 * (j - 1));
}

void drawVerticalWalls() {
    const AtlasRect wall = inTitle() ? atlas::VWallPlain : atlas::VWallStyled(game.wallStyle);
    for (int i = 0; i <= 10; ++i)
        for (int r = 1; r <= 10; ++r)
            drawWallSlot(vWall(i, r), atlas::VWallOpen, wall, 16.0f + 40 * i, 64.0f + 40 * (r - 1));
}

void drawPosts() {
    for (int a = 0; a <= 10; ++a) {
        for (int b = 0; b <= 10; ++b) {
            AtlasRect post = atlas::PostStyled(game.wallStyle);
            if (inTitle()) {
                // On the title screen, a post on the ring one step in from the edge, such as (1,
                // 5), gets PostInner; the edge, such as (0, 5), and the middle, such as (5, 5),
                // get PostPlain.
                const bool outerRing = a == 0 || a == 10 || b == 0 || b == 10;
                const bool innerRing = a == 1 || a == 9 || b == 1 || b == 9;
                post = !outerRing && innerRing ? atlas::PostInner : atlas::PostPlain;
            }
            drawSprite(post, 15.0f + 40 * a, 59.0f + 40 * b, kOpaqueWhite);
        }
    }
}

void drawPanelBoxes() {
    drawSprite(atlas::PanelBoxTop, 436, 60, kOpaqueWhite);
    drawSprite(atlas::PanelBoxQueue, 436, 84, kOpaqueWhite);
    drawSprite(atlas::PanelBoxLives, 436, 216, kOpaqueWhite);
    drawSprite(atlas::PanelBoxChart, 436, 276, kOpaqueWhite);
}
