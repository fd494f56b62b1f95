// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/atlas/atlas_art.h"

namespace art {

// All parts draw into the one canvas in this order, so wherever two parts touch the same pixels,
// the later part's drawing lands on top.
Canvas drawAtlas() {
    Canvas c(kAtlasSize, kAtlasSize);
    drawStagePatterns(c);
    drawFloorAndWalls(c);
    drawPanelBoxes(c);
    drawCreatures(c);
    drawPickups(c);
    drawChart(c);
    drawLifeIcons(c);
    drawMenuCursor(c);
    drawHudTexts(c);
    drawScreenTexts(c);
    drawLogo(c);
    return c;
}

}  // namespace art
