// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen's image: the built file is what the code draws, at the size the
// screen cuts it at; every text is readable at 1x (at least 8 pixels tall, 4.5:1 against what
// lies behind it); and every value the screen draws over a page lands on plain plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/help_menu.h"
#include "app/results_card.h"
#include "render/help_sheet.h"
#include "tools/atlas/atlas_art.h"
#include "tools/atlas/color_vision.h"
#include "tools/atlas/help_art.h"
#include "tools/atlas/pixel_font.h"
#include "tools/atlas/png_io.h"

namespace {

using art::Canvas;

struct Drawn {
    Canvas sheet;
    std::vector<art::HelpText> texts;
};

const Drawn& drawn() {
    static const Drawn d = [] {
        Drawn out;
        out.sheet = art::drawHelpSheet(art::drawAtlas(), &out.texts);
        return out;
    }();
    return d;
}

bool same(const AtlasRect& a, const AtlasRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(HelpImage, TheBuiltFileIsTheDrawingAtItsSize) {
    const Canvas file = art::loadPng(PIMBLE_HELP_PNG);
    ASSERT_EQ(file.width, kHelpSheetWidth);
    ASSERT_EQ(file.height, kHelpSheetHeight);
    EXPECT_TRUE(file.px == drawn().sheet.px) << "help.png differs from what the code draws";
}

// Inside each text's box there are the letters and the one color around them: the letters must
// stand at least 8 pixels tall and at 4.5:1 or more against it.
TEST(HelpImage, EveryTextIsTallAndContrastedEnoughToReadAt1x) {
    const Canvas& sheet = drawn().sheet;
    ASSERT_GT(drawn().texts.size(), 30u);
    for (const art::HelpText& t : drawn().texts) {
        SCOPED_TRACE(t.text);
        const uint32_t around = sheet.get(t.left, t.top);
        ASSERT_EQ(around >> 24, 0xFFu) << "text stands on an opaque color";
        double worst = 21;
        int firstRow = -1, lastRow = -1;
        for (int y = t.top; y < t.bottom; ++y)
            for (int x = t.left; x < t.right; ++x) {
                const uint32_t p = sheet.get(x, y);
                if (p == around) continue;
                worst = std::min(worst, art::cv::contrastRatio(p, around));
                if (firstRow < 0) firstRow = y;
                lastRow = y;
            }
        ASSERT_GE(firstRow, 0) << "no letters";
        EXPECT_GE(lastRow - firstRow + 1, 8) << "letters shorter than 8 pixels";
        EXPECT_GE(worst, 4.5) << "letters against " << std::hex << around;
    }
}

// The pages drawn over at run time, the records and the results card, at their longest: every
// letter lands on plain plate (no heading, rule or note under it) inside the screen.
TEST(HelpImage, RecordsAndResultsLandOnPlainPlate) {
    const Canvas& sheet = drawn().sheet;
    HelpMenu menu;
    openHelpMenu(menu, false);
    menu.page = HelpPage::Records;
    for (int i = 0; i < 10; ++i)
        menu.records.push_back({99999900 - i * 100, 30 - i, "2026-12-14_23-59-5" + std::to_string(i), 99 * 3600 - 1,
                                i % 2 ? "WWW" : "MMM"});
    ResultsCard card;
    openResultsCard(card, {99999900, 30, "2026-12-14_23-59-59", 99 * 3600 - 1, "WWW"}, true, menu.records, 0, 99999900,
                    "the best score could not be saved");
    const struct {
        const char* what;
        AtlasRect page;
        std::vector<Sprite> sprites;
    } screens[] = {
        {"records", helpsheet::RecordsPage, helpScreenSprites(menu, Settings{}, 8)},
        {"results", helpsheet::ResultsPage, resultsCardSprites(card, "Return, Keypad Enter, PAD rightshoulder")},
    };
    for (const auto& screen : screens) {
        const uint32_t plate = sheet.get(screen.page.left + 628, screen.page.top + 60);
        ASSERT_GT(screen.sprites.size(), 100u) << screen.what;
        EXPECT_TRUE(same(screen.sprites[0].rect, screen.page)) << screen.what;
        for (size_t i = 1; i < screen.sprites.size(); ++i) {
            const Sprite& sp = screen.sprites[i];
            if (same(sp.rect, helpsheet::LetterFrame)) continue;
            EXPECT_GE(sp.x, 16) << screen.what;
            EXPECT_LE(sp.x + sp.rect.width(), 624) << screen.what;
            for (int dy = 0; dy < sp.rect.height(); ++dy)
                for (int dx = 0; dx < sp.rect.width(); ++dx)
                    ASSERT_EQ(sheet.get(screen.page.left + int(sp.x) + dx, screen.page.top + int(sp.y) + dy), plate)
                        << screen.what << ": a letter at " << sp.x << "," << sp.y << " covers part of the page";
        }
    }
}

// Every sprite the screen draws for any line chosen and any values, on either page, lies inside
// the sheet and the screen, and the letters and values land on plain plate.
TEST(HelpImage, ValuesLandOnPlainPlateAndEverySpriteIsInsideTheSheetAndScreen) {
    const Canvas& sheet = drawn().sheet;
    for (const HelpPage page : {HelpPage::HowToPlay, HelpPage::Settings}) {
        const AtlasRect& shown = page == HelpPage::Settings ? helpsheet::SettingsPage : helpsheet::HowToPlayPage;
        const uint32_t plate = sheet.get(shown.left + 628, shown.top + 60);  // right of every text
        for (int line = 0; line < kSettingsLineCount; ++line)
            for (int v = 0; v <= 10; ++v) {
                HelpMenu menu;
                openHelpMenu(menu, false);
                menu.page = page;
                menu.line = line;
                menu.slot = v % 2;
                menu.waitingForKey = v == 5 && kSettingsLines[line].kind == LineKind::Keys;
                Settings s;
                s.musicVolume = v;
                s.effectsVolume = 10 - v;
                s.scale = 1 + v % 8;
                s.fullscreen = v % 2;
                if (v % 3 == 0) addLayoutAsSecondKeys(s.keys, *findKeyLayout("WASD"));
                if (v % 4 == 1) bindKey(s.keys, LogicalKey::Return, 1, SDLK_RSHIFT);  // a long name, cut
                const std::vector<Sprite> sprites = helpScreenSprites(menu, s, 8);
                ASSERT_FALSE(sprites.empty());
                for (size_t i = 0; i < sprites.size(); ++i) {
                    const Sprite& sp = sprites[i];
                    EXPECT_GE(sp.rect.left, 0);
                    EXPECT_LE(sp.rect.right, kHelpSheetWidth);
                    EXPECT_LE(sp.rect.bottom, kHelpSheetHeight);
                    EXPECT_GE(sp.x, 0);
                    EXPECT_LE(sp.x + sp.rect.width(), 640);
                    EXPECT_LE(sp.y + sp.rect.height(), 480);
                    // The page first, then the rest (the frames and cursor go over labels on purpose).
                    if (i == 0 || same(sp.rect, helpsheet::RowFrame) || same(sp.rect, helpsheet::Cursor) ||
                        same(sp.rect, helpsheet::ItemFrame) || same(sp.rect, helpsheet::FirstStartBand))
                        continue;
                    for (int dy = 0; dy < sp.rect.height(); ++dy)
                        for (int dx = 0; dx < sp.rect.width(); ++dx)
                            ASSERT_EQ(sheet.get(shown.left + int(sp.x) + dx, int(sp.y) + dy), plate)
                                << "a value at " << sp.x << "," << sp.y << " covers part of the page";
                }
            }
    }
}

// The strips the screen writes with hold each glyph of the pixel font in its cell, as wide as
// the text drawer takes it to be: ink inside (a glyph that fills its first and last columns, as
// most do, fills them here), none in the columns either side.
TEST(HelpImage, GlyphStripsHoldTheFontsGlyphsAtTheirWidths) {
    const Canvas& sheet = drawn().sheet;
    for (int i = 0; i < kTextGlyphCount; ++i) {
        const char ch = kTextGlyphs[i];
        int width = 0, height = 0;
        ASSERT_NE(art::glyphRows(art::Face::Regular, ch, &width, &height), nullptr) << ch;
        EXPECT_EQ(width, kTextGlyphColumns[i]) << "the drawer's width of '" << ch << "'";
        for (int color = 0; color < int(helpsheet::TextColor::Count); ++color) {
            const AtlasRect r = glyphRect(helpsheet::TextStrip(helpsheet::TextColor(color)), ch);
            ASSERT_EQ(r.width(), kTextGlyphColumns[i] * kTextScale) << ch;
            auto inkInColumn = [&](int x) {
                for (int y = r.top; y < r.bottom; ++y)
                    if ((sheet.get(x, y) >> 24) != 0) return true;
                return false;
            };
            if (ch == ' ') {
                EXPECT_FALSE(inkInColumn(r.left)) << "a space is empty";
                continue;
            }
            bool any = false;
            for (int x = r.left; x < r.right; ++x) any = any || inkInColumn(x);
            EXPECT_TRUE(any) << ch << " color " << color;
            if (ch != '1') {
                EXPECT_TRUE(inkInColumn(r.left)) << ch << " color " << color;
                EXPECT_TRUE(inkInColumn(r.right - 1)) << ch << " color " << color;
            }
            EXPECT_FALSE(inkInColumn(r.right)) << ch << " color " << color;
            EXPECT_FALSE(inkInColumn(r.left - 1)) << ch << " color " << color;
        }
    }
    // Letters drawn at run time read as the baked ones do: 8 pixels tall or more, and at 4.5:1
    // or more against the plate they go over.
    const uint32_t plate = sheet.get(helpsheet::SettingsPage.left + 628, 60);
    EXPECT_GE(kTextHeight, 8);
    for (int color = 0; color < int(helpsheet::TextColor::Count); ++color) {
        const GlyphStrip strip = helpsheet::TextStrip(helpsheet::TextColor(color));
        double worst = 21;
        for (int y = strip.top; y < strip.top + kTextHeight; ++y)
            for (int x = strip.left; x < strip.left + kTextStripWidth; ++x)
                if ((sheet.get(x, y) >> 24) == 0xFF)
                    worst = std::min(worst, art::cv::contrastRatio(sheet.get(x, y), plate));
        EXPECT_GE(worst, 4.5) << "strip " << color;
    }
}

// The chosen choice's frame and the first start's band, over How to play: each lies inside the
// page's plate, never over its rim.
TEST(HelpImage, HowToPlayFootPiecesStayInsideThePlate) {
    const Canvas& sheet = drawn().sheet;
    const AtlasRect& page = helpsheet::HowToPlayPage;
    // The rim has the color of the rule over the foot: along that rule and past its end, the
    // next pixel of that color is the rim; below the rule, likewise.
    const int midX = page.left + page.width() / 2, ruleY = helplayout::kBandY - 4;
    const uint32_t rim = sheet.get(midX, ruleY);
    auto nextRim = [&](int x, int y, int dx, int dy) {
        while (sheet.get(x, y) == rim) x += dx, y += dy;
        while (x >= page.left && x < page.right && y < page.bottom && sheet.get(x, y) != rim) x += dx, y += dy;
        return dx ? x : y;
    };
    const int left = nextRim(midX, ruleY, -1, 0), right = nextRim(midX, ruleY, 1, 0);
    const int bottom = nextRim(midX, ruleY + 1, 0, 1);
    ASSERT_GT(left, page.left) << "the plate is inset from the page";
    ASSERT_LT(right, page.right - 1);
    ASSERT_LT(bottom, page.bottom - 1);
    for (bool firstStart : {true, false})
        for (int choice = 0; choice < helplayout::kHowToChoiceCount; ++choice) {
            HelpMenu menu;
            openHelpMenu(menu, firstStart);
            menu.choice = choice;
            for (const Sprite& sp : helpScreenSprites(menu, Settings{}, 8)) {
                if (same(sp.rect, page)) continue;
                SCOPED_TRACE(testing::Message() << "first start " << firstStart << ", a piece at " << sp.x << ","
                                                << sp.y << " of " << sp.rect.width() << "x" << sp.rect.height());
                EXPECT_GT(int(sp.x), left);
                EXPECT_LT(int(sp.x) + sp.rect.width() - 1, right) << "over the plate's right rim at x " << right;
                EXPECT_LT(int(sp.y) + sp.rect.height() - 1, bottom) << "over the plate's bottom rim at y " << bottom;
            }
        }
}

}  // namespace
