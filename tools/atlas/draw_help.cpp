// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen's image: two whole pages on the title's background, and the
// pieces the screen draws over them (cursor, frames, volume steps, values).
#include <cstdio>
#include <cstdlib>

#include "render/help_sheet.h"
#include "tools/atlas/art_palette.h"
#include "tools/atlas/help_art.h"
#include "tools/atlas/pixel_font.h"

namespace art {
namespace {

namespace hl = helplayout;
namespace hs = helpsheet;

// The dark plates and light rims of the game's menus, here opaque.
constexpr uint32_t kPlate = 0xFF141834u;
constexpr uint32_t kRim = 0xFF6A78C8u;
constexpr uint32_t kStepOff = 0xFF343C6Cu;
constexpr uint32_t kCreamTop = 0xFFFEF6D8u, kCreamBottom = 0xFFE8D090u;
constexpr uint32_t kKeyTop = 0xFFFEFEFAu, kKeyBottom = 0xFFA8C4FFu;
constexpr uint32_t kGoldBottom = 0xFFF09020u;

// Every line is the game's capitals at twice their size: 14 pixels tall, 12 a letter.
TextStyle lettering(uint32_t top, uint32_t bottom) {
    TextStyle s;
    s.scaleX = 2, s.scaleY = 2, s.spacing = 2, s.outline = 0;
    s.top = top, s.bottom = bottom;
    return s;
}
const TextStyle kBody = lettering(kCreamTop, kCreamBottom);
const TextStyle kKey = lettering(kKeyTop, kKeyBottom);
const TextStyle kGold = lettering(pal::GoldLight, kGoldBottom);
const TextStyle kOnGold = lettering(pal::Ink, pal::InkSoft);

class Sheet {
  public:
    Sheet(const Canvas& atlas, std::vector<HelpText>* texts)
        : atlas_(atlas), texts_(texts), c_(kHelpSheetWidth, kHelpSheetHeight) {}

    Canvas& canvas() { return c_; }

    // Writes `text` with its top-left corner at (x, y); text that would leave `area` stops
    // the build. Returns the width of the letters.
    int write(const std::string& text, int x, int y, const TextStyle& style, const AtlasRect& area) {
        const Canvas t = renderText(text, style);
        if (x < area.left || y < area.top || x + t.width > area.right || y + t.height > area.bottom) {
            std::fprintf(stderr, "help text \"%s\" (%dx%d at %d,%d) leaves its area\n", text.c_str(), t.width, t.height,
                         x, y);
            std::abort();
        }
        c_.blendOver(t, x, y);
        if (texts_)
            texts_->push_back({text, x - kHelpTextMargin, y - kHelpTextMargin, x + t.width + kHelpTextMargin,
                               y + t.height + kHelpTextMargin});
        return t.width;
    }
    // The same, centred in `area`.
    void writeCentred(const std::string& text, const AtlasRect& area, const TextStyle& style) {
        const int width = textInkWidth(text, style), height = 7 * style.scaleY;
        write(text, area.left + (area.width() - width) / 2, area.top + (area.height() - height) / 2, style, area);
    }

    // An atlas picture over the sheet.
    void place(const AtlasRect& from, int x, int y) {
        for (int dy = 0; dy < from.height(); ++dy)
            for (int dx = 0; dx < from.width(); ++dx)
                c_.blend(x + dx, y + dy, atlas_.get(from.left + dx, from.top + dy));
    }

    // A plate of the game's menus: dark, a light rim, the corners clipped.
    void plate(const AtlasRect& r, uint32_t fill, uint32_t rim) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const bool edgeX = x == r.left || x == r.right - 1, edgeY = y == r.top || y == r.bottom - 1;
                if (edgeX && edgeY) continue;
                c_.set(x, y, (edgeX || edgeY) ? rim : fill);
            }
    }
    void rule(int left, int right, int y) { c_.fill(left, y, right - left, 1, kRim); }

  private:
    const Canvas& atlas_;
    std::vector<HelpText>* texts_;
    Canvas c_;
};

