// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "render/pixel_text.h"

#include <cctype>
#include <cstring>

namespace {

// The character is made upper case, then looked up in kTextGlyphs. A character the list lacks
// falls back to the place of '?'. So does the NUL byte, which strchr would otherwise find at the
// string's end. 'a' becomes 'A', at index 24.
int glyphIndex(char ch) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const char* at = upper ? std::strchr(kTextGlyphs, upper) : nullptr;
    return at ? int(at - kTextGlyphs) : int(std::strchr(kTextGlyphs, '?') - kTextGlyphs);
}

int glyphWidth(char ch) { return kTextGlyphColumns[glyphIndex(ch)] * kTextScale; }

}  // namespace

// Glyphs are kTextCell (12) apart in the strip, but each rectangle is only as wide as its glyph.
// For 'A' in a strip at left 0, that is x 288 to 298, 14 rows high.
AtlasRect glyphRect(const GlyphStrip& strip, char ch) {
    const int left = strip.left + glyphIndex(ch) * kTextCell;
    return {left, strip.top, left + glyphWidth(ch), strip.top + kTextHeight};
}

// Spacing goes only between letters, so "AB" is 10 + 2 + 10 = 22, and an empty string is 0.
int textWidth(const std::string& text) {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) width += glyphWidth(text[i]) + (i > 0 ? kTextSpacing : 0);
    return width;
}

int drawText(std::vector<Sprite>& sprites, const GlyphStrip& strip, const std::string& text, int x, int y) {
    int pen = x;
    for (const char ch : text) {
        // A space is only room: nothing to draw.
        if (ch != ' ') sprites.push_back(Sprite{glyphRect(strip, ch), float(pen), float(y), kOpaqueWhite});
        // The pen moves on every character, so a space still takes its 6 pixels plus spacing. The
        // return then drops the last spacing, matching textWidth.
        pen += glyphWidth(ch) + kTextSpacing;
    }
    return text.empty() ? 0 : pen - x - kTextSpacing;
}

// Characters come off the end until the rest plus ".." fits. If not even ".." fits, ".." alone
// comes back, wider than width.
std::string fitText(const std::string& text, int width) {
    if (textWidth(text) <= width) return text;
    std::string cut = text;
    while (!cut.empty() && textWidth(cut + "..") > width) cut.pop_back();
    return cut + "..";
}
