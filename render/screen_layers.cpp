// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The title and pause screens drawn over the board.
#include "core/game_state.h"
#include "render/sprite_batch.h"

void drawTitleScreen() {
    const uint32_t color = fadeColor();
    drawSprite(atlas::TitleLogo, 48, 76, color);
    drawSprite(atlas::StartItem, 128, 242, color);
    drawSprite(atlas::TitleQuitItem, 182, 266, color);
    drawSprite(atlas::MenuCursor, 104, 218.0f + 24 * game.menuCursor, color);
    drawSprite(atlas::TitleFooter, 74, 430, color);
}

// The pause screen stays opaque through a fade.
void drawPauseScreen() {
    drawSprite(atlas::PauseHeading, 159, 148, kOpaqueWhite);
    drawSprite(atlas::ResumeItem, 166, 240, kOpaqueWhite);
    drawSprite(atlas::PauseQuitItem, 174, 266, kOpaqueWhite);
    drawSprite(atlas::MenuCursor, 100, 220.0f + 24 * game.menuCursor, kOpaqueWhite);
}
