// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game's chunky arcade lettering: 5 x 7 capitals and digits (with a 5 x 6
// cut for the tight menu lines and a few lower-case letters for the logo),
// scaled, filled with a banded gradient and outlined.
#pragma once

#include <string>

#include "tools/atlas/art_canvas.h"
#include "tools/atlas/art_palette.h"

namespace art {

enum class Face { Regular, Compact };

struct TextStyle {
    Face face = Face::Regular;
    int scaleX = 2;
    int scaleY = 2;
    int spacing = 1;  // pixels between two glyphs, before the outline
    int outline = 1;  // outline thickness in pixels
    int shadow = 0;   // extra outline rows below the letters
    uint32_t top = pal::GoldLight;
    uint32_t bottom = pal::GoldDark;
    uint32_t outlineColor = pal::Ink;
};

// A glyph as rows of '#' and '.', or nullptr when the face lacks the character.
const char* const* glyphRows(Face face, char ch, int* width, int* height);

// Width of the text's letters alone (no outline).
int textInkWidth(const std::string& text, const TextStyle& style);
// The text drawn on a canvas that holds exactly the letters, outline and shadow.
Canvas renderText(const std::string& text, const TextStyle& style);

enum class Align { Left, Center, Right };

// Draws the text in the region: aligned across it, centred down it, then moved
// by (dx, dy). Text that would not fit would bleed into a neighbour, so it stops
// the build.
void placeText(Canvas& c, const AtlasRect& r, const std::string& text, const TextStyle& s, Align a = Align::Center,
               int dx = 0, int dy = 0);

}  // namespace art
