// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What the software renderer puts on screen: the color key, tints, blending
// order, and the board cache against drawing every sprite.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "render/graphics_device.h"
#include "render/sprite_batch.h"
#include "tests/render/frame_test_support.h"
#include "tests/render/render_test_support.h"
#include "tests/render/sample_states.h"
#include "tests/render/synthetic_atlas.h"
#include "tests/support/scratch_dir.h"

namespace {

// Every pixel of an empty frame has this color, as the test of sprites without area checks, so a
// hidden texel leaves it on screen.
constexpr uint32_t kBlue = 0x0000FF;
// Hand-placed texels in the bottom row of the synthetic atlas.
constexpr int kRow = 1023;
constexpr AtlasRect kKeyStrip{0, kRow, 4, kRow + 1};   // FFFFFFFF, FFFFFFFE, FEFFFFFF, 80FFFFFF
constexpr AtlasRect kRed{4, kRow, 5, kRow + 1};        // opaque red
constexpr AtlasRect kHalfGreen{5, kRow, 6, kRow + 1};  // green at alpha 0x80
constexpr AtlasRect kRedBlock{8, kRow - 3, 12, kRow + 1};

// One file per process: ctest runs each test in its own process, side by side.
std::string atlasPath() { return testing::TempDir() + "pimble_device_atlas_" + std::to_string(getpid()) + ".png"; }

// Largest difference over the low three bytes, one channel at a time, with the top byte ignored:
// 0x7E7F00 against 0x7F7F00 gives 1.
int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return worst;
}

class DevicePixels : public ::testing::Test {
  protected:
    // Builds the atlas once for the whole suite: the synthetic atlas with the texels of the
    // constants above written over it, saved to this process's file, which each test then loads in
    // SetUp.
    static void SetUpTestSuite() {
        SDL_Surface* atlasSurface = makeSyntheticAtlas(7);
        setAtlasPixel(atlasSurface, 0, kRow, 0xFFFFFFFF);
        setAtlasPixel(atlasSurface, 1, kRow, 0xFFFFFFFE);
        setAtlasPixel(atlasSurface, 2, kRow, 0xFEFFFFFF);
        setAtlasPixel(atlasSurface, 3, kRow, 0x80FFFFFF);
        setAtlasPixel(atlasSurface, 4, kRow, 0xFFFF0000);
        setAtlasPixel(atlasSurface, 5, kRow, 0x8000FF00);
        for (int x = 8; x < 12; ++x)
            for (int y = kRow - 3; y <= kRow; ++y) setAtlasPixel(atlasSurface, x, y, 0xFFFF0000);
        ASSERT_TRUE(saveAtlasPng(atlasSurface, atlasPath())) << IMG_GetError();
        SDL_FreeSurface(atlasSurface);
    }
    static void TearDownTestSuite() { std::remove(atlasPath().c_str()); }
    // The state is reset before the device is made and the batch emptied, so no sprite of an
    // earlier test is drawn.
    void SetUp() override {
        game = GameState{};
        ASSERT_EQ(initOffscreenGraphics(atlasPath().c_str()), 0);
        frameBatch.clear();
    }
    void TearDown() override { releaseGraphics(); }

    // Draws a single sprite at (10, 10) and returns the pixel under its first texel.
    uint32_t drawOne(const AtlasRect& rect, uint32_t color) {
        frameBatch.clear();
        drawSprite(rect, 10, 10, color);
        renderBatch();
        return pixelAt(10, 10);
    }
};

// Texels 0 to 3 of the key strip land on pixels 10 to 13: only the first, exactly 0xFFFFFFFF,
// leaves the background showing, while one bit less in blue or in alpha, or half alpha, is drawn.
TEST_F(DevicePixels, OnlyExactOpaqueWhiteIsTransparent) {
    frameBatch.clear();
    drawSprite(kKeyStrip, 10, 10, kOpaqueWhite);
    ASSERT_EQ(renderBatch(), 0);
    EXPECT_EQ(pixelAt(10, 10), kBlue);
    EXPECT_EQ(pixelAt(11, 10), 0xFFFFFEu);
    EXPECT_LE(channelDistance(pixelAt(12, 10), 0xFEFEFE), 2);  // nearly opaque white, not hidden
    EXPECT_EQ(pixelAt(13, 10), 0x7F7FFDu);                     // half white over blue
}