// The title's background pattern all over, and one big plate on it.
void pageBackground(Sheet& s, const AtlasRect& page) {
    const AtlasRect tile = atlas::StagePattern(0, 16, 16);
    for (int y = page.top; y < page.bottom; y += 16)
        for (int x = page.left; x < page.right; x += 16) s.place(tile, x, y);
    s.plate({page.left + 8, page.top + 8, page.right - 8, page.bottom - 8}, kPlate, kRim);
}

// The tabs at the top; the page shown is the gold one.
void tabs(Sheet& s, const AtlasRect& page, int shown) {
    const char* names[hl::kTabCount] = {"HOW TO PLAY", "SETTINGS", "RECORDS"};
    for (int i = 0; i < hl::kTabCount; ++i) {
        const AtlasRect tab{page.left + hl::kTabLeft[i], page.top + 14, page.left + hl::kTabRight[i], page.top + 42};
        s.plate(tab, i == shown ? pal::Gold : kPlate, i == shown ? pal::GoldLight : kRim);
        s.writeCentred(names[i], tab, i == shown ? kOnGold : kBody);
    }
    s.rule(page.left + 16, page.right - 16, page.top + 48);
}

void creatureAt(Sheet& s, int species, int color, int x, int y) {
    s.place(atlas::CreatureColorLayer(species, color), x, y);
    s.place(atlas::CreaturePoseLayer(species, /*Down*/ 3, 0), x, y);
}

