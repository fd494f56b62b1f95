// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The picture on outputs bigger than 640 x 480 (a scaled window, fullscreen, a HiDPI screen):
// the 640 x 480 frame enlarged by a whole factor, pixel for pixel, centred on black. And the
// frame that did not change is neither drawn nor presented again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/graphics_device.h"
#include "tests/render/render_test_support.h"
#include "tests/render/sample_states.h"
#include "tests/render/synthetic_atlas.h"
#include "tests/support/scratch_dir.h"

namespace {

struct StateCase {
    const char* name;
    void (*set)();
};

const StateCase kStates[] = {
    {"title", [] { setSampleTitle(); }},
    {"play fading in", [] { setBusyPlay(Scene::Play, FadeState::FadeIn); }},
    {"pause", [] { setBusyPlay(Scene::Pause, FadeState::NoFade); }},
};

class ScreenScaling : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.enter());
        // The atlas is built from a fixed seed, so every test and every run loads the same pixels.
        SDL_Surface* atlasSurface = makeSyntheticAtlas(11);
        ASSERT_TRUE(saveAtlasPng(atlasSurface, scratch.file("bitmap.png")));
        SDL_FreeSurface(atlasSurface);
        // The global game is reset to a default GameState, so no state carries over from an
        // earlier test.
        game = GameState{};
    }
    void TearDown() override { releaseGraphics(); }

    // Releases any device first, so calls in a row at different output sizes each get a fresh
    // device. On a failed init it returns an empty vector, which callers catch with their size
    // assertions.
    std::vector<uint32_t> frameAt(const StateCase& state, int width, int height) {
        releaseGraphics();
        if (initOffscreenGraphics("bitmap.png", width, height) != 0) return {};
        state.set();
        renderFrame();
        return grabPixels();
    }

    ScratchDir scratch{"pimble-scaling"};
};

// The expected rectangles use the largest whole factor that fits both sides. For 1920x1080 that is
// min(3, 2) = 2, giving 1280x960 at ((1920-1280)/2, (1080-960)/2) = (320, 60). For 1279x959 the
// factor is 1 and the offset rounds down to (319, 239). Outputs smaller than 640x480 still expect
// factor 1, with negative offsets.
TEST_F(ScreenScaling, PictureIsTheWholeFactorThatFitsCentred) {
    struct Case {
        int width, height;
        SDL_Rect picture;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},      {1280, 960, {0, 0, 1280, 960}},       {1920, 1080, {320, 60, 1280, 960}},
        {1920, 1440, {0, 0, 1920, 1440}},  {3840, 2160, {640, 120, 2560, 1920}}, {1279, 959, {319, 239, 640, 480}},
        {1366, 768, {363, 144, 640, 480}}, {600, 400, {-20, -40, 640, 480}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = pictureRect(c.width, c.height);
        // The four fields are compared one by one, and the message prints the rectangle as
        // WxH+X+Y.
        EXPECT_TRUE(r.x == c.picture.x && r.y == c.picture.y && r.w == c.picture.w && r.h == c.picture.h)
            << c.width << "x" << c.height << " gave " << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
    }
}

TEST_F(ScreenScaling, EnlargedPictureRepeatsEveryPixelAndTheRestIsBlack) {
    struct Output {
        int width, height;
    };
    // 2x and 3x filling the output, 2x with bars on a 1080p screen, 1x with bars.
    const Output outputs[] = {{1280, 960}, {1920, 1440}, {1920, 1080}, {700, 500}};
    for (const StateCase& state : kStates) {
        // The 640x480 frame of the same state is the reference that each enlarged frame must
        // repeat.
        const std::vector<uint32_t> base = frameAt(state, kScreenWidth, kScreenHeight);
        ASSERT_EQ(base.size(), size_t{kScreenWidth * kScreenHeight});
        for (const Output& out : outputs) {
            const std::vector<uint32_t> big = frameAt(state, out.width, out.height);
            ASSERT_EQ(big.size(), size_t(out.width) * out.height);
            const SDL_Rect picture = pictureRect(out.width, out.height);
            // The factor is read back from the picture width, for example 1280 / 640 = 2 on a
            // 1920x1080 output.
            const int factor = picture.w / kScreenWidth;
            size_t wrongInside = 0, wrongOutside = 0;
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) {
                    const uint32_t got = big[size_t(y) * out.width + x];
                    // Each output pixel maps back to the base pixel (px / factor, py / factor). On
                    // 1920x1080, output (321, 61) gives px = py = 1, which is base (0, 0), the
                    // same as output (320, 60).
                    const int px = x - picture.x, py = y - picture.y;
                    if (px >= 0 && py >= 0 && px < picture.w && py < picture.h)
                        wrongInside += got != base[size_t(py / factor) * kScreenWidth + px / factor];
                    else wrongOutside += got != 0;
                }
            // Wrong pixels are counted rather than asserted one by one, so each state and size
            // produces a single failure message.
            EXPECT_EQ(wrongInside, 0u) << state.name << " at " << out.width << "x" << out.height;
            EXPECT_EQ(wrongOutside, 0u) << state.name << " bars at " << out.width << "x" << out.height;
        }
    }
}

