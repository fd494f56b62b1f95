// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Every word and number of the atlas, in the one arcade lettering.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/atlas/atlas_art.h"
#include "tools/atlas/pixel_font.h"

namespace art {
namespace {

TextStyle labelStyle() {
    TextStyle s;
    s.scaleX = 2, s.scaleY = 2, s.spacing = 1;
    return s;
}

TextStyle bigStyle(uint32_t top, uint32_t bottom) {
    TextStyle s;
    s.scaleX = 3, s.scaleY = 4, s.spacing = 3, s.outline = 2;
    s.top = top, s.bottom = bottom;
    return s;
}

const uint32_t kDigitTop = 0xFFFEFEFAu, kDigitBottom = 0xFFA8C4FFu;

// A dark see-through plate with a light rim and clipped corners.
void plate(Canvas& c, const AtlasRect& r) {
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            bool edgeX = x == 0 || x == r.width() - 1, edgeY = y == 0 || y == r.height() - 1;
            if (edgeX && edgeY) continue;
            c.set(r.left + x, r.top + y, (edgeX || edgeY) ? pal::PlateRim : pal::PlateFill);
        }
}

// The game's capitals at their own size, 7 pixels tall.
TextStyle smallPrint(int outline) {
    TextStyle s;
    s.scaleX = 1, s.scaleY = 1, s.spacing = 1, s.outline = outline;
    s.top = pal::CreamTop, s.bottom = pal::CreamBottom;
    return s;
}

// A big word over the maze and a line of small print under it, both outlined so they read on
// any floor and over any creature.
void bigWordOverLine(Canvas& c, const AtlasRect& r, const std::string& word, uint32_t top, uint32_t bottom,
                     const std::string& line) {
    TextStyle big = bigStyle(top, bottom);
    big.scaleY = 3, big.outline = 1;
    const int wordRows = 7 * big.scaleY + 2;
    placeText(c, {r.left, r.top, r.right, r.top + wordRows}, word, big);
    placeText(c, {r.left, r.top + wordRows, r.right, r.bottom}, line, smallPrint(1));
}

}  // namespace

void drawHudTexts(Canvas& c) {
    TextStyle label = labelStyle();
    placeText(c, atlas::StageLabel, "STAGE", label);
    placeText(c, atlas::TimeLabel, "TIME", label);
    placeText(c, atlas::ScoreLabel, "SCORE", label);
    // "HI" sits in the 40 pixels before the shared "SCORE", a small gap apart.
    const AtlasRect& hs = atlas::HighScoreLabel;
    AtlasRect hi{hs.left, hs.top, atlas::ScoreLabel.left, hs.bottom};
    placeText(c, hi, "HI", label, Align::Right, -5);

    TextStyle small;
    small.scaleX = 2, small.scaleY = 3, small.spacing = 0;
    small.top = kDigitTop, small.bottom = kDigitBottom;
    TextStyle large = bigStyle(pal::GoldLight, 0xFFF07818u);
    for (int n = 0; n < 10; ++n) {
        std::string digit(1, char('0' + n));
        placeText(c, atlas::SmallDigit(n), digit, small);
        placeText(c, atlas::LargeDigit(n), digit, large);
    }
}

void drawScreenTexts(Canvas& c) {
    TextStyle gold;
    gold.top = pal::GoldLight, gold.bottom = 0xFFF09020u;
    placeText(c, atlas::StageWord, "STAGE", bigStyle(pal::GoldLight, 0xFFF07818u), Align::Right, -1);
    // The bonus jumps the score at a clear: the banner says where the points come from.
    bigWordOverLine(c, atlas::ClearMessage, "STAGE CLEAR!", 0xFFF0FFB8u, 0xFF3CC040u, "TIME LEFT TURNS INTO POINTS");
    // A game over waits for the confirm key; only the default key is named, as keys can change.
    bigWordOverLine(c, atlas::GameOverMessage, "GAME OVER", 0xFFFFD0D0u, 0xFFFF6070u, "PRESS RETURN TO GO ON");

    // Menu lines and the heading sit on dark plates so they read over the maze
    // and over creatures; all are centred on the maze's middle column, and the
    // two lines of a menu get plates of one width, like a pair of buttons.
    const int centre = 220;
    auto onPlate = [&](const AtlasRect& r, int screenX, const std::string& text, const TextStyle& s, int plateW) {
        AtlasRect plateRect{r.left + centre - screenX - plateW / 2, r.top, 0, r.bottom};
        plateRect.right = plateRect.left + plateW;
        if (plateRect.left < r.left || plateRect.right > r.right) {
            std::fprintf(stderr, "plate for \"%s\" does not fit its region\n", text.c_str());
            std::abort();
        }
        plate(c, plateRect);
        placeText(c, plateRect, text, s);
    };

    // The heading, and beside it where help and the settings are.
    TextStyle heading = gold;
    heading.scaleX = 2, heading.scaleY = 3, heading.spacing = 2;
    {
        const AtlasRect& r = atlas::PauseHeading;
        const int plateW = 114, left = r.left + centre - 159 - plateW / 2;
        plate(c, {left, r.top, left + plateW, r.bottom});
        placeText(c, {left + 2, r.top, left + 62, r.bottom}, "PAUSE", heading, Align::Left);
        const char* help[3] = {"F1/BACK:", "HELP AND", "SETTINGS"};
        for (int i = 0; i < 3; ++i)
            placeText(c, {left + 64, r.top + 3 + 9 * i, left + plateW - 2, r.top + 10 + 9 * i}, help[i], smallPrint(0),
                      Align::Left);
    }

    TextStyle pauseItem = gold;
    pauseItem.scaleX = 2, pauseItem.scaleY = 2, pauseItem.spacing = 2;
    onPlate(atlas::ResumeItem, 166, "RESUME", pauseItem, 80);
    onPlate(atlas::PauseQuitItem, 174, "QUIT", pauseItem, 80);

    TextStyle titleItem = gold;
    titleItem.face = Face::Compact;
    titleItem.scaleX = 2, titleItem.scaleY = 2, titleItem.spacing = 2, titleItem.outline = 0;
    onPlate(atlas::StartItem, 128, "START", titleItem, 64);
    onPlate(atlas::TitleQuitItem, 182, "QUIT", titleItem, 64);

    // The footer sits on a dark plate so it reads over the maze.
    const AtlasRect& f = atlas::TitleFooter;
    plate(c, f);
    placeText(c, {f.left, f.top + 2, f.right, f.top + 9}, "ARROWS MOVE   RETURN SELECT   ESC QUIT", smallPrint(0));
    placeText(c, {f.left, f.top + 11, f.right, f.top + 18}, "F1 OR PAD BACK: HELP AND SETTINGS", smallPrint(0));
}

}  // namespace art
