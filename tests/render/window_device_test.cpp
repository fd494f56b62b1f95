// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The window path of the device, on SDL's dummy video driver: the atlas comes
// from "bitmap.png" in the current directory, and the window shows the same
// pixels as the offscreen surface.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "render/graphics_device.h"
#include "tests/render/render_test_support.h"
#include "tests/render/sample_states.h"
#include "tests/render/synthetic_atlas.h"

namespace {

class WindowDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Pimbleroo", 0, 0, kScreenWidth, kScreenHeight, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        directory = testing::TempDir() + "pimble-window-XXXXXX";
        ASSERT_NE(mkdtemp(directory.data()), nullptr);
        ASSERT_EQ(chdir(directory.c_str()), 0);
        game = GameState{};
    }
    void TearDown() override {
        releaseGraphics();
        if (window) SDL_DestroyWindow(window);
        std::remove((directory + "/bitmap.png").c_str());
        rmdir(directory.c_str());
        SDL_Quit();
    }
    void writeAtlas() {
        SDL_Surface* atlasSurface = makeSyntheticAtlas(3);
        ASSERT_TRUE(saveAtlasPng(atlasSurface, directory + "/bitmap.png"));
        SDL_FreeSurface(atlasSurface);
    }
    std::vector<uint32_t> readWindow() {
        std::vector<uint32_t> pixels(kScreenWidth * kScreenHeight);
        SDL_RenderReadPixels(game.graphics->renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), kScreenWidth * 4);
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
    SDL_Window* window = nullptr;
    std::string directory;
};

TEST_F(WindowDevice, FailsWithoutTheAtlasFile) { EXPECT_LT(initGraphics(window), 0); }

TEST_F(WindowDevice, DrawsWhatTheOffscreenSurfaceShows) {
    writeAtlas();
    setBusyPlay(Scene::Play, FadeState::FadeIn);
    ASSERT_EQ(initOffscreenGraphics("bitmap.png"), 0);
    renderFrame();
    const auto offscreen = grabPixels();
    releaseGraphics();

    ASSERT_EQ(initGraphics(window), 0);
    EXPECT_EQ(SDL_GetHint(SDL_HINT_RENDER_BATCHING), std::string("1"));
    EXPECT_EQ(game.graphics->offscreen, nullptr);
    setBusyPlay(Scene::Play, FadeState::FadeIn);
    // The dummy driver's software renderer keeps the window surface after presenting.
    ASSERT_EQ(renderFrame(), 0);
    EXPECT_EQ(countDifferences(readWindow(), offscreen), 0u);
    noteRenderReset(true);
    restoreDevice();
    ASSERT_EQ(renderFrame(), 0);
    EXPECT_EQ(countDifferences(readWindow(), offscreen), 0u);
}

// Whatever renderer SDL picks for the window (run under a display to try GL),
// the cached board gives the pixels of drawing every sprite.
TEST_F(WindowDevice, CachedBoardMatchesDrawingEverySpriteOnTheWindowRenderer) {
    writeAtlas();
    ASSERT_EQ(initGraphics(window), 0);
    setBusyPlay(Scene::Pause, FadeState::FadeOut);
    // Each way is drawn a few times so that every back buffer holds the same frame.
    const auto drawn = [this](bool cached) {
        setBoardCacheEnabled(cached);
        for (int i = 0; i < 3; ++i) {
            invalidatePresentedFrame();
            renderFrame();
        }
        return readWindow();
    };
    const auto uncached = drawn(false);
    EXPECT_EQ(countDifferences(drawn(true), uncached), 0u);
}

}  // namespace
