// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Game pads on SDL's virtual joysticks, through the real event pump and input devices: a pad
// attached mid-game is taken and its D-pad walks the player; removed, the keyboard is left and
// the next attached pad is taken; a joystick without a mapping is read by its axes and button.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/event_pump.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "game/frame_driver.h"
#include "game/initial_state.h"
#include "rules/random.h"
#include "tests/support/scratch_dir.h"

namespace {

// SDL's virtual game controller: a:b0 start:b6 dpup:b11 dpdown:b12 dpleft:b13 dpright:b14,
// leftx:a0 lefty:a1.
constexpr int kButtonA = 0, kButtonStart = 6, kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;

int attachMappedPad() { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0); }
int attachPlainJoystick() { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 1, 0); }

// The open handle of the virtual device at a device index, to press its buttons with.
SDL_Joystick* handleOf(int deviceIndex) {
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
}

int indexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

class PadHotplug : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.enter());
        game = GameState{};
        resetPlatform();
        // The dummy video driver never gives its window the focus, and SDL ignores pads while
        // no window of the program has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Pimbleroo", 0, 0, 640, 480, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_EQ(initInput(window), 0);
        EXPECT_LT(initJoystick(), 0) << "no pad is attached yet";
        platform.pumpMessage = pumpOneEvent;
        platform.readTick = [this] { return tick; };
        game.appActive = 1;
        game.lastTick = tick;
        seedRandom(1);
        initGameState();
    }
    void TearDown() override {
        releaseInput();
        resetPlatform();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // Loop passes with a steady clock; every waiting event is handled on the way.
    void passes(int count) {
        for (int i = 0; i < count; ++i) {
            tick += 16;
            runLoopPass();
        }
    }
    void settle() {  // handles the events of the last change without moving the clock much
        for (int i = 0; i < 20; ++i) runLoopPass();
    }
    SDL_JoystickID padInUse() const { return game.inputDevices->joystick ? game.inputDevices->joystickId : -1; }
    Creature& player() { return game.creatures[0]; }
    bool playerAtRest() const {
        return game.creatures[0].state == CreatureState::Active && game.creatures[0].moving == 0;
    }

    // Holds each direction in turn until one of them walks the player; the direction that did.
    const char* walkWith(SDL_Joystick* pad, bool dpad) {
        struct Way {
            const char* name;
            int button, axis;
            Sint16 value;
        };
        const Way ways[] = {{"right", kDpadRight, 0, 32767},
                            {"down", kDpadDown, 1, 32767},
                            {"left", kDpadLeft, 0, -32768},
                            {"up", kDpadUp, 1, -32768}};
        for (const Way& way : ways) {
            const float x = player().x, y = player().y;
            if (dpad) SDL_JoystickSetVirtualButton(pad, way.button, 1);
            else SDL_JoystickSetVirtualAxis(pad, way.axis, way.value);
            passes(40);
            if (dpad) SDL_JoystickSetVirtualButton(pad, way.button, 0);
            else SDL_JoystickSetVirtualAxis(pad, way.axis, 0);
            passes(60);  // finishes the step
            if (player().x != x || player().y != y) return way.name;
        }
        return nullptr;
    }

    ScratchDir scratch{"pimble-pads"};
    SDL_Window* window = nullptr;
    uint32_t tick = 5000;
};

