// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The poll: joystick thresholds, keyboard precedence and latch release; each logical key
// through the recordings and the simulator.
#include <gtest/gtest.h>

#include "game/pass_player.h"
#include "game/pass_recorder.h"
#include "game/state_snapshot.h"
#include "input/input_mapping.h"
#include "input/key_codes.h"
#include "sim/policies.h"
#include "test_support.h"

// Each case sets the fake joystick and keyboard, polls once and checks all five held flags,
// tagging failures with its name. The table pins the rules: an axis counts from 500 in magnitude
// (±499 gives nothing), only bit 0x80 of the button confirms, a failed read drops the joystick,
// unmapped keys are ignored, and a pressed mapped key overrides the whole joystick.
TEST(InputMapping, JoystickAndKeyboardCombineByTheirRules) {
    struct Case {
        const char* name;
        JoystickRead joystickRead;
        int32_t x, y;
        uint8_t button;
        // Key codes pressed on the fake keyboard before the poll.
        std::vector<uint8_t> keys;
        // Expected held flags, each 0 or 1.
        uint8_t left, right, up, down, confirm;
    };
    const Case cases[] = {
        {"x -500", JoystickRead::Ok, -500, 0, 0, {}, 1, 0, 0, 0, 0},
        {"x -499", JoystickRead::Ok, -499, 0, 0, {}, 0, 0, 0, 0, 0},
        {"x 500", JoystickRead::Ok, 500, 0, 0, {}, 0, 1, 0, 0, 0},
        {"x 499", JoystickRead::Ok, 499, 0, 0, {}, 0, 0, 0, 0, 0},
        {"y both ends", JoystickRead::Ok, 0, 1000, 0x80, {}, 0, 0, 0, 1, 1},
        {"button low bits only", JoystickRead::Ok, 0, -1000, 0x7F, {}, 0, 0, 1, 0, 0},
        {"failed read", JoystickRead::Failed, -1000, 0, 0x80, {}, 0, 0, 0, 0, 0},
        {"keyboard decides all", JoystickRead::Ok, -1000, 0, 0, {KeyCode::Return}, 0, 0, 0, 0, 1},
        {"button lost to arrow", JoystickRead::Ok, 0, 0, 0x80, {KeyCode::Right}, 0, 1, 0, 0, 0},
        {"left beats right", JoystickRead::NoJoystick, 0, 0, 0, {KeyCode::Left, KeyCode::Right}, 1, 0, 0, 0, 0},
        {"up beats down", JoystickRead::NoJoystick, 0, 0, 0, {KeyCode::Up, KeyCode::Down}, 0, 0, 1, 0, 0},
        {"diagonal", JoystickRead::NoJoystick, 0, 0, 0, {KeyCode::Down, KeyCode::Right}, 0, 1, 0, 1, 0},
        {"other keys ignored", JoystickRead::Ok, 600, 0, 0, {0x01, 0x39}, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new fake for each case, so the joystick values and pressed keys come only from this
        // case.
        FakePlatform fake;
        fake.joystickResult = c.joystickRead;
        fake.joystick.x = c.x;
        fake.joystick.y = c.y;
        fake.joystick.button0 = c.button;
        for (uint8_t key : c.keys) fake.press(key);
        // pollInput reads through the fake and writes the global game.input, which the checks
        // below read.
        pollInput();
        const InputState& in = game.input;
        EXPECT_EQ(in.leftHeld, c.left) << c.name;
        EXPECT_EQ(in.rightHeld, c.right) << c.name;
        EXPECT_EQ(in.upHeld, c.up) << c.name;
        EXPECT_EQ(in.downHeld, c.down) << c.name;
        EXPECT_EQ(in.confirmHeld, c.confirm) << c.name;
    }
}

// The latches are set by hand, then a poll with Return and Up down keeps those two latches and
// clears only the down latch, whose key is up.
TEST(InputMapping, LatchesReleaseOnlyWhenTheButtonIsUp) {
    FakePlatform fake;
    game.input.upLatch = game.input.downLatch = game.input.confirmLatch = 1;
    fake.press(KeyCode::Return);
    fake.press(KeyCode::Up);
    pollInput();
    EXPECT_EQ(game.input.confirmLatch, 1);
    EXPECT_EQ(game.input.upLatch, 1);
    EXPECT_EQ(game.input.downLatch, 0);
    // A keyboard that cannot be read contributes nothing: every button is up.
    fake.keyboardFails = true;
    // The keys are still pressed on the fake, yet the failed read releases them all.
    pollInput();
    EXPECT_EQ(game.input.confirmHeld, 0);
    EXPECT_EQ(game.input.confirmLatch, 0);
    EXPECT_EQ(game.input.upLatch, 0);
}

// The one table of logical keys carries each key through the input mapping, a recording (its
// bit in the file is part of the format) and the simulator's key sets with its own meaning.
TEST(LogicalKeys, EachKeyKeepsItsMeaningThroughMappingRecordingAndSimulator) {
    // One logical key: its key code, the bit a recorded pass stores for it, its bit in the
    // simulator's key set, and the InputState flag it should set.
    struct Case {
        const char* name;
        uint8_t code;
        uint32_t fileBit;
        uint8_t simulatorKeys;
        // Pointer to member, read as in.*held.
        uint8_t InputState::*held;
    };
    const Case cases[] = {
        {"left", KeyCode::Left, 1u << 4, InputBit::Left, &InputState::leftHeld},
        {"right", KeyCode::Right, 1u << 5, InputBit::Right, &InputState::rightHeld},
        {"up", KeyCode::Up, 1u << 6, InputBit::Up, &InputState::upHeld},
        {"down", KeyCode::Down, 1u << 7, InputBit::Down, &InputState::downHeld},
        {"return", KeyCode::Return, 1u << 8, InputBit::Return, &InputState::confirmHeld},
    };
    // True when the given flag is 1 and the five flags sum to 1, so exactly this key is held and
    // no other.
    auto onlyHeld = [](uint8_t InputState::*held) {
        const InputState& in = game.input;
        const uint8_t all = in.leftHeld + in.rightHeld + in.upHeld + in.downHeld + in.confirmHeld;
        return in.*held == 1 && all == 1;
    };
    for (const Case& c : cases) {
        FakePlatform fake;
        fake.press(c.code);
        pollInput();
        EXPECT_TRUE(onlyHeld(c.held)) << c.name << ": the mapping";

        // Recorded: one pass that reads the keyboard.
        RecordedPass recorded;
        PassRecorder recorder;
        // Copies the pass handed in as previous into recorded; a null previous leaves recorded as
        // it was.
        recorder.onPassStart = [&](const RecordedPass* previous) {
            if (previous) recorded = *previous;
        };
        recorder.attach();
        // The pump and poll sit between attach and detach so that the keyboard read of this pass
        // is recorded.
        platform.pumpMessage();
        pollInput();
        recorder.detach();
        // The mask drops the message bits and the Active bit, so only the keyboard-read flag and
        // the key's file bit remain; for left that is KeyboardRead | 1u << 4.
        EXPECT_EQ(recorded.flags & (PassBits::All & ~PassBits::MessageMask & ~PassBits::Active),
                  PassBits::KeyboardRead | c.fileBit)
            << c.name << ": the recorded bits";

        // Played back: the same pass gives the same key alone.
        Recording recording;
        // The playback starts from the current game state, encoded, followed by the single
        // captured pass.
        recording.startState = encodeStartState(game);
        recording.passes = {recorded};
        // With every key released on the fake, a held flag after this poll can only come from the
        // played-back pass.
        fake.releaseAll();
        PassPlayer player(recording);
        player.attach();
        platform.pumpMessage();
        pollInput();
        player.detach();
        EXPECT_TRUE(onlyHeld(c.held)) << c.name << ": the played-back pass";

        // The simulator's key set for it.
        uint8_t keys[256];
        // fillKeys spreads the simulator's key bits over a 256-entry array; keySetOf must return
        // the same bits.
        fillKeys(c.simulatorKeys, keys);
        EXPECT_EQ(keySetOf(keys), c.simulatorKeys) << c.name;
        fake.releaseAll();
        // Each nonzero entry is pressed on the fake, so the poll sees the simulator's keys as it
        // sees a keyboard.
        for (int code = 0; code < 256; ++code)
            if (keys[code]) fake.press(static_cast<uint8_t>(code));
        pollInput();
        EXPECT_TRUE(onlyHeld(c.held)) << c.name << ": the simulator's key";
    }
}
