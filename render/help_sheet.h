// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Where every picture lies in "help.png", the image of the help and settings screen, and where
// the screen shows it. Shared by the tool that draws the image and by the screen that cuts
// sprites from it; the game's own atlas knows nothing of it.
#pragma once

#include <cstdint>

#include "render/atlas_table.h"
#include "render/window_scale.h"

constexpr int32_t kHelpSheetWidth = 1280;
constexpr int32_t kHelpSheetHeight = 640;

namespace helpsheet {

// The two pages, each a whole 640 x 480 screen with everything on it that never changes.
constexpr AtlasRect HowToPlayPage{0, 0, 640, 480};
constexpr AtlasRect SettingsPage{640, 0, 1280, 480};
// Covers the choices at the foot of "How to play" on the first start: any key goes on.
constexpr AtlasRect FirstStartBand{0, 480, 622, 511};

// The pieces drawn over a page.
constexpr AtlasRect Cursor{640, 480, 656, 496};   // the menus' cursor
constexpr AtlasRect RowFrame{0, 520, 608, 550};   // around the chosen line of Settings
constexpr AtlasRect ItemFrame{0, 552, 160, 580};  // around the chosen choice of How to play
constexpr AtlasRect BarStep(bool on) { return on ? AtlasRect{660, 480, 672, 496} : AtlasRect{676, 480, 688, 496}; }
// Values: their letters on the plate's color.
constexpr AtlasRect VolumeNumber(int n) { return {640 + 36 * n, 500, 676 + 36 * n, 518}; }             // 0..10
constexpr AtlasRect ScaleNumber(int n) { return {640 + 36 * (n - 1), 520, 676 + 36 * (n - 1), 538}; }  // 1 up
constexpr AtlasRect OnOff(bool on) { return on ? AtlasRect{990, 520, 1040, 538} : AtlasRect{940, 520, 990, 538}; }
constexpr AtlasRect KeyLayout(bool wasd) {
    return wasd ? AtlasRect{640, 560, 900, 578} : AtlasRect{640, 540, 900, 558};
}
constexpr int kLargestScaleNumber = kLargestWindowScale;

}  // namespace helpsheet

// Where things stand on the screen, in the 640 x 480 picture.
namespace helplayout {

// The band at the foot of How to play: its choices, Settings and Back, side by side, or on the
// first start the band that says any key goes on.
constexpr int kBandY = 440;
constexpr int kFirstStartBandX = 9;
constexpr int kHowToChoiceCount = 2;
// Where each choice's frame starts: the frames stay inside the plate's rim (x 8-631, y 8-471).
constexpr int kHowToChoiceX[kHowToChoiceCount] = {288, 456};
constexpr int kHowToChoiceY = 441;

// The lines of Settings: five settings, then How to play and Back.
constexpr int kSettingsLineCount = 7;
constexpr int kSettingsLineY[kSettingsLineCount] = {64, 100, 136, 172, 208, 260, 296};
constexpr int kFrameX = 16;        // the chosen line's frame
constexpr int kCursorX = 26;       // the cursor before the chosen line or choice
constexpr int kLabelX = 52;        // the names of the lines
constexpr int kValueX = 300;       // the values, and the first step of a volume bar
constexpr int kBarStepWidth = 14;  // from one step of a bar to the next
constexpr int kVolumeNumberX = kValueX + 10 * kBarStepWidth + 12;

}  // namespace helplayout
