// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Text drawn at run time in the game's lettering: each letter is a sprite cut from a strip of
// glyphs that the image's maker drew in the game's pixel font, at twice its size.
#pragma once

#include <string>
#include <vector>

#include "render/sprite_batch.h"

// The letters the strips hold, in their order; any other character shows as '?'.
constexpr char kTextGlyphs[] = " !'(),+-./0123456789:<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kTextGlyphCount = sizeof kTextGlyphs - 1;
// Each glyph's width in font pixels, as the pixel font draws it (a test holds the two together).
constexpr int kTextGlyphColumns[kTextGlyphCount] = {3, 2, 1, 2, 2, 2, 5, 4, 1, 5, 5, 5, 5, 5, 5, 5, 5,
                                                    5, 5, 5, 1, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 1, 5,
                                                    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
constexpr int kTextScale = 2;                  // screen pixels per font pixel
constexpr int kTextHeight = 7 * kTextScale;    // a line's letters
constexpr int kTextSpacing = 2;                // between two letters
constexpr int kTextCell = 5 * kTextScale + 2;  // from one glyph of a strip to the next
constexpr int kTextStripWidth = kTextGlyphCount * kTextCell;

// Where a strip of glyphs starts in its image: glyph i at (left + i * kTextCell, top).
struct GlyphStrip {
    int left, top;
};

// The strip's glyph for a character (lower case as upper case; '?' for what it lacks).
AtlasRect glyphRect(const GlyphStrip& strip, char ch);
// The text's width on the screen.
int textWidth(const std::string& text);
// Adds the text's letters with their top-left corner at (x, y); returns the width drawn.
int drawText(std::vector<Sprite>& sprites, const GlyphStrip& strip, const std::string& text, int x, int y);
// The text cut to what fits `width`, with ".." at its end when cut.
std::string fitText(const std::string& text, int width);