void howToPlayPage(Sheet& s) {
    const AtlasRect& page = hs::HowToPlayPage;
    const AtlasRect text{page.left + 16, page.top, page.right - 16, page.bottom};
    pageBackground(s, page);
    tabs(s, page, 0);
    const int x = text.left;
    s.write("KNOCK EVERY OTHER CREATURE OUT OF THE MAZE.", x, 58, kBody, text);
    s.write("MEET ONE ON YOUR ROW OR COLUMN: THE COLOR THAT", x, 76, kBody, text);
    s.write("BEATS THE OTHER WINS. EQUAL COLORS PASS.", x, 94, kBody, text);
    // The player's own creature, named, beside the words that speak of "you".
    const int youX = text.right - 46;
    creatureAt(s, /*the player*/ 0, 1, youX, 56);
    s.write("YOU", youX + 15 - textInkWidth("YOU", kGold) / 2, 92, kGold, text);

    // The cycle of the three colors on one creature, so that only its color counts.
    struct Step {
        int color;
        const char* name;
        uint32_t top, bottom;
    };
    const Step cycle[4] = {{1, "RED", 0xFFFFB4C8u, 0xFFFF8CA8u},
                           {2, "GREEN", 0xFFC8F4A0u, 0xFF9CDC64u},
                           {3, "BLUE", 0xFFD0D4FFu, 0xFFACB4FFu},
                           {1, "RED", 0xFFFFB4C8u, 0xFFFF8CA8u}};
    const int beatsWidth = textInkWidth("BEATS", kBody), gap = 18;
    const int rowWidth = 4 * 30 + 3 * (beatsWidth + 2 * gap);
    int cx = page.left + (page.width() - rowWidth) / 2;
    for (int i = 0; i < 4; ++i) {
        creatureAt(s, 1, cycle[i].color, cx, 114);
        const TextStyle name = lettering(cycle[i].top, cycle[i].bottom);
        s.write(cycle[i].name, cx + 15 - textInkWidth(cycle[i].name, name) / 2, 146, name, text);
        cx += 30;
        if (i < 3) {
            s.write("BEATS", cx + gap, 122, kGold, text);
            cx += beatsWidth + 2 * gap;
        }
    }

    // Paint cans, then the clock, each with the game's own pictures.
    for (int p = 0; p < 3; ++p) s.place(atlas::PickupIcon(p), x + 32 * p, 170);
    s.write("A PAINT CAN GIVES ITS COLOR TO WHOEVER", x + 112, 172, kBody, text);
    s.write("TAKES IT: YOU OR ANOTHER CREATURE.", x + 112, 190, kBody, text);
    s.place(atlas::TimeLabel, x, 220);
    for (int n = 0; n < 3; ++n) s.place(atlas::SmallDigit(n == 0 ? 1 : 0), x + 44 + 16 * n, 216);
    s.write("100 SECONDS A STAGE. THE TIME LEFT", x + 112, 214, kBody, text);
    s.write("AT A CLEAR IS BONUS. AT 0, THEY HURRY.", x + 112, 232, kBody, text);

    // Two tips from the first games.
    s.write("A CREATURE MAY APPEAR RIGHT BESIDE YOU: MOVE AT ONCE.", x, 256, kGold, text);
    s.write("SAME COLOR AS THE LAST CREATURE?", x, 276, kGold, text);
    s.write("TAKE THE CAN THAT BEATS IT.", x, 294, kGold, text);

    // Keys and pad buttons.
    s.rule(x, text.right, hl::kHowToFirstKeyRowY - 26);
    const int keyboardX = hl::kHowToKeysX, padX = hl::kHowToPadX;
    s.write("KEYBOARD", keyboardX, hl::kHowToFirstKeyRowY - 20, kGold, text);
    s.write("GAME PAD", padX, hl::kHowToFirstKeyRowY - 20, kGold, text);
    struct Line {
        const char* what;
        const char* keys;
        const char* pad;
    };
    // The keys for walking and choosing, and the pad's choosing button, are drawn by the screen
    // as they are bound.
    const Line lines[] = {{"WALK, MENUS", "", "STICK, D-PAD"},
                          {"CHOOSE, PAUSE", "", ""},
                          {"HELP, SETTINGS", "F1", "BACK"},
                          {"FULLSCREEN", "F11, ALT+ENTER", ""},
                          {"QUIT AT ONCE", "ESC", ""}};
    int y = hl::kHowToFirstKeyRowY;
    for (const Line& line : lines) {
        s.write(line.what, x, y, kBody, {x, 0, keyboardX - 8, 480});
        if (*line.keys) s.write(line.keys, keyboardX, y, kKey, {keyboardX, 0, padX - 8, 480});
        if (*line.pad) s.write(line.pad, padX, y, kKey, text);
        y += hl::kHowToRowPitch;
    }

    // The foot: how to close, and the choices (the screen frames the chosen one).
    s.rule(x, text.right, hl::kBandY - 4);
    s.write("F1 OR BACK: CLOSE", x, hl::kBandY + 13, kBody, {x, hl::kBandY, hl::kHowToChoiceX[0] - 4, 480});
    const char* choices[hl::kHowToChoiceCount] = {"SETTINGS", "RECORDS", "BACK"};
    for (int i = 0; i < hl::kHowToChoiceCount; ++i)
        s.write(choices[i], hl::kHowToChoiceX[i] + hl::kChoiceTextX, hl::kHowToChoiceY + 7, kGold,
                {hl::kHowToChoiceX[i], hl::kHowToChoiceY, hl::kHowToChoiceX[i] + hs::ItemFrame.width(), 480});
}

void settingsPage(Sheet& s) {
    const AtlasRect& page = hs::SettingsPage;
    const AtlasRect text{page.left + 16, page.top, page.right - 16, page.bottom};
    pageBackground(s, page);
    tabs(s, page, 1);
    // The lines' names and values are drawn by the screen, from its table of lines.
    const int x = text.left;
    s.rule(x, text.right, hl::kSettingsFootY);
    int y = hl::kSettingsFootY + 7;
    for (const char* note :
         {"UP, DOWN: CHOOSE A LINE. LEFT, RIGHT: CHANGE IT.", "ON A KEY LINE: RETURN, THEN THE NEW KEY.",
          "F1 OR PAD BACK: CLOSE. ESC: QUIT THE GAME.", "EVERY CHANGE IS KEPT AT ONCE IN SETTINGS.TXT."}) {
        s.write(note, x, y, kBody, text);
        y += 17;
    }
}

// The records' columns' headings at `y` on the page, and a rule under them.
void recordHeadings(Sheet& s, const AtlasRect& page, int y) {
    const AtlasRect text{page.left + 16, page.top, page.right - 16, page.bottom};
    for (int i = 0; i < hl::RecordColumnCount; ++i)
        if (*hl::kRecordHeadings[i])
            s.write(hl::kRecordHeadings[i], page.left + hl::kRecordColumnX[i], page.top + y, kBody, text);
    s.rule(text.left, text.right, page.top + y + hl::kRecordRuleDown);
}

