// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The words a player must read to find help and to go on (the title's footer, the pause heading,
// the game over and stage clear banners), measured where they are seen: in whole frames drawn
// with the real atlas. Each says what it must, and every letter stands at least 7 pixels tall at
// 4.5:1 or more against the pixels around it on the screen.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "render/graphics_device.h"
#include "render/sprite_batch.h"
#include "tests/render/render_test_support.h"
#include "tests/render/sample_states.h"
#include "tools/atlas/art_palette.h"
#include "tools/atlas/color_vision.h"
#include "tools/atlas/pixel_font.h"

namespace {

const std::string kAtlas = std::string(PIMBLE_RUN_DIR) + "/bitmap.png";

// The atlas as ARGB values, row by row.
struct AtlasPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * width + x]; }
};

AtlasPixels loadAtlas() {
    AtlasPixels a;
    SDL_Surface* loaded = IMG_Load(kAtlas.c_str());
    if (!loaded) return a;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    a.width = argb->w, a.height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        a.px.insert(a.px.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return a;
}

// A letter's pixel: anything drawn but the plates, their rims and the outlines.
bool isInk(uint32_t p) {
    return p != kAtlasColorKey && (p >> 24) != 0 && p != art::pal::PlateFill && p != art::pal::PlateRim &&
           p != art::pal::Ink;
}

using Mask = std::vector<std::vector<bool>>;  // [y][x]

Mask inkOf(const AtlasPixels& atlas, const AtlasRect& r) {
    Mask m(r.height(), std::vector<bool>(r.width(), false));
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) m[y][x] = isInk(atlas.at(r.left + x, r.top + y));
    return m;
}

// The word in the game's capitals at their own size, found letter for letter in the ink.
bool spells(const Mask& ink, const std::string& word) {
    art::TextStyle plain;
    plain.scaleX = plain.scaleY = 1, plain.spacing = 1, plain.outline = 0;
    const art::Canvas w = art::renderText(word, plain);
    const int rows = int(ink.size()), cols = rows ? int(ink[0].size()) : 0;
    for (int oy = 0; oy + w.height <= rows; ++oy)
        for (int ox = 0; ox + w.width <= cols; ++ox) {
            bool match = true;
            for (int y = 0; y < w.height && match; ++y)
                for (int x = 0; x < w.width && match; ++x) match = ((w.get(x, y) >> 24) != 0) == ink[oy + y][ox + x];
            if (match) return true;
        }
    return false;
}

struct Case {
    const char* name;
    AtlasRect region;
    std::function<void()> setState;
    std::vector<std::string> words;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"title footer", atlas::TitleFooter, [] { setSampleTitle(); }, {"F1", "BACK", "HELP", "SETTINGS"}},
        {"pause heading",
         atlas::PauseHeading,
         [] { setBusyPlay(Scene::Pause, FadeState::NoFade); },
         {"F1", "BACK", "HELP", "SETTINGS"}},
        {"game over",
         atlas::GameOverMessage,
         [] {
             setBusyPlay(Scene::Play, FadeState::NoFade);
             game.clearClock = 0;
             game.gameOverClock = 300;
         },
         {"RETURN"}},
        {"stage clear",
         atlas::ClearMessage,
         [] {
             setBusyPlay(Scene::Play, FadeState::NoFade);
             game.gameOverClock = 0;
             game.clearClock = 300;
         },
         {"TIME", "LEFT", "POINTS"}},
    };
    return all;
}

class ReadableText : public ::testing::TestWithParam<size_t> {
  protected:
    void SetUp() override {
        if (access(kAtlas.c_str(), R_OK) != 0) GTEST_SKIP() << "the atlas has not been built: " << kAtlas;
        game = GameState{};
        ASSERT_EQ(initOffscreenGraphics(kAtlas.c_str()), 0);
        atlas_ = loadAtlas();
        ASSERT_GT(atlas_.width, 0);
    }
    void TearDown() override { releaseGraphics(); }
    AtlasPixels atlas_;
};

TEST_P(ReadableText, SaysItsWordsTallAndContrastedOnTheScreen) {
    const Case& c = cases()[GetParam()];
    SCOPED_TRACE(c.name);
    const Mask ink = inkOf(atlas_, c.region);
    for (const std::string& word : c.words) EXPECT_TRUE(spells(ink, word)) << "does not say " << word;

    // Every line of letters is at least 7 rows tall.
    int run = 0, shortest = 1000;
    for (size_t y = 0; y <= ink.size(); ++y) {
        const bool any = y < ink.size() && std::find(ink[y].begin(), ink[y].end(), true) != ink[y].end();
        if (any) ++run;
        else if (run > 0) {
            EXPECT_GE(run, 7) << "a line of letters " << run << " rows tall ending at row " << y;
            shortest = std::min(shortest, run);
            run = 0;
        }
    }

    // Where the frame shows it, whole.
    c.setState();
    buildFrame();
    const Sprite* shown = nullptr;
    for (const Sprite& s : frameBatch)
        if (s.rect.left == c.region.left && s.rect.top == c.region.top && s.rect.right == c.region.right &&
            s.rect.bottom == c.region.bottom)
            shown = &s;
    ASSERT_NE(shown, nullptr) << "the frame does not show it";
    ASSERT_EQ(shown->color, kOpaqueWhite) << "shown faded";
    const int sx = int(shown->x), sy = int(shown->y);
    ASSERT_EQ(renderFrame(), 0);
    const std::vector<uint32_t> frame = grabPixels();
    auto screen = [&](int x, int y) { return 0xFF000000u | frame[size_t(sy + y) * kScreenWidth + sx + x]; };

    // Each letter's pixel against each pixel beside it that is not a letter's.
    double worst = 21;
    int worstX = 0, worstY = 0;
    for (int y = 0; y < c.region.height(); ++y)
        for (int x = 0; x < c.region.width(); ++x) {
            if (!ink[y][x]) continue;
            const int near[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : near) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= c.region.width() || n[1] >= c.region.height()) continue;
                if (ink[n[1]][n[0]]) continue;
                const double ratio = art::cv::contrastRatio(screen(x, y), screen(n[0], n[1]));
                if (ratio < worst) worst = ratio, worstX = x, worstY = y;
            }
        }
    std::printf("%s: letters at least %d px tall, contrast at least %.2f:1\n", c.name, shortest, worst);
    EXPECT_GE(worst, 4.5) << "a letter's pixel at " << worstX << "," << worstY << " of the region shows " << std::hex
                          << screen(worstX, worstY);
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadableText, ::testing::Range(size_t{0}, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string n = cases()[info.param].name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

}  // namespace