// Only the low byte of the alpha counts: -1 and 0x1FF both give 0xFF and draw full red, 256 gives
// 0 and leaves blue, and 128 mixes red and blue about half and half.
TEST_F(DevicePixels, TintKeepsTheLowEightBits) {
    struct Case {
        int32_t alpha;
        uint32_t expected;
    };
    for (Case c : {Case{-1, 0xFF0000}, Case{255, 0xFF0000}, Case{0x1FF, 0xFF0000}, Case{0, kBlue}, Case{256, kBlue},
                   Case{128, 0x80007F}})
        EXPECT_LE(channelDistance(drawOne(kRed, tint(c.alpha)), c.expected), 1) << c.alpha;
    EXPECT_EQ(drawOne(kRed, kOpaqueWhite), 0xFF0000u);
}

// Sprites blend in batch order: at (10, 10) the half green goes over red, at (20, 10) the opaque
// red drawn last hides the green.
TEST_F(DevicePixels, LaterSpritesBlendOverEarlierOnes) {
    frameBatch.clear();
    drawSprite(kRed, 10, 10, kOpaqueWhite);
    drawSprite(kHalfGreen, 10, 10, kOpaqueWhite);
    drawSprite(kHalfGreen, 20, 10, kOpaqueWhite);
    drawSprite(kRed, 20, 10, kOpaqueWhite);
    renderBatch();
    EXPECT_LE(channelDistance(pixelAt(10, 10), 0x7E7F00), 1);  // half green over red
    EXPECT_EQ(pixelAt(20, 10), 0xFF0000u);                     // red covers the green
}

TEST_F(DevicePixels, SpritesWithoutAreaDrawNothing) {
    // The empty frame is taken first as the reference: 640 by 480 pixels, all background.
    const auto blank = [] {
        renderBatch();
        return grabPixels();
    }();
    ASSERT_EQ(blank.size(), 640u * 480);
    for (uint32_t p : blank) ASSERT_EQ(p, kBlue);
    frameBatch.clear();
    // Neither rectangle has area, one with its bottom above its top, the other with zero width, so
    // the frame must equal the empty one.
    drawSprite({8, 1020, 12, 1018}, 10, 10, kOpaqueWhite);     // a creature early in its rise
    drawSprite({400, 320, 400, 344}, 528, 226, kOpaqueWhite);  // zero life icons
    renderBatch();
    EXPECT_EQ(countDifferences(grabPixels(), blank), 0u);
}

// A 4 by 4 block at (30.7, 40.2) covers exactly 16 pixels, from (30, 40) to (33, 43), so a
// fractional position neither grows nor shrinks it.
TEST_F(DevicePixels, SpritesKeepTheirSizeAtFractionalPositions) {
    frameBatch.clear();
    drawSprite(kRedBlock, 30.7f, 40.2f, kOpaqueWhite);
    renderBatch();
    size_t red = 0;
    for (uint32_t p : grabPixels()) red += p == 0xFF0000;
    EXPECT_EQ(red, 16u);
    EXPECT_EQ(pixelAt(30, 40), 0xFF0000u);
    EXPECT_EQ(pixelAt(33, 43), 0xFF0000u);
}

// A missing file and a 512 by 512 atlas are both refused with a negative result; after
// releaseGraphics no device is left and renderFrame reports a negative result too.
TEST(DeviceSetUp, RefusesMissingOrWronglySizedAtlas) {
    EXPECT_LT(initOffscreenGraphics((testing::TempDir() + "no_such_atlas.png").c_str()), 0);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
    ScratchDir scratch("pimble-device");
    const std::string path = scratch.file("small_atlas.png");
    ASSERT_TRUE(saveAtlasPng(small, path));
    SDL_FreeSurface(small);
    EXPECT_LT(initOffscreenGraphics(path.c_str()), 0);
    std::remove(path.c_str());
    releaseGraphics();
    EXPECT_EQ(game.graphics, nullptr);
    EXPECT_LT(renderFrame(), 0);
}