// The records: the tabs, the columns' headings, and how to leave.
void recordsPage(Sheet& s) {
    const AtlasRect& page = hs::RecordsPage;
    const AtlasRect text{page.left + 16, page.top, page.right - 16, page.bottom};
    pageBackground(s, page);
    tabs(s, page, 2);
    recordHeadings(s, page, hl::kRecordHeadingY);
    s.rule(text.left, text.right, page.top + hl::kRecordsFootY);
    // The second and fourth notes depend on where the screen was opened: the screen writes them.
    s.write("THE TEN BEST GAMES, KEPT IN RECORDS.TXT.", text.left, page.top + hl::recordsNoteY(0), kBody, text);
    s.write("F1 OR PAD BACK: CLOSE. ESC: QUIT THE GAME.", text.left, page.top + hl::recordsNoteY(2), kBody, text);
}

// The results card: a heading, the records' headings and the rules; the lines and the games
// are written at run time.
void resultsPage(Sheet& s) {
    const AtlasRect& page = hs::ResultsPage;
    pageBackground(s, page);
    s.writeCentred("GAME RESULTS", {page.left + 16, page.top + 14, page.right - 16, page.top + 42}, kGold);
    s.rule(page.left + 16, page.right - 16, page.top + hl::kResultsHeadingBottom);
    recordHeadings(s, page, hl::kResultsTableHeadingY);
    s.rule(page.left + 16, page.right - 16, page.top + hl::kResultsFootY);
}

// The letters the screen writes with: one strip per color, each glyph in its cell.
void glyphStrips(Sheet& s) {
    const TextStyle styles[int(hs::TextColor::Count)] = {kBody, kGold, kKey};
    for (int color = 0; color < int(hs::TextColor::Count); ++color) {
        const GlyphStrip strip = hs::TextStrip(hs::TextColor(color));
        for (int i = 0; i < kTextGlyphCount; ++i)
            s.canvas().blendOver(renderText(std::string(1, kTextGlyphs[i]), styles[color]), strip.left + i * kTextCell,
                                 strip.top);
    }
}

void pieces(Sheet& s, const Canvas& atlas) {
    Canvas& c = s.canvas();
    // The first start's foot: the tabs switch, any other key or button goes on to the title.
    c.fill(hs::FirstStartBand, kPlate);
    s.writeCentred("LEFT, RIGHT: SETTINGS. ANY OTHER KEY TO GO ON", hs::FirstStartBand, kGold);

    s.place(atlas::MenuCursor, hs::Cursor.left, hs::Cursor.top);
    for (const AtlasRect& frame : {hs::RowFrame, hs::ItemFrame, hs::LetterFrame})
        for (int y = frame.top; y < frame.bottom; ++y)
            for (int x = frame.left; x < frame.right; ++x) {
                const bool rim =
                    x < frame.left + 2 || x >= frame.right - 2 || y < frame.top + 2 || y >= frame.bottom - 2;
                const bool corner =
                    (x == frame.left || x == frame.right - 1) && (y == frame.top || y == frame.bottom - 1);
                if (rim && !corner) c.set(x, y, pal::Gold);
            }
    // The steps of a volume bar: a gold block lit from above, or an empty dark one.
    const AtlasRect on = hs::BarStep(true), off = hs::BarStep(false);
    s.plate(on, pal::Gold, pal::Ink);
    c.fill(on.left + 1, on.top + 1, on.width() - 2, 3, pal::GoldLight);
    s.plate(off, kStepOff, kRim);
    glyphStrips(s);
    (void)atlas;
}

}  // namespace

Canvas drawHelpSheet(const Canvas& atlas, std::vector<HelpText>* texts) {
    Sheet s(atlas, texts);
    howToPlayPage(s);
    settingsPage(s);
    resultsPage(s);
    recordsPage(s);
    pieces(s, atlas);
    return s.canvas();
}

}  // namespace art
