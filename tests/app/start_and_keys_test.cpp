// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game's own start-up on SDL's dummy video and audio drivers, with no display: the devices
// start (sound too), the window mode from the command line is remembered when either option is
// given, and F1 and Backspace work the help screen through the real event pump.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "app/event_pump.h"
#include "app/game_window.h"
#include "app/help_screen.h"
#include "app/options.h"
#include "app/program_loop.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "game/frame_driver.h"
#include "game/initial_state.h"
#include "render/graphics_device.h"
#include "rules/random.h"
#include "sound/cue_table.h"
#include "tests/app/help_screen_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

bool exists(const char* path) {
    struct stat info {};
    return lstat(path, &info) == 0;
}

// The game's data files, linked into the current directory.
void linkDataFiles() {
    for (const char* name : {"bitmap.png", "help.png", "icon.png"})
        ASSERT_EQ(symlink((std::string(PIMBLE_RUN_DIR) + "/" + name).c_str(), name), 0) << name;
    for (const CueInfo& cue : kCueTable)
        ASSERT_EQ(symlink((std::string(PIMBLE_RUN_DIR) + "/" + cue.file).c_str(), cue.file), 0) << cue.file;
}

TEST(StartUp, TheDevicesStartWithSoundAndWithout) {
    for (const bool noSound : {false, true}) {
        SCOPED_TRACE(noSound ? "--no-sound" : "with sound");
        ScratchDir scratch("pimble-start");
        ASSERT_TRUE(scratch.enter());
        linkDataFiles();
        game = GameState{};
        resetPlatform();
        options = Options{};
        options.noSound = noSound;
        ASSERT_TRUE(startDevices()) << "the start-up failed";
        EXPECT_NE(game.mainWindow, nullptr);
        EXPECT_EQ(game.sound != nullptr, !noSound);
        releaseAll();
        EXPECT_EQ(game.sound, nullptr);
    }
    options = Options{};
}

// --scale and --fullscreen each take the place of what settings.txt says, and are remembered;
// with neither, the file is not touched (nor made).
TEST(StartUp, TheWindowModeGivenOnTheCommandLineIsRemembered) {
    struct Case {
        const char* what;
        bool scaleGiven, fullscreenGiven;
        const char* before;  // settings.txt, or null for none
        bool written;
        int scale;
        bool fullscreen;
    };
    const Case cases[] = {
        {"neither, no file", false, false, nullptr, false, 1, false},
        {"neither, a file", false, false, "scale 2\nmusic_volume 3\n", false, 2, false},
        {"--scale alone", true, false, "fullscreen 1\nmusic_volume 3\n", true, 3, true},
        {"--fullscreen alone", false, true, "scale 2\nmusic_volume 3\n", true, 2, true},
        {"both", true, true, nullptr, true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch("pimble-window-mode");
        ASSERT_TRUE(scratch.enter());
        if (c.before) std::ofstream(kSettingsFile) << c.before;
        game = GameState{};
        options = Options{};
        if (c.scaleGiven) options.scale = 3, options.scaleGiven = true;
        if (c.fullscreenGiven) options.fullscreen = options.fullscreenGiven = true;
        ASSERT_TRUE(initWindow());
        EXPECT_EQ(game.mainWindow->settings.scale, c.scale);
        EXPECT_EQ(game.mainWindow->settings.fullscreen, c.fullscreen);
        EXPECT_EQ(game.mainWindow->settingsFound, c.before != nullptr);
        releaseWindow();
        if (!c.written) {
            EXPECT_EQ(exists(kSettingsFile), c.before != nullptr);
            if (c.before) {
                std::ifstream in(kSettingsFile);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.before) << "left as it was";
            }
            continue;
        }
        const Settings kept = readSettings(kSettingsFile);
        EXPECT_EQ(kept.scale, c.scale);
        EXPECT_EQ(kept.fullscreen, c.fullscreen);
        if (c.before) {
            EXPECT_EQ(kept.musicVolume, 3) << "the other settings stay";
        }
    }
    options = Options{};
}

// The keyboard on the help screen: F1 opens it on the title (not a held F1's repeats, not in
// play), and F1 or Backspace closes it again.
class HelpScreenKeys : public HelpScreenOnTitle {
  protected:
    HelpScreenKeys() : HelpScreenOnTitle("pimble-help-keys") {}
    void SetUp() override {
        HelpScreenOnTitle::SetUp();
        if (HasFatalFailure()) return;
        settleOnTitle();
    }
};

TEST_F(HelpScreenKeys, F1OpensItOnTheTitleAndF1OrBackspaceClosesIt) {
    tap(SDLK_F1, true);
    EXPECT_FALSE(helpScreenOpen()) << "a held F1's repeat opens nothing";
    tap(SDLK_F1);
    ASSERT_TRUE(helpScreenOpen()) << "F1 on the title";
    tap(SDLK_F1, true);
    EXPECT_TRUE(helpScreenOpen()) << "a held F1's repeat does not close it";
    tap(SDLK_F1);
    EXPECT_FALSE(helpScreenOpen()) << "F1 again closes it";
    tap(SDLK_BACKSPACE);
    EXPECT_FALSE(helpScreenOpen()) << "Backspace does not open it";
    tap(SDLK_F1);
    ASSERT_TRUE(helpScreenOpen());
    tap(SDLK_BACKSPACE);
    EXPECT_FALSE(helpScreenOpen()) << "Backspace closes it";
    EXPECT_EQ(game.scene, Scene::Title);

    // In play: the pump alone, as the game's pass would need a stage.
    game.scene = Scene::Play;
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.state = SDL_PRESSED;
    f1.key.keysym.sym = SDLK_F1;
    f1.key.keysym.scancode = SDL_SCANCODE_F1;
    ASSERT_EQ(SDL_PushEvent(&f1), 1);
    while (pumpOneEvent() != PumpResult::NoMessage) {
    }
    EXPECT_FALSE(helpScreenOpen()) << "not in play";
}

// The arrow keys work the open screen; only F1 and Backspace close it.
TEST_F(HelpScreenKeys, ArrowKeysWorkTheOpenScreenWithoutClosingIt) {
    tap(SDLK_F1);
    ASSERT_TRUE(helpScreenOpen());
    for (const SDL_Keycode key : {SDLK_DOWN, SDLK_UP, SDLK_RIGHT, SDLK_LEFT}) {
        tap(key);
        EXPECT_TRUE(helpScreenOpen()) << SDL_GetKeyName(key);
    }
}

}  // namespace
