// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Draws every picture of "bitmap.png" at its place in the atlas table, and the
// window icon. Each part lives in its own file; these are their entry points.
#pragma once

#include "tools/atlas/art_canvas.h"

namespace art {

// The whole 1024 x 1024 atlas.
Canvas drawAtlas();
// The 32 x 32 window icon.
Canvas drawWindowIcon();

// Parts of the atlas.
void drawStagePatterns(Canvas& c);
void drawFloorAndWalls(Canvas& c);
void drawPanelBoxes(Canvas& c);
void drawCreatures(Canvas& c);
void drawPickups(Canvas& c);
void drawChart(Canvas& c);
void drawHudTexts(Canvas& c);
void drawScreenTexts(Canvas& c);
void drawLogo(Canvas& c);
void drawMenuCursor(Canvas& c);
void drawLifeIcons(Canvas& c);

// One creature cell, used by the atlas and by the icons: the pose layer (the
// figure, body area clear) and the color layer (the body fill) of species s.
Canvas creaturePose(int species, int direction, int frame);
Canvas creatureColor(int species, int color);
// The body area of a species (the color layer's coverage).
Mask creatureBody(int species);
// Body fill for an arbitrary mask in a creature color, with that color's marking.
uint32_t bodyTone(int color, const Mask& body, int x, int y);

}  // namespace art
