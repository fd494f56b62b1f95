// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Draws "help.png", the image of the help and settings screen, in the game's lettering and
// with the game's own creatures, cans and HUD pictures cut from the atlas.
#pragma once

#include <string>
#include <vector>

#include "tools/atlas/art_canvas.h"

namespace art {

// One piece of text on the sheet: its letters and the box they fill, with a margin of
// kHelpTextMargin pixels of what lies around them.
struct HelpText {
    std::string text;
    int left, top, right, bottom;
};
constexpr int kHelpTextMargin = 2;

// The whole sheet, drawn over the given atlas; every text placed is added to `texts`.
Canvas drawHelpSheet(const Canvas& atlas, std::vector<HelpText>* texts = nullptr);

}  // namespace art
