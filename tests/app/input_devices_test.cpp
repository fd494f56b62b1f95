// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The SDL side of input: bound keys onto the game's key positions, binding and its reserved keys,
// and joystick scaling.
#include "devices/input_devices.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "input/input_mapping.h"
#include "input/key_codes.h"
#include "tests/logic/test_support.h"

namespace {

TEST(InputDevices, DefaultKeysLandOnTheGamesKeyPositions) {
    const KeyBindings keys = defaultKeyBindings();
    EXPECT_EQ(keyCodeOf(SDLK_LEFT, keys), KeyCode::Left);
    EXPECT_EQ(keyCodeOf(SDLK_RIGHT, keys), KeyCode::Right);
    EXPECT_EQ(keyCodeOf(SDLK_UP, keys), KeyCode::Up);
    EXPECT_EQ(keyCodeOf(SDLK_DOWN, keys), KeyCode::Down);
    EXPECT_EQ(keyCodeOf(SDLK_RETURN, keys), KeyCode::Return);
    EXPECT_EQ(keyCodeOf(SDLK_KP_ENTER, keys), KeyCode::Return) << "keypad Enter acts as Return";
    EXPECT_EQ(keyCodeOf(SDLK_ESCAPE, keys), 0) << "Escape belongs to the window, not the poll";
    EXPECT_EQ(keyCodeOf(SDLK_a, keys), 0);
    EXPECT_EQ(keyCodeOf(SDLK_UNKNOWN, keys), 0);
    // The first layout is the directions' default keys.
    for (int direction = 0; direction < 4; ++direction)
        EXPECT_EQ(kKeyLayouts[0].directions[direction], keys.keys[direction][0]) << kInputTable[direction].label;
}

// Binding: a key bound elsewhere moves, an input keeps its other key, reserved keys stay the
// window's, and a layout's keys become the second keys.
TEST(InputDevices, BindingMovesKeysAndRefusesReservedOnes) {
    struct Case {
        const char* what;
        int input, slot;
        SDL_Keycode key;
        Uint16 modifiers;
        bool bound;
        const char* keys;  // every input's keys after it, "/" between inputs
    };
    const Case cases[] = {
        {"J for Left", LogicalKey::Left, 0, SDLK_j, KMOD_NONE, true, "J/Right/Up/Down/Return Keypad Enter"},
        {"a second key", LogicalKey::Up, 1, SDLK_i, KMOD_NONE, true, "Left/Right/Up I/Down/Return Keypad Enter"},
        {"an arrow moves to confirm", LogicalKey::Return, 0, SDLK_LEFT, KMOD_NONE, true,
         "NONE/Right/Up/Down/Left Keypad Enter"},
        {"Return moves to Down, its keypad twin stays", LogicalKey::Down, 1, SDLK_RETURN, KMOD_NONE, true,
         "Left/Right/Up/Down Return/Keypad Enter"},
        {"a key onto its own other slot", LogicalKey::Return, 1, SDLK_RETURN, KMOD_NONE, true,
         "Left/Right/Up/Down/Keypad Enter Return"},
        {"F1", LogicalKey::Left, 0, SDLK_F1, KMOD_NONE, false, "Left/Right/Up/Down/Return Keypad Enter"},
        {"F11", LogicalKey::Left, 0, SDLK_F11, KMOD_NONE, false, "Left/Right/Up/Down/Return Keypad Enter"},
        {"Escape", LogicalKey::Up, 1, SDLK_ESCAPE, KMOD_NONE, false, "Left/Right/Up/Down/Return Keypad Enter"},
        {"Alt+Enter", LogicalKey::Left, 0, SDLK_RETURN, KMOD_LALT, false, "Left/Right/Up/Down/Return Keypad Enter"},
    };
    for (const Case& c : cases) {
        KeyBindings keys = defaultKeyBindings();
        const bool bound = !isReservedKey(c.key, c.modifiers) && bindKey(keys, c.input, c.slot, c.key);
        std::string text;
        for (int input = 0; input < LogicalKey::Count; ++input) text += (input ? "/" : "") + keyNames(keys, input);
        EXPECT_EQ(bound, c.bound) << c.what;
        EXPECT_EQ(text, c.keys) << c.what;
    }
    KeyBindings wasd = defaultKeyBindings();
    addLayoutAsSecondKeys(wasd, *findKeyLayout("WASD"));
    EXPECT_EQ(directionKeysText(wasd, 0), "ARROWS");
    EXPECT_EQ(directionKeysText(wasd, 1), "WASD");
    ASSERT_TRUE(bindKey(wasd, LogicalKey::Up, 1, SDLK_i));
    EXPECT_EQ(directionKeysText(wasd, 1), "A D I S") << "no longer a layout: the keys by name";
}

// Every layout of the table can be taken as the second keys beside the defaults: the four
// directions get its keys, no input loses a key of its own, and How to play names it. A layout
// with a reserved key, a default key or a key twice fails here.
TEST(InputDevices, EveryLayoutBecomesTheSecondKeysAndIsNamed) {
    const KeyBindings defaults = defaultKeyBindings();
    for (int i = 0; i < kKeyLayoutCount; ++i) {
        const KeyLayout& layout = kKeyLayouts[i];
        EXPECT_EQ(findKeyLayout(layout.name), &layout) << layout.name << ": a name given twice";
        KeyBindings keys = defaults;
        addLayoutAsSecondKeys(keys, layout);
        if (i == 0) {
            EXPECT_EQ(directionKeysText(keys, 0), layout.name) << "the first layout is the directions' own keys";
            continue;
        }
        for (int input = 0; input < LogicalKey::Count; ++input) {
            EXPECT_EQ(keys.keys[input][0], defaults.keys[input][0]) << layout.name << " " << kInputTable[input].label;
            const SDL_Keycode second = input < 4 ? layout.directions[input] : defaults.keys[input][1];
            EXPECT_EQ(keys.keys[input][1], second) << layout.name << " " << kInputTable[input].label;
        }
        EXPECT_EQ(directionKeysText(keys, 0), kKeyLayouts[0].name) << layout.name;
        EXPECT_EQ(directionKeysText(keys, 1), layout.name);
    }
}

// The input mapping's precedence and latches, run with each set of bindings: the keys of each
// logical input, whatever they are, decide as the arrows and Return do, and a key bound to
// nothing (or no longer bound) is no key at all.
TEST(InputDevices, ThePollsRulesHoldForRemappedKeys) {
    KeyBindings remapped = defaultKeyBindings();
    const SDL_Keycode ijkl[LogicalKey::Count] = {SDLK_j, SDLK_l, SDLK_i, SDLK_k, SDLK_SPACE};
    for (int input = 0; input < LogicalKey::Count; ++input) ASSERT_TRUE(bindKey(remapped, input, 0, ijkl[input]));
    KeyBindings swapped = defaultKeyBindings();  // each arrow on its opposite, Space for Return
    const SDL_Keycode opposite[LogicalKey::Count] = {SDLK_RIGHT, SDLK_LEFT, SDLK_DOWN, SDLK_UP, SDLK_SPACE};
    for (int input = 0; input < LogicalKey::Count; ++input) ASSERT_TRUE(bindKey(swapped, input, 0, opposite[input]));
    KeyBindings wasd = defaultKeyBindings();
    addLayoutAsSecondKeys(wasd, *findKeyLayout("WASD"));
    struct Binding {
        const char* name;
        KeyBindings keys;
        int slot;           // the slot whose keys the cases press
        SDL_Keycode stale;  // a key this set no longer binds (or SDLK_UNKNOWN)
    };
    const Binding bindings[] = {{"defaults", defaultKeyBindings(), 0, SDLK_UNKNOWN},
                                {"I/J/K/L and Space", remapped, 0, SDLK_LEFT},
                                {"arrows swapped", swapped, 0, SDLK_RETURN},
                                {"W/A/S/D second keys", wasd, 1, SDLK_UNKNOWN}};
    using L = std::vector<int>;
    struct Case {
        const char* name;
        int32_t padX;
        uint8_t padButton;
        L inputs;  // logical inputs whose key is down
        uint8_t left, right, up, down, confirm;
    };
    const Case cases[] = {
        {"keyboard decides all", -1000, 0, {LogicalKey::Return}, 0, 0, 0, 0, 1},
        {"pad button lost to a direction key", 0, 0x80, {LogicalKey::Right}, 0, 1, 0, 0, 0},
        {"left beats right", 0, 0, {LogicalKey::Left, LogicalKey::Right}, 1, 0, 0, 0, 0},
        {"up beats down", 0, 0, {LogicalKey::Up, LogicalKey::Down}, 0, 0, 1, 0, 0},
        {"diagonal", 0, 0, {LogicalKey::Down, LogicalKey::Right}, 0, 1, 0, 1, 0},
        {"no key: the pad", 1000, 0x80, {}, 0, 1, 0, 0, 1},
    };
    for (const Binding& b : bindings) {
        for (const Case& c : cases) {
            FakePlatform fake;
            fake.joystickResult = JoystickRead::Ok;
            fake.joystick.x = c.padX;
            fake.joystick.button0 = c.padButton;
            for (int input : c.inputs) {
                const SDL_Keycode key = b.keys.keys[input][b.slot];
                ASSERT_NE(key, SDLK_UNKNOWN) << b.name;
                fake.press(keyCodeOf(key, b.keys));
            }
            fake.keys[0] = 0;
            pollInput();
            const InputState& in = game.input;
            const std::string what = std::string(b.name) + ": " + c.name;
            EXPECT_EQ(in.leftHeld, c.left) << what;
            EXPECT_EQ(in.rightHeld, c.right) << what;
            EXPECT_EQ(in.upHeld, c.up) << what;
            EXPECT_EQ(in.downHeld, c.down) << what;
            EXPECT_EQ(in.confirmHeld, c.confirm) << what;
        }
        // Latches: held while its key is down, let go with it.
        FakePlatform fake;
        game.input.upLatch = game.input.confirmLatch = 1;
        fake.press(keyCodeOf(b.keys.keys[LogicalKey::Up][b.slot], b.keys));
        pollInput();
        EXPECT_EQ(game.input.upLatch, 1) << b.name;
        EXPECT_EQ(game.input.confirmLatch, 0) << b.name;
        // A key the set no longer binds reaches nothing.
        if (b.stale != SDLK_UNKNOWN) {
            EXPECT_EQ(keyCodeOf(b.stale, b.keys), 0) << b.name;
        }
    }
}

TEST(InputDevices, AxesSpanMinusToPlusAThousand) {
    struct Case {
        int16_t sdl;
        int32_t game;
    };
    const Case cases[] = {{-32768, -1000}, {32767, 1000}, {0, 0}, {16384, 500}, {-16384, -500}, {16350, 498}};
    for (const Case& c : cases) EXPECT_EQ(scaleAxis(c.sdl), c.game) << c.sdl;
}

}  // namespace
