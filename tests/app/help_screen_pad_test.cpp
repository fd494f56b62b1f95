// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen with a game pad alone, on SDL's virtual joysticks through the
// real event pump, with no display: Back opens it on the title and in the pause menu (not in
// play), the D-pad, the stick and A work it, changes are applied and kept, the game's clock
// stands still meanwhile, and the A still held as it closes acts on nothing in the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/game_clock.h"
#include "app/settings_page.h"
#include "tests/app/help_screen_fixture.h"

namespace {

// SDL's virtual game controller: a:b0 b:b1 back:b4 start:b6 dpup:b11 dpdown:b12 dpleft:b13
// dpright:b14, leftx:a0 lefty:a1.
constexpr int kA = 0, kB = 1, kBack = 4, kDpadDown = 12, kDpadLeft = 13;

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HelpScreenPad : public HelpScreenOnTitle {
  protected:
    HelpScreenPad() : HelpScreenOnTitle("pimble-help-pad") {}
    void SetUp() override {
        HelpScreenOnTitle::SetUp();
        if (HasFatalFailure()) return;
        initJoystick();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        passes(20);
        ASSERT_NE(game.inputDevices->controller, nullptr);
        pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(pad, nullptr);
    }

    void press(int button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        passes(8);
        SDL_JoystickSetVirtualButton(pad, button, 0);
        passes(8);
    }
    void lean(Sint16 x) {
        SDL_JoystickSetVirtualAxis(pad, 0, x);
        passes(8);
        SDL_JoystickSetVirtualAxis(pad, 0, 0);
        passes(8);
    }
    const Settings& settings() const { return game.mainWindow->settings; }

    SDL_Joystick* pad = nullptr;
};

TEST_F(HelpScreenPad, BackOpensItOnTheTitleThePadWorksItAndAHeldAActsOnNothingAfter) {
    ASSERT_EQ(game.scene, Scene::Title);
    press(kBack);
    ASSERT_TRUE(helpScreenOpen()) << "Back opens the screen on the title";

    // The game's clock stands still while the screen is open, and runs again once it closes.
    const uint32_t held = gameClockTicks();
    SDL_Delay(30);
    EXPECT_EQ(gameClockTicks(), held);

    press(kA);         // How to play: its Settings choice
    press(kDpadDown);  // effects volume
    press(kDpadLeft);  // 9
    lean(-32768);      // 8: the stick too
    lean(-20000);      // 7: past half way is a push
    lean(-10000);      // not past half way: nothing
    EXPECT_EQ(settings().effectsVolume, 7);
    EXPECT_EQ(settings().musicVolume, 10);
    EXPECT_NE(readText("settings.txt").find("effects_volume 7\n"), std::string::npos) << "kept at once";
    EXPECT_EQ(game.fadeState, FadeState::NoFade);
    EXPECT_EQ(game.scene, Scene::Title) << "nothing reached the game";

    int back = 0;
    while (kSettingsLines[back].action != LineAction::Back) ++back;
    for (int line = 1; line < back; ++line) press(kDpadDown);  // from effects volume to Back
    SDL_JoystickSetVirtualButton(pad, kA, 1);
    passes(8);
    EXPECT_FALSE(helpScreenOpen()) << "A on Back closes the screen";
    SDL_Delay(30);
    EXPECT_GT(gameClockTicks(), held) << "the clock runs again";
    passes(30);  // A still held on the title
    EXPECT_EQ(game.scene, Scene::Title) << "the A that closed the screen must not start a game";
    EXPECT_EQ(game.fadeState, FadeState::NoFade) << "the A that closed the screen must not start a game";
    SDL_JoystickSetVirtualButton(pad, kA, 0);
    passes(8);
    press(kA);
    EXPECT_NE(game.fadeState, FadeState::NoFade) << "a new press of A starts the game";
    EXPECT_EQ(game.nextScene, Scene::Play);
}

TEST_F(HelpScreenPad, BackOpensItInThePauseMenuButNotInPlayAndBClosesIt) {
    press(kA);  // start
    passes(60);
    ASSERT_EQ(game.scene, Scene::Play);
    ASSERT_EQ(game.fadeState, FadeState::NoFade);
    press(kBack);
    EXPECT_FALSE(helpScreenOpen()) << "not in play";
    press(kA);  // pause
    ASSERT_EQ(game.scene, Scene::Pause);
    const GameState before = game;
    press(kBack);
    ASSERT_TRUE(helpScreenOpen());
    press(kA);
    press(kB);
    EXPECT_FALSE(helpScreenOpen()) << "B closes it";
    EXPECT_EQ(game.scene, Scene::Pause);
    EXPECT_EQ(game.menuCursor, before.menuCursor);
    EXPECT_EQ(game.timeLeft, before.timeLeft);
    press(kA);
    EXPECT_EQ(game.scene, Scene::Play) << "Resume";
}

// A joystick SDL has no controller mapping for: its first two axes and its hat lean, its first
// button chooses; its other buttons and axes do nothing on the screen.
class HelpScreenPlainJoystick : public HelpScreenOnTitle {
  protected:
    HelpScreenPlainJoystick() : HelpScreenOnTitle("pimble-help-plain") {}
    void SetUp() override {
        HelpScreenOnTitle::SetUp();
        if (HasFatalFailure()) return;
        initJoystick();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 2, 1);
        ASSERT_GE(index, 0) << SDL_GetError();
        passes(20);
        ASSERT_NE(game.inputDevices->joystick, nullptr);
        ASSERT_EQ(game.inputDevices->controller, nullptr) << "a plain joystick, with no mapping";
        stick = game.inputDevices->joystick;
        settleOnTitle();
        if (HasFatalFailure()) return;
        tap(SDLK_F1);
        ASSERT_TRUE(helpScreenOpen());
    }
    void press(int button) {
        SDL_JoystickSetVirtualButton(stick, button, 1);
        passes(8);
        SDL_JoystickSetVirtualButton(stick, button, 0);
        passes(8);
    }
    void hat(Uint8 way) {
        SDL_JoystickSetVirtualHat(stick, 0, way);
        passes(8);
        SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED);
        passes(8);
    }
    void lean(int axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(stick, axis, value);
        passes(8);
        SDL_JoystickSetVirtualAxis(stick, axis, 0);
        passes(8);
    }
    const Settings& settings() const { return game.mainWindow->settings; }

    SDL_Joystick* stick = nullptr;
};

TEST_F(HelpScreenPlainJoystick, ItsFirstButtonHatAndFirstTwoAxesWorkTheScreenAndNothingElseDoes) {
    // On How to play, its Settings choice: what the second button or the third axis would do
    // if taken for a choice shows in the volumes the hat then moves.
    press(1);
    lean(2, -32768);
    hat(SDL_HAT_DOWN);
    hat(SDL_HAT_LEFT);
    EXPECT_EQ(settings().effectsVolume, 10) << "the second button or the third axis chose";
    EXPECT_EQ(settings().musicVolume, 10);
    ASSERT_TRUE(helpScreenOpen());

    press(0);           // the Settings page
    hat(SDL_HAT_DOWN);  // effects volume
    hat(SDL_HAT_LEFT);  // 9
    lean(0, -32768);    // 8: across
    lean(1, -32768);    // up: music volume
    lean(0, 32767);     // music stays at 10, the highest
    lean(0, -20000);    // 9
    EXPECT_EQ(settings().effectsVolume, 8);
    EXPECT_EQ(settings().musicVolume, 9);
    EXPECT_EQ(game.scene, Scene::Title) << "nothing reached the game";
}

}  // namespace
