// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Where every picture lies in "bitmap.png" (1024 x 1024). Shared by the art
// tool that draws the atlas and by the frame builder that cuts sprites from it.
#pragma once

#include <cstdint>

// Source rectangle in atlas pixels; right and bottom are exclusive.
struct AtlasRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    constexpr int32_t width() const { return right - left; }
    constexpr int32_t height() const { return bottom - top; }
};

constexpr int32_t kAtlasSize = 1024;

namespace atlas {

// Stage background pattern k = 0..9, cut from its top-left corner at one of the four sizes below.
constexpr AtlasRect StagePattern(int k, int width, int height) {
    return {713 + 24 * k, 41, 713 + 24 * k + width, 41 + height};
}
constexpr int kPatternCutWidths[4] = {16, 20, 16, 18};
constexpr int kPatternCutHeights[4] = {16, 20, 12, 20};

constexpr AtlasRect FloorTile{546, 2, 582, 38};
constexpr AtlasRect HWallOpen{650, 42, 686, 46};
constexpr AtlasRect HWallPlain{650, 50, 686, 54};
constexpr AtlasRect HWallStyled(int w) { return {650, 50 + 8 * w, 686, 54 + 8 * w}; }
constexpr AtlasRect VWallOpen{594, 50, 598, 86};
constexpr AtlasRect VWallPlain{602, 50, 606, 86};
constexpr AtlasRect VWallStyled(int w) { return {602 + 8 * w, 50, 606 + 8 * w, 86}; }
constexpr AtlasRect PostPlain{601, 41, 607, 47};
constexpr AtlasRect PostInner{593, 41, 599, 47};
constexpr AtlasRect PostStyled(int w) { return {601 + 8 * w, 41, 607 + 8 * w, 47}; }

constexpr AtlasRect PanelBoxTop{546, 67, 590, 91};
constexpr AtlasRect PanelBoxQueue{546, 91, 734, 207};
constexpr AtlasRect PanelBoxLives{546, 210, 734, 254};
constexpr AtlasRect PanelBoxChart{546, 258, 734, 446};

// Species s = 0..7 (0 the player's look); color c = 1, 2, 3 or 5 (Uncolored).
constexpr AtlasRect CreatureColorLayer(int s, int c) { return {353 + 32 * c, 1 + 32 * s, 383 + 32 * c, 31 + 32 * s}; }
// Direction d = 0..3 (Right, Left, Up, Down), walk frame f = 0..2.
constexpr AtlasRect CreaturePoseLayer(int s, int d, int f) {
    return {1 + 96 * d + 32 * f, 1 + 32 * s, 31 + 96 * d + 32 * f, 31 + 32 * s};
}
// Pickup kind p = 0..2 (gives Color1..Color3).
constexpr AtlasRect PickupIcon(int p) { return {1 + 32 * p, 257, 31 + 32 * p, 287}; }

// Color chart for the player's color c = 1..3. Left and Right share two columns.
constexpr AtlasRect ChartIconTop(int c) { return {96 * (c - 1), 288, 96 * (c - 1) + 32, 320}; }
constexpr AtlasRect ChartIconLeft(int c) { return {96 * (c - 1) + 34, 288, 96 * (c - 1) + 66, 320}; }
constexpr AtlasRect ChartIconRight(int c) { return {96 * (c - 1) + 64, 288, 96 * (c - 1) + 96, 320}; }
constexpr AtlasRect ChartArrowLeft{736, 88, 792, 168};
constexpr AtlasRect ChartArrowRight{792, 88, 848, 168};

constexpr AtlasRect StageLabel{464, 480, 520, 496};
constexpr AtlasRect TimeLabel{424, 480, 464, 496};
constexpr AtlasRect ScoreLabel{368, 480, 424, 496};
// "HI" in the 40 pixels left of ScoreLabel, then ScoreLabel itself.
constexpr AtlasRect HighScoreLabel{328, 480, 424, 496};
constexpr AtlasRect SmallDigit(int n) { return {328 + 16 * n, 440, 344 + 16 * n, 464}; }
// A row of n life icons cut in one piece; n = 0 is an empty rectangle.
constexpr AtlasRect LifeIcons(int n) { return {400, 320, 400 + 24 * n, 344}; }
constexpr int kMaxLifeIcons = 2;
constexpr AtlasRect StageWord{544, 448, 644, 480};
constexpr AtlasRect LargeDigit(int n) { return {544 + 20 * n, 480, 564 + 20 * n, 512}; }
constexpr AtlasRect ClearMessage{760, 448, 984, 480};
constexpr AtlasRect GameOverMessage{760, 480, 960, 512};

constexpr AtlasRect TitleLogo{1, 322, 351, 383};
constexpr AtlasRect StartItem{1, 385, 199, 399};
constexpr AtlasRect TitleQuitItem{0, 401, 70, 415};
constexpr AtlasRect TitleFooter{209, 385, 494, 405};
constexpr AtlasRect MenuCursor{380, 324, 396, 340};
constexpr AtlasRect PauseHeading{209, 441, 327, 471};
constexpr AtlasRect ResumeItem{0, 496, 120, 514};
constexpr AtlasRect PauseQuitItem{120, 496, 206, 514};

}  // namespace atlas

// Opaque white marks transparent pixels in the atlas file.
constexpr uint32_t kAtlasColorKey = 0xFFFFFFFFu;