struct BoardCase {
    const char* name;
    void (*set)();
};

// Each scene is drawn once with the board cache off as the reference, then twice with it on; both
// cached frames must match the reference pixel for pixel.
TEST_F(DevicePixels, CachedBoardIsPixelIdenticalToDrawingEverySprite) {
    const BoardCase cases[] = {
        {"title",
         [] {
             setSampleTitle();
             game.menuCursor = 2;
         }},
        {"title fading",
         [] {
             setSampleTitle();
             game.fadeState = FadeState::FadeOut;
             game.fadeLevel = 60.2f;
         }},
        {"play", [] { setBusyPlay(Scene::Play, FadeState::NoFade); }},
        {"play fading in", [] { setBusyPlay(Scene::Play, FadeState::FadeIn); }},
        {"pause fading out", [] { setBusyPlay(Scene::Pause, FadeState::FadeOut); }},
    };
    for (const BoardCase& c : cases) {
        c.set();
        setBoardCacheEnabled(false);
        ASSERT_EQ(renderFrame(), 0);
        const auto uncached = grabPixels();
        setBoardCacheEnabled(true);
        renderFrame();  // draws the cache
        EXPECT_EQ(countDifferences(grabPixels(), uncached), 0u) << c.name;
        renderFrame();  // reuses it
        EXPECT_EQ(countDifferences(grabPixels(), uncached), 0u) << c.name;
    }
}

TEST_F(DevicePixels, BoardCacheIsRedrawnOnlyWhenTheBoardChanges) {
    setBusyPlay(Scene::Play, FadeState::NoFade);
    // Applies one change, renders one frame and returns the running count of board rebuilds, so
    // each step's expected number is cumulative.
    const auto rebuildsAfter = [](void (*change)()) {
        change();
        renderFrame();
        return game.graphics->boardRebuilds;
    };
    struct Step {
        const char* name;
        void (*change)();
        int32_t rebuilds;
    };
    // Score, clocks, creature positions, fade level and phase leave the cached board as it is;
    // scene, a wall, fade state, wall style and stage each force one rebuild, as does a reported
    // target reset, while restoreDevice with nothing reported does not.
    const Step steps[] = {
        {"first frame", [] {}, 1},
        {"same state", [] {}, 1},
        {"score, clocks, creatures, fade level",
         [] {
             game.score += 5;
             game.introClock = 200;
             game.creatures[0].x += 3;
             game.fadeLevel = 20;
             game.phase = 0.1f;
         },
         1},
        {"pause", [] { game.scene = Scene::Pause; }, 2},
        {"wall", [] { hWall(4, 5) = 1 - hWall(4, 5); }, 3},
        {"fade state", [] { game.fadeState = FadeState::FadeOut; }, 4},
        {"wall style", [] { game.wallStyle = 2; }, 5},
        {"stage", [] { game.stage = 14; }, 6},
        {"targets reset",
         [] {
             noteRenderReset(false);
             restoreDevice();
         },
         7},
        {"nothing reported", [] { restoreDevice(); }, 7},
    };
    for (const Step& s : steps) EXPECT_EQ(rebuildsAfter(s.change), s.rebuilds) << s.name;
}

// After a reported device reset restoreDevice makes the atlas texture again and clears both lost
// flags; the next frame rebuilds the board once and draws the same pixels as before.
TEST_F(DevicePixels, DeviceResetRecreatesTheTextures) {
    setBusyPlay(Scene::Play, FadeState::FadeIn);
    renderFrame();
    const auto before = grabPixels();
    noteRenderReset(true);
    restoreDevice();
    EXPECT_NE(game.graphics->atlasTexture, nullptr);
    EXPECT_FALSE(game.graphics->deviceLost);
    EXPECT_FALSE(game.graphics->targetsLost);
    const int32_t rebuilds = game.graphics->boardRebuilds;
    renderFrame();
    EXPECT_EQ(game.graphics->boardRebuilds, rebuilds + 1);
    EXPECT_EQ(countDifferences(grabPixels(), before), 0u);
}

}  // namespace
