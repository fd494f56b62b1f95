// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "render/sprite_batch.h"

#include "core/game_state.h"

// Each frame refills this one shared list in drawing order, so a sprite added later lies over
// earlier ones.
std::vector<Sprite> frameBatch;

void drawSprite(const AtlasRect& rect, float x, float y, uint32_t color) {
    frameBatch.push_back(Sprite{rect, x, y, color});
}

// The fade level becomes white's alpha by truncation and its low 8 bits, so 255 is opaque and 256
// wraps to clear.
uint32_t fadeColor() { return tint(truncAlpha(game.fadeLevel)); }

namespace {
bool inTitle() { return game.scene == Scene::Title; }
bool inPlayOrPause() { return game.scene == Scene::Play || game.scene == Scene::Pause; }
bool showsBoard() { return inTitle() || inPlayOrPause(); }
}  // namespace

void buildBoardLayers() {
    // Only the Title, Play and Pause scenes draw a board; any other scene leaves these layers out.
    if (!showsBoard()) return;
    drawBoardBackground();
    drawMazeFloor();
    drawHorizontalWalls();
    drawVerticalWalls();
    drawPosts();
    drawPanelBoxes();
}

// The call order is the stacking order: labels go over pickups, creatures over those, and the
// title or pause screen on top. Stage messages show in Play only, not while paused.
void buildOverlayLayers() {
    if (inPlayOrPause()) {
        drawPickups();
        drawColorChart();
    }
    if (showsBoard()) drawLabelsAndHighScore();
    if (inPlayOrPause()) {
        drawQueuedCreatures();
        drawQueueExitCover();
        drawFieldCreatures();
        drawGameNumbers();
    }
    if (game.scene == Scene::Play) drawStageMessages();
    if (inTitle()) drawTitleScreen();
    if (game.scene == Scene::Pause) drawPauseScreen();
}

void buildFrame() {
    // Clearing first keeps the last frame's sprites out of this one.
    frameBatch.clear();
    buildBoardLayers();
    buildOverlayLayers();
}