TEST_F(ScreenScaling, UnchangedFrameIsNeitherDrawnNorPresented) {
    // The skipping is checked on a scaled 1920x1080 output, not only at 1x.
    ASSERT_EQ(initOffscreenGraphics("bitmap.png", 1920, 1080), 0);
    setBusyPlay(Scene::Play, FadeState::NoFade);
    renderFrame();
    // This picture is kept for the comparison at the end, after all the steps have changed and
    // restored the state.
    const std::vector<uint32_t> shown = grabPixels();
    struct Step {
        const char* name;
        void (*change)();
        // The total present count expected after the step. It stays the same when nothing changed
        // and rises by one on each change or forced redraw.
        int32_t presents;
    };
    // The steps run in order and share the game state, so each step's count depends on all the
    // steps before it.
    const Step steps[] = {
        {"first frame", [] {}, 1},
        {"same state", [] {}, 1},
        {"again", [] {}, 1},
        {"a creature moves", [] { game.creatures[0].x += 1; }, 2},
        {"still again", [] {}, 2},
        {"the phase turns the walk frame", [] { game.phase = 0.3f; }, 3},
        {"the score", [] { game.score += 10; }, 4},
        {"pause over the same game", [] { game.scene = Scene::Pause; }, 5},
        {"paused, nothing moves", [] {}, 5},
        {"window exposed or switched", [] { invalidatePresentedFrame(); }, 6},
        {"render targets reset",
         [] {
             // Both kinds of render reset force one more present, whether only the targets were
             // reset (false) or the whole device (true).
             noteRenderReset(false);
             restoreDevice();
         },
         7},
        {"render device reset",
         [] {
             noteRenderReset(true);
             restoreDevice();
         },
         8},
        {"nothing reported", [] { restoreDevice(); }, 8},
    };
    for (const Step& s : steps) {
        s.change();
        renderFrame();
        EXPECT_EQ(game.graphics->presents, s.presents) << s.name;
    }
    // After all that, the same state shows the same picture again, whole.
    setBusyPlay(Scene::Play, FadeState::NoFade);
    renderFrame();
    EXPECT_EQ(countDifferences(grabPixels(), shown), 0u);
}

// Only the parts of the frame where sprites changed are drawn again; the result must be the
// very frame that drawing everything gives, through moves by fractions of a pixel, sprites that
// appear, vanish and fade, and lists that grow and shrink.
TEST_F(ScreenScaling, DrawingOnlyTheChangesGivesTheWholeFrame) {
    ASSERT_EQ(initOffscreenGraphics("bitmap.png"), 0);
    setBusyPlay(Scene::Play, FadeState::NoFade);
    renderFrame();
    // A fixed seed and a linear congruential step make the 60 random edits the same on every run.
    uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        // next takes bits 16 and above of the new state, reduced to 0..range-1.
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    for (int step = 0; step < 60; ++step) {
        Creature& c = game.creatures[next(13)];
        switch (next(6)) {
            // Moves of 0.37 and 0.61 times a small count put sprites at fractions of a pixel.
            case 0: c.x += 0.37f * static_cast<float>(1 + next(9)); break;
            case 1: c.y -= 0.61f * static_cast<float>(1 + next(5)); break;
            case 2: c.opacity = static_cast<float>(next(256)); break;
            case 3: c.state = next(2) ? CreatureState::Absent : CreatureState::Active; break;
            case 4: game.lives = next(6); break;
            default: game.phase = static_cast<float>(next(100)) / 100.0f; break;
        }
        // The score changes on every step, so each frame has at least one change and must present
        // at least once.
        game.score = next(65536);
        const int32_t before = game.graphics->presents;
        renderFrame();
        const std::vector<uint32_t> changesOnly = grabPixels();
        // Invalidating the presented frame makes the next render draw everything, which gives the
        // reference for the partial frame just grabbed.
        invalidatePresentedFrame();
        renderFrame();
        EXPECT_EQ(countDifferences(changesOnly, grabPixels()), 0u) << "step " << step;
        EXPECT_GE(game.graphics->presents, before + 1);
    }
}

TEST_F(ScreenScaling, ScaledPictureComesBackWholeAfterADeviceReset) {
    for (const StateCase& state : kStates) {
        const std::vector<uint32_t> before = frameAt(state, 1920, 1080);
        // Scribble over the output, as a lost device leaves it, then reset.
        SDL_FillRect(offscreenSurface(), nullptr, 0x123456);
        noteRenderReset(true);
        restoreDevice();
        renderFrame();
        EXPECT_EQ(countDifferences(grabPixels(), before), 0u) << state.name;
    }
}

