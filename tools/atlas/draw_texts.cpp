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
            c.set(r.left + x, r.top + y, (edgeX || edgeY) ? 0xE86A78C8u : 0xD8141834u);
        }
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
    placeText(c, atlas::ClearMessage, "STAGE CLEAR!", bigStyle(0xFFF0FFB8u, 0xFF3CC040u));
    placeText(c, atlas::GameOverMessage, "GAME OVER", bigStyle(0xFFFFD0D0u, 0xFFE02838u));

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

    TextStyle heading = gold;
    heading.scaleX = 3, heading.scaleY = 3, heading.spacing = 3;
    onPlate(atlas::PauseHeading, 159, "PAUSE", heading, 106);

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
    TextStyle foot;
    foot.scaleX = 1, foot.scaleY = 1, foot.spacing = 1, foot.outline = 0;
    foot.top = 0xFFFEF6D8u, foot.bottom = 0xFFE8D090u;
    placeText(c, f, "ARROWS MOVE   RETURN SELECT   ESC QUIT", foot);
}

}  // namespace art
