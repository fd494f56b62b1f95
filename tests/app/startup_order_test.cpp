// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What the first frame waits for, through the program's own passes on SDL's dummy drivers: the
// title's first frame is shown before the help screen's big image is read, and F1 opens the
// screen once it is there; a first start's How to play has its image for its own first frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/help_screen.h"
#include "app/program_loop.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "render/graphics_device.h"
#include "tests/app/offscreen_program.h"

namespace {

// Whether the help image was loaded when the first frame was drawn; -1 before any frame.
int helpLoadedAtFirstFrame = -1;

class StartupOrder : public OffscreenProgram, public testing::WithParamInterface<bool> {
  protected:
    StartupOrder() : OffscreenProgram("pimble-startup-order") {}

    void SetUp() override {
        const bool settingsFound = !GetParam();
        openDevices(settingsFound);
        if (HasFatalFailure()) return;
        helpLoadedAtFirstFrame = -1;
        platform.renderFrame = [draw = platform.renderFrame] {
            if (helpLoadedAtFirstFrame < 0) helpLoadedAtFirstFrame = helpSheetLoaded();
            return draw();
        };
        beginProgram(nullptr, "", 1);
    }
};

TEST_P(StartupOrder, TheFirstFrameWaitsForTheHelpImageOnlyWhenItShowsIt) {
    const bool firstStart = GetParam();
    for (int i = 0; i < 50 && running && game.graphics->presents == 0; ++i) step();
    ASSERT_GT(game.graphics->presents, 0) << "no frame shown";
    EXPECT_EQ(helpScreenOpen(), firstStart) << "How to play opens only on a first start";
    if (firstStart) {  // its first frame is drawn from the help image, no game frame before it
        EXPECT_TRUE(helpSheetLoaded());
        EXPECT_EQ(helpLoadedAtFirstFrame, -1);
        return;
    }
    EXPECT_EQ(helpLoadedAtFirstFrame, 0) << "the title's first frame waited for the help image";
    // The title's next passes: F1 opens the screen from its image, read behind the first frame.
    EXPECT_TRUE(helpSheetLoaded());
    tap(SDLK_F1);
    EXPECT_TRUE(helpScreenOpen());
}

INSTANTIATE_TEST_SUITE_P(FirstStartOrNot, StartupOrder, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "FirstStart" : "SettingsFound";
});

}  // namespace
