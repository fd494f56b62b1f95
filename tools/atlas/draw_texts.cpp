// Every word and number of the atlas, in the one arcade lettering.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/atlas/atlas_art.h"
#include "tools/atlas/pixel_font.h"

namespace art {
namespace {

// Text that does not fit its region would bleed into a neighbour: stop the build.
void place(Canvas& c, const AtlasRect& r, const std::string& text, const TextStyle& s, Align a = Align::Center,
           int dx = 0, int dy = 0) {
    Canvas t = renderText(text, s);
    int x = r.left + dx;
    if (a == Align::Center) x = r.left + (r.width() - t.width) / 2 + dx;
    if (a == Align::Right) x = r.right - t.width + dx;
    int y = r.top + (r.height() - t.height) / 2 + dy;
    if (x < r.left || y < r.top || x + t.width > r.right || y + t.height > r.bottom) {
        std::fprintf(stderr, "text \"%s\" (%dx%d) does not fit its %dx%d region\n", text.c_str(), t.width,
                     t.height, r.width(), r.height());
        std::abort();
    }
    c.blendOver(t, x, y);
}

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
const uint32_t kMenuTop = 0xFFFEFEFAu, kMenuBottom = 0xFFB8C8F0u;

}  // namespace

void drawHudTexts(Canvas& c) {
    TextStyle label = labelStyle();
    place(c, atlas::StageLabel, "STAGE", label);
    place(c, atlas::TimeLabel, "TIME", label);
    place(c, atlas::ScoreLabel, "SCORE", label);
    // "HI" sits in the 40 pixels before the shared "SCORE", a small gap apart.
    const AtlasRect& hs = atlas::HighScoreLabel;
    AtlasRect hi{hs.left, hs.top, atlas::ScoreLabel.left, hs.bottom};
    place(c, hi, "HI", label, Align::Right, -5);

    TextStyle small;
    small.scaleX = 2, small.scaleY = 3, small.spacing = 0;
    small.top = kDigitTop, small.bottom = kDigitBottom;
    TextStyle large = bigStyle(pal::GoldLight, 0xFFF07818u);
    for (int n = 0; n < 10; ++n) {
        std::string digit(1, char('0' + n));
        place(c, atlas::SmallDigit(n), digit, small);
        place(c, atlas::LargeDigit(n), digit, large);
    }
}

void drawScreenTexts(Canvas& c) {
    place(c, atlas::StageWord, "STAGE", bigStyle(pal::GoldLight, 0xFFF07818u), Align::Right, -1);
    place(c, atlas::ClearMessage, "STAGE CLEAR!", bigStyle(0xFFF0FFB8u, 0xFF3CC040u));
    place(c, atlas::GameOverMessage, "GAME OVER", bigStyle(0xFFFFD0D0u, 0xFFE02838u));

    TextStyle heading;
    heading.scaleX = 4, heading.scaleY = 4, heading.spacing = 2;
    place(c, atlas::PauseHeading, "PAUSE", heading);

    TextStyle pauseItem;
    pauseItem.scaleX = 2, pauseItem.scaleY = 2, pauseItem.spacing = 2, pauseItem.shadow = 1;
    pauseItem.top = kMenuTop, pauseItem.bottom = kMenuBottom;
    // Both items centred on the same screen column as the heading.
    const int centre = 220;
    auto centred = [&](const AtlasRect& r, int screenX, const std::string& text, const TextStyle& s) {
        int w = renderText(text, s).width;
        int dx = centre - screenX - w / 2 - (r.width() - w) / 2;
        place(c, r, text, s, Align::Center, dx);
    };
    centred(atlas::ResumeItem, 166, "RESUME", pauseItem);
    centred(atlas::PauseQuitItem, 174, "QUIT", pauseItem);

    TextStyle titleItem;
    titleItem.face = Face::Compact;
    titleItem.scaleX = 2, titleItem.scaleY = 2, titleItem.spacing = 2;
    titleItem.top = kMenuTop, titleItem.bottom = kMenuBottom;
    centred(atlas::StartItem, 128, "START", titleItem);
    centred(atlas::TitleQuitItem, 182, "QUIT", titleItem);

    // The footer sits on a dark plate so it reads over the maze.
    const AtlasRect& f = atlas::TitleFooter;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) {
            bool edge = x == 0 || y == 0 || x == f.width() - 1 || y == f.height() - 1;
            bool corner = (x == 0 || x == f.width() - 1) && (y == 0 || y == f.height() - 1);
            if (corner) continue;
            c.set(f.left + x, f.top + y, edge ? 0xE05A64B0u : 0xD0141834u);
        }
    TextStyle foot;
    foot.scaleX = 1, foot.scaleY = 1, foot.spacing = 1, foot.outline = 0;
    foot.top = 0xFFFEF6D8u, foot.bottom = 0xFFE8D090u;
    place(c, f, "ARROWS MOVE   RETURN SELECT   ESC QUIT", foot);
}

}  // namespace art
