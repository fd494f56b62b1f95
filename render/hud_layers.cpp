// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The HUD: color chart, labels and numbers of the top band, life icons, and
// the stage intro, stage clear and game over messages.
#include "core/game_state.h"
#include "render/sprite_batch.h"

namespace {

// Score and high score: five digits by truncating division, then two zeros,
// so the number shown is the value times 100.
void drawScoreDigits(int32_t value, float x, uint32_t color) {
    int32_t rest = value;
    int32_t place = 10000;
    for (int m = 0; m < 5; ++m) {
        const int32_t digit = rest / place;
        rest -= digit * place;
        place /= 10;
        drawSprite(atlas::SmallDigit(digit), x + 16 * m, 30, color);
    }
    drawSprite(atlas::SmallDigit(0), x + 16 * 5, 30, color);
    drawSprite(atlas::SmallDigit(0), x + 16 * 6, 30, color);
}

// The alpha and y shared by the stage clear and game over messages.
void drawEndMessage(const AtlasRect& message, float x, float clock) {
    if (!(clock > 125 && clock < 500)) return;
    if (clock < 150) {
        const float y = (clock - 50) / 2 + 56;
        drawSprite(message, x, y, tint(truncAlpha(6 * (clock - 50) - 350)));
    } else {
        drawSprite(message, x, 106, kOpaqueWhite);
    }
}

void drawStageIntro() {
    const float t = game.introClock;
    if (!(t > 50 && t < 375)) return;
    float x = t - 104;
    if (t < 150) x = t - 4;
    else if (t < 250) x = 146;
    uint32_t color = kOpaqueWhite;
    if (t < 150) color = tint(truncAlpha(2 * t - 50));
    else if (t > 250) color = tint(truncAlpha(750 - 2 * t));
    drawSprite(atlas::StageWord, x, 104, color);
    if (game.stage < 10) {
        drawSprite(atlas::LargeDigit(game.stage), x + 120, 104, color);
    } else {
        drawSprite(atlas::LargeDigit(game.stage / 10), x + 110, 104, color);
        drawSprite(atlas::LargeDigit(game.stage - 10 * (game.stage / 10)), x + 130, 104, color);
    }
}

}  // namespace

void drawColorChart() {
    const int32_t c = game.creatures[0].color;
    const uint32_t color = fadeColor();
    drawSprite(atlas::ChartIconTop(c), 514, 306, color);
    drawSprite(atlas::ChartIconLeft(c), 458, 402, color);
    drawSprite(atlas::ChartIconRight(c), 570, 402, color);
    drawSprite(atlas::ChartArrowLeft, 458, 322, color);
    drawSprite(atlas::ChartArrowRight, 546, 322, color);
}

void drawLabelsAndHighScore() {
    drawSprite(atlas::StageLabel, 24, 12, kOpaqueWhite);
    drawSprite(atlas::TimeLabel, 200, 12, kOpaqueWhite);
    drawSprite(atlas::ScoreLabel, 360, 12, kOpaqueWhite);
    drawSprite(atlas::HighScoreLabel, 524, 12, kOpaqueWhite);
    drawScoreDigits(game.highScore, 508, fadeColor());
}

void drawGameNumbers() {
    const uint32_t color = fadeColor();
    if (game.stage < 10) {
        drawSprite(atlas::SmallDigit(game.stage), 46, 30, color);
    } else {
        drawSprite(atlas::SmallDigit(game.stage / 10), 38, 30, color);
        drawSprite(atlas::SmallDigit(game.stage - 10 * (game.stage / 10)), 54, 30, color);
    }

    const int32_t t = static_cast<int32_t>(game.timeLeft);
    const int32_t hundreds = t / 100;
    const int32_t tens = (t - 100 * hundreds) / 10;
    drawSprite(atlas::SmallDigit(hundreds), 196, 30, color);
    drawSprite(atlas::SmallDigit(tens), 212, 30, color);
    drawSprite(atlas::SmallDigit(t - 100 * hundreds - 10 * tens), 228, 30, color);

    drawScoreDigits(game.score, 308, color);

    // Only the spare lives are shown; one life left is a zero-width sprite.
    if (game.lives != 0) {
        const int32_t n = game.lives - 1;
        drawSprite(atlas::LifeIcons(n), 528.0f - 12 * n, 226, color);
    }
}

void drawStageMessages() {
    drawStageIntro();
    drawEndMessage(atlas::ClearMessage, 110, game.clearClock);
    drawEndMessage(atlas::GameOverMessage, 122, game.gameOverClock);
}