// The window-surface mode on SDL's dummy video driver, whose window surface is plain memory:
// whatever the window size, after every frame the window holds the 640 x 480 frame enlarged,
// also when only the changed parts of it were sent.
class WindowSurface : public ScreenScaling {
  protected:
    void SetUp() override {
        ScreenScaling::SetUp();
        // The hint must be set before SDL_Init. ScreenScaling::SetUp runs first so the atlas file
        // exists.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        releaseGraphics();
        if (window) SDL_DestroyWindow(window);
        // The hint is reset so later tests in the same process do not inherit the software driver.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_Quit();
    }
    // The window's pixels, brought back to 640 x 480 by taking one of each factor x factor block;
    // empty when any pixel of a block or of the bars is not what it should be.
    std::vector<uint32_t> windowPicture() {
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        // Locking gives direct access to screen->pixels; on failure an empty picture is returned.
        if (!screen || SDL_LockSurface(screen) != 0) return {};
        const SDL_Rect picture = pictureRect(screen->w, screen->h);
        const int factor = picture.w / kScreenWidth;
        std::vector<uint32_t> small(size_t{kScreenWidth} * kScreenHeight);
        bool ok = true;
        for (int y = 0; y < screen->h && ok; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch);
            for (int x = 0; x < screen->w; ++x) {
                // Only the colour bits are compared, because the alpha byte of the window surface
                // is masked off.
                const uint32_t pixel = row[x] & 0xFFFFFF;
                const int px = x - picture.x, py = y - picture.y;
                if (px < 0 || py < 0 || px >= picture.w || py >= picture.h) {
                    // Anything outside the picture is a bar and must be black.
                    ok = ok && pixel == 0;
                    continue;
                }
                // Rows are scanned top to bottom and left to right, so each block's top-left pixel
                // is reached before any other pixel of that block. That pixel sets the value the
                // rest of the block must match.
                uint32_t& shown = small[size_t(py / factor) * kScreenWidth + px / factor];
                if (px % factor == 0 && py % factor == 0) shown = pixel;
                else ok = ok && pixel == shown;
            }
        }
        SDL_UnlockSurface(screen);
        if (!ok) small.clear();
        return small;
    }
    SDL_Window* window = nullptr;
};

TEST_F(WindowSurface, WindowShowsTheFrameEnlargedAlsoWhenOnlyChangesAreSent) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{640, 480}, {1280, 960}, {1920, 1080}};
    struct Step {
        const char* name;
        void (*change)();
    };
    const Step steps[] = {
        {"busy play", [] { setBusyPlay(Scene::Play, FadeState::NoFade); }},
        {"a creature moves", [] { game.creatures[0].x += 1; }},
        {"the score and a far creature",
         [] {
             game.score += 10;
             game.creatures[3].y -= 2;
         }},
        {"the walk frame", [] { game.phase = 0.3f; }},
        {"pause", [] { game.scene = Scene::Pause; }},
        {"the title", [] { setSampleTitle(); }},
    };
    for (const Size& size : sizes) {
        // What each step must show, from the plain offscreen device.
        std::vector<std::vector<uint32_t>> expected;
        // The expected frames come from an offscreen device at its default size, running the same
        // steps in the same order.
        ASSERT_EQ(initOffscreenGraphics("bitmap.png"), 0);
        for (const Step& step : steps) {
            step.change();
            renderFrame();
            expected.push_back(grabPixels());
        }
        releaseGraphics();

        window = SDL_CreateWindow("Pimbleroo", 0, 0, size.width, size.height, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_EQ(initGraphics(window), 0);
        // The device must draw into the given window itself, otherwise the window surface read
        // back would not be the device's output.
        ASSERT_EQ(game.graphics->window, window) << "the software renderer draws a frame of its own";
        const int32_t wholeWindow = size.width * size.height;
        for (size_t i = 0; i < std::size(steps); ++i) {
            steps[i].change();
            renderFrame();
            EXPECT_EQ(countDifferences(windowPicture(), expected[i]), 0u) << steps[i].name << " at " << size.width;
            // Step 1 moves one creature by one pixel. It must update fewer than a twentieth of the
            // window, which at 1920x1080 is 2073600 / 20 = 103680 pixels.
            if (i == 1) {
                EXPECT_LT(game.graphics->updatedPixels, wholeWindow / 20) << "a small change sends little";
            }
        }
        // After an invalidation, the next frame must send every pixel of the window.
        invalidatePresentedFrame();
        renderFrame();
        EXPECT_EQ(game.graphics->updatedPixels, wholeWindow) << "after an expose the whole window is sent";
        EXPECT_EQ(countDifferences(windowPicture(), expected.back()), 0u);
        releaseGraphics();
        SDL_DestroyWindow(window);
        // Clearing the pointer keeps TearDown from destroying the window a second time.
        window = nullptr;
    }
}

}  // namespace
