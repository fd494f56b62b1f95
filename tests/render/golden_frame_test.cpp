// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Whole frames drawn with the real atlas, compared with pictures that were
// looked at and approved. PIMBLE_UPDATE_GOLDENS=1 rewrites the pictures.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "game/initial_state.h"
#include "render/graphics_device.h"
#include "render/sprite_batch.h"
#include "rules/random.h"
#include "rules/stage_setup.h"
#include "tests/render/render_test_support.h"
#include "tests/render/sample_states.h"
#include "tests/support/scratch_dir.h"

namespace {

const std::string kAtlas = std::string(PIMBLE_RUN_DIR) + "/bitmap.png";
const std::string kGoldenDir = PIMBLE_GOLDEN_DIR;

std::vector<uint32_t> loadGolden(const std::string& path) {
    std::vector<uint32_t> pixels;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return pixels;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) pixels.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(rgb);
    return pixels;
}

class GoldenFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        // The build makes the atlas before this test; a missing one is a broken build, not a skip.
        ASSERT_EQ(access(kAtlas.c_str(), R_OK), 0) << "the atlas has not been built: " << kAtlas;
        game = GameState{};
        ASSERT_EQ(initOffscreenGraphics(kAtlas.c_str()), 0);
    }
    void TearDown() override { releaseGraphics(); }
    void startProgram();

    ScratchDir directory{"pimble-golden"};

    // Draws the frame both ways and compares it with the approved picture.
    void expectMatchesGolden(const std::string& name) {
        ASSERT_GE(game.highScore, game.score) << name << ": the loop pass never draws a best below the score";
        setBoardCacheEnabled(false);
        ASSERT_EQ(renderFrame(), 0);
        const auto uncached = grabPixels();
        setBoardCacheEnabled(true);
        renderFrame();
        EXPECT_EQ(countDifferences(grabPixels(), uncached), 0u) << name << ": cached and uncached differ";

        const std::string golden = kGoldenDir + "/" + name + ".png";
        const char* update = std::getenv("PIMBLE_UPDATE_GOLDENS");
        if (update && std::string(update) == "1") {
            ASSERT_EQ(saveOffscreenPng(golden.c_str()), 0);
            return;
        }
        const size_t differences = countDifferences(uncached, loadGolden(golden));
        if (differences != 0) {
            const std::string actual = testing::TempDir() + "actual-" + name + ".png";
            saveOffscreenPng(actual.c_str());
            ADD_FAILURE() << name << ": " << differences << " pixels differ from " << golden << "; drawn: " << actual;
        }
    }
};

// The title as start-up leaves it (in an empty directory: no high score file).
void GoldenFrames::startProgram() {
    resetGameKeepingDevice();
    ASSERT_TRUE(directory.enter());
    seedRandom(1);
    initGameState();
}

TEST_F(GoldenFrames, TitleFrame) {
    startProgram();
    game.score = 2468;
    game.highScore = 2468;  // a best just made: the loop pass raises it before drawing
    expectMatchesGolden("title");
}

TEST_F(GoldenFrames, TitleFadingOutWithQuitChosen) {
    startProgram();
    game.menuCursor = 2;
    game.fadeState = FadeState::FadeOut;
    game.fadeLevel = 100.5f;
    expectMatchesGolden("title-fading");
}

TEST_F(GoldenFrames, BusyPlayFrame) {
    setBusyPlay(Scene::Play, FadeState::NoFade);
    expectMatchesGolden("play");
}

// Stage 3 as its setup leaves it, a second into the intro.
TEST_F(GoldenFrames, StageThreeAtItsStart) {
    startProgram();
    game.scene = Scene::Play;
    game.stage = 3;
    setupStage();
    game.lives = 2;
    game.score = 1500;
    game.highScore = 1500;
    game.introClock = 100;
    expectMatchesGolden("stage3-start");
}

TEST_F(GoldenFrames, PauseFrameDuringFadeOut) {
    setBusyPlay(Scene::Pause, FadeState::FadeOut);
    game.menuCursor = 2;
    expectMatchesGolden("pause-fading");
}

}  // namespace