TEST_F(PadHotplug, PadAttachedMidGameWalksThePlayerAndIsReplacedWhenRemoved) {
    // The game starts on the keyboard's behalf: nothing attached.
    ASSERT_EQ(game.scene, Scene::Title);
    const int first = attachMappedPad();
    ASSERT_GE(first, 0) << SDL_GetError();
    settle();
    ASSERT_NE(game.inputDevices->controller, nullptr) << "a pad with a mapping is read as a game controller";
    SDL_Joystick* pad = handleOf(first);
    ASSERT_NE(pad, nullptr);

    // Start chooses Start on the title; the game fades into play.
    SDL_JoystickSetVirtualButton(pad, kButtonStart, 1);
    passes(3);
    SDL_JoystickSetVirtualButton(pad, kButtonStart, 0);
    for (int i = 0; i < 600 && !(game.scene == Scene::Play && playerAtRest()); ++i) passes(1);
    ASSERT_EQ(game.scene, Scene::Play);
    ASSERT_TRUE(playerAtRest());

    const float restX = player().x, restY = player().y;
    passes(60);
    EXPECT_TRUE(player().x == restX && player().y == restY) << "nothing held, nothing walks";
    const char* way = walkWith(pad, true);
    EXPECT_NE(way, nullptr) << "the D-pad walks the player";

    // A second device waits while the first is in use; removing the first hands over to it.
    const SDL_JoystickID firstId = padInUse();
    const int second = attachPlainJoystick();
    ASSERT_GE(second, 0) << SDL_GetError();
    settle();
    EXPECT_EQ(padInUse(), firstId) << "the pad in use stays in use";
    ASSERT_EQ(SDL_JoystickDetachVirtual(indexOf(firstId)), 0);
    settle();
    ASSERT_NE(padInUse(), -1) << "the next attached pad is taken";
    EXPECT_NE(padInUse(), firstId);
    EXPECT_EQ(game.inputDevices->controller, nullptr) << "a joystick without a mapping takes the plain path";
    EXPECT_EQ(game.scene, Scene::Play) << "the game goes on";

    // Its first axes walk the player too.
    SDL_Joystick* plain = SDL_JoystickFromInstanceID(padInUse());
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(walkWith(plain, false), nullptr) << "the plain joystick's axes walk the player";

    // The last pad goes: the keyboard alone, nothing held, nothing walks.
    ASSERT_EQ(SDL_JoystickDetachVirtual(indexOf(padInUse())), 0);
    settle();
    EXPECT_EQ(padInUse(), -1);
    JoystickState state;
    EXPECT_EQ(platform.readJoystick(state), JoystickRead::NoJoystick);
    passes(60);
    const float stillX = player().x, stillY = player().y;
    passes(60);
    EXPECT_TRUE(player().x == stillX && player().y == stillY);

    // Another pad attached later is taken at once, and its D-pad walks again.
    const int third = attachMappedPad();
    ASSERT_GE(third, 0);
    settle();
    ASSERT_NE(padInUse(), -1);
    EXPECT_NE(walkWith(handleOf(third), true), nullptr) << "a pad attached again walks the player";
    EXPECT_EQ(game.scene, Scene::Play);
}

TEST_F(PadHotplug, MappedPadReadsStickDpadAndBothFirstButtons) {
    const int index = attachMappedPad();
    ASSERT_GE(index, 0);
    settle();
    SDL_Joystick* pad = handleOf(index);
    ASSERT_NE(pad, nullptr);
    struct Case {
        const char* name;
        int button;  // -1: none
        Sint16 stickX, stickY;
        int32_t x, y;
        bool first;
    };
    const Case cases[] = {
        {"at rest", -1, 0, 0, 0, 0, false},
        {"stick half right", -1, 16384, 0, 500, 0, false},
        {"stick up", -1, 0, -32768, 0, -1000, false},
        {"D-pad left", kDpadLeft, 0, 0, -1000, 0, false},
        {"D-pad right over the stick held left", kDpadRight, -32768, 0, 1000, 0, false},
        {"D-pad down", kDpadDown, 0, 0, 0, 1000, false},
        {"D-pad up", kDpadUp, 0, 0, 0, -1000, false},
        {"A", kButtonA, 0, 0, 0, 0, true},
        {"Start", kButtonStart, 0, 0, 0, 0, true},
        {"B is no first button", 1, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        for (int b = 0; b < 15; ++b) SDL_JoystickSetVirtualButton(pad, b, b == c.button ? 1 : 0);
        SDL_JoystickSetVirtualAxis(pad, 0, c.stickX);
        SDL_JoystickSetVirtualAxis(pad, 1, c.stickY);
        settle();
        JoystickState state;
        ASSERT_EQ(platform.readJoystick(state), JoystickRead::Ok) << c.name;
        EXPECT_EQ(state.x, c.x) << c.name;
        EXPECT_EQ(state.y, c.y) << c.name;
        EXPECT_EQ((state.button0 & 0x80) != 0, c.first) << c.name;
    }
}

}  // namespace
