// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Recordings: the file format, the recorder and player at the platform seams, and files that
// are damaged, cut short or not recordings at all.
#include "game/recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/frame_driver.h"
#include "game/game_recorder.h"
#include "game/initial_state.h"
#include "game/pass_player.h"
#include "game/state_digest.h"
#include "game/state_snapshot.h"
#include "input/key_codes.h"
#include "rules/high_score.h"
#include "sim/simulator.h"
#include "tests/logic/test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

Recording withPasses(const std::vector<RecordedPass>& passes) {
    game = GameState{};
    resetPlatform();
    initGameState();
    Recording r;
    r.seed = 0x1122334455667788ULL;
    r.recordedBy = "recording test";
    r.startState = encodeStartState(game);
    r.passes = passes;
    r.finalDigest = 0xFEDCBA9876543210ULL;
    r.finalScore = 4321;
    return r;
}

std::vector<RecordedPass> jitter(size_t count, uint32_t low, uint32_t high, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<RecordedPass> passes;
    for (size_t i = 0; i < count; ++i)
        passes.push_back(
            {PassBits::Active | PassBits::KeyboardRead, std::uniform_int_distribution<uint32_t>(low, high)(rng)});
    return passes;
}

// Puts a valid checksum back on bytes that were changed on purpose.
void fixChecksum(std::string& bytes) {
    if (bytes.size() < 8) return;
    uint64_t sum = 1469598103934665603ULL;
    for (size_t i = 0; i + 8 < bytes.size(); ++i) sum = (sum ^ static_cast<uint8_t>(bytes[i])) * 1099511628211ULL;
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>(sum >> (8 * i));
}

std::string decodeError(const std::string& bytes) {
    Recording out;
    std::string error;
    return decodeRecording(bytes, out, error) ? "" : error;
}

}  // namespace

TEST(RecordingFormat, EveryKindOfPassSequenceComesBackExactly) {
    std::vector<RecordedPass> mixed;
    for (uint32_t i = 0; i < 300; ++i)
        mixed.push_back({i % 7 == 0 ? PassBits::Handled : PassBits::All & ~PassBits::MessageMask & ~(1u << 10), i * i});
    const std::vector<std::pair<const char*, std::vector<RecordedPass>>> cases = {
        {"no pass", {}},
        {"one pass", {{PassBits::Active, 16}}},
        {"a run longer than a short run", std::vector<RecordedPass>(1000, {PassBits::Active, 11})},
        {"clock jitter across several blocks", jitter(20000, 9, 12, 1)},
        {"wide intervals", jitter(500, 0, 6000, 2)},
        {"the clock's extremes", {{0, 0xFFFFFFFFu}, {0, 0xFFFFFFFEu}, {0, 0xFFFFFFFFu}, {0, 0}, {0, 1}, {0, 0}}},
        {"every flag and big moves", mixed},
        {"a quit at the end",
         {{PassBits::Active, 10}, {PassBits::Active | PassBits::Handled, 10}, {PassBits::Quit, 10}}},
    };
    for (const auto& [what, passes] : cases) {
        const Recording original = withPasses(passes);
        Recording back;
        std::string error;
        ASSERT_TRUE(decodeRecording(encodeRecording(original), back, error)) << what << ": " << error;
        EXPECT_EQ(back.passes, original.passes) << what;
        EXPECT_EQ(back.seed, original.seed) << what;
        EXPECT_EQ(back.recordedBy, original.recordedBy) << what;
        EXPECT_EQ(back.startState, original.startState) << what;
        EXPECT_EQ(back.finalDigest, original.finalDigest) << what;
        EXPECT_EQ(back.finalScore, original.finalScore) << what;
    }
}

TEST(RecordingFormat, UnchangedPassesAndClockJitterTakeLittleRoom) {
    const size_t header = encodeRecording(withPasses({})).size();
    // An hour of a steady clock with the same keys held.
    EXPECT_LT(encodeRecording(withPasses(std::vector<RecordedPass>(360000, {PassBits::Active, 10}))).size(),
              header + 128);
    // A clock that wobbles between 9 and 11 ms: three passes to a byte.
    const size_t wobbly = encodeRecording(withPasses(jitter(30000, 9, 11, 3))).size() - header;
    EXPECT_LE(wobbly, 30000u / 3 + 64);
    // A held key's repeats: a window message between frames, a byte for each of them.
    std::vector<RecordedPass> repeats;
    for (int i = 0; i < 30000; ++i)
        repeats.push_back(
            i % 3 == 2
                ? RecordedPass{PassBits::Handled | PassBits::Active, 10}
                : RecordedPass{PassBits::Active | PassBits::KeyboardRead | PassBits::keyFlag(LogicalKey::Left), 10});
    EXPECT_LE(encodeRecording(withPasses(repeats)).size() - header, 2 * 30000u / 3 + 64);
}

TEST(RecordingFormat, AFileIsWrittenAsTheGameGoesAndReadBack) {
    ScratchDir scratch("pimble-recording");
    const std::string path = scratch.file("game.pimrec");
    const Recording original = withPasses(jitter(50000, 8, 30, 4));
    {
        RecordingWriter writer;
        ASSERT_TRUE(writer.openFile(path));
        writer.begin(original.seed, original.recordedBy, original.startState);
        for (const RecordedPass& pass : original.passes) writer.add(pass);
        // Written in blocks while the game goes on, not only at its end.
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_GT(info.st_size, 0);
        ASSERT_TRUE(writer.finish(original.finalDigest, original.finalScore));
    }
    RecordingWriter again;
    EXPECT_FALSE(again.openFile(path)) << "a recording is never written over";
    Recording back;
    std::string error;
    ASSERT_TRUE(loadRecording(path, back, error)) << error;
    EXPECT_EQ(back.passes, original.passes);
}

TEST(RecordingFormat, FilesThatAreNotWholeSoundRecordingsAreRefusedWithTheReason) {
    const std::string good = encodeRecording(withPasses(jitter(2000, 9, 14, 5)));
    std::string oldFormat = "PIMBREC1" + std::string(40, '\0');
    std::string newerFormat = good;
    newerFormat[8] = 3;
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::string badState = good;
    // The scene is the first field of the start state: an unknown one.
    const size_t stateAt = 8 + 2 + 8 + 1 + std::string("recording test").size() + 2;
    badState[stateAt] = 99;
    fixChecksum(badState);
    const std::vector<std::tuple<const char*, std::string, const char*>> cases = {
        {"empty", "", "empty"},
        {"foreign", "GIF89a and some more bytes of a picture", "not a Pimbleroo recording"},
        {"the old simulator's format", oldFormat, "older simulator"},
        {"a newer format", newerFormat, "format 3"},
        {"a changed byte", flipped, ""},
        {"bytes after the end", good + "x", "after the end"},
        {"a start state the game cannot play", badState, "start state"},
    };
    for (const auto& [what, bytes, reason] : cases) {
        const std::string error = decodeError(bytes);
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_NE(error.find(reason), std::string::npos) << what << ": " << error;
    }
    // Cut anywhere, a recording is refused as cut short (or, inside a number, as garbled).
    for (size_t length = 8; length < good.size(); length += 1) {
        const std::string error = decodeError(good.substr(0, length));
        ASSERT_FALSE(error.empty()) << "cut at " << length;
    }
    EXPECT_NE(decodeError(good.substr(0, good.size() - 3)).find("cut short"), std::string::npos);
}

TEST(RecordingFormat, LoadingNamesTheFileInItsOneLineError) {
    ScratchDir scratch("pimble-recording");
    const std::string missing = scratch.file("missing.pimrec");
    const std::string foreign = scratch.file("notes.txt");
    std::ofstream(foreign) << "not a recording\n";
    for (const std::string& path : {missing, foreign, scratch.path()}) {
        Recording out;
        std::string error;
        EXPECT_FALSE(loadRecording(path, out, error));
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Random damage to a real recording, with and without a checksum that still fits: the reader
// refuses or accepts, and what it accepts plays without fault. Bounded in time for CI.
TEST(RecordingFormat, DamagedFilesNeverCrashTheReaderOrThePlayer) {
    SimConfig config;
    config.seed = 21;
    config.games = 1;
    config.maxGameSeconds = 40;
    config.interval = {0, 60, 0.01, 500, 3000};
    Recording recorded;
    runSimulation(config, &recorded);
    recorded.passes.resize(std::min<size_t>(recorded.passes.size(), 800));
    const std::string good = encodeRecording(recorded);

    std::mt19937_64 rng(20261213);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    int tried = 0, accepted = 0, replayed = 0;
    while (std::chrono::steady_clock::now() < deadline && tried < 200000) {
        ++tried;
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < changes && !bytes.empty(); ++c) {
            const size_t at = rng() % bytes.size();
            switch (rng() % 5) {
                case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8))); break;
                case 1: bytes[at] = static_cast<char>(rng()); break;
                case 2: bytes.erase(at, 1 + rng() % 16); break;
                case 3: bytes.insert(at, std::string(1 + rng() % 4, static_cast<char>(rng()))); break;
                default: bytes.resize(at); break;
            }
        }
        if (rng() % 2) fixChecksum(bytes);
        Recording out;
        std::string error;
        if (!decodeRecording(bytes, out, error)) {
            ASSERT_FALSE(error.empty());
            continue;
        }
        ++accepted;
        if (out.passes.size() <= 5000 && replayed < 100) {
            ++replayed;
            replayRecording(out);
        }
    }
    std::printf("damaged recordings: %d tried, %d accepted, %d played\n", tried, accepted, replayed);
    EXPECT_GT(tried, 100);
}

namespace {

// A window-like platform: messages now and then (some of them changing the focus), a keyboard
// that cannot always be read, an analog joystick, and a clock that jitters and sometimes stalls.
struct BusyWindow {
    FakePlatform fake;
    std::mt19937_64 rng;
    uint32_t script = 0;  // passes since start, drives the keys
    explicit BusyWindow(uint64_t seed) : rng(seed) {
        fake.startProgram(seed);
        platform.pumpMessage = [this] {
            const uint32_t roll = rng() % 100;
            if (roll < 8) return PumpResult::Handled;
            if (roll < 9) {
                game.appActive = game.appActive ? 0 : 1;
                return PumpResult::Handled;
            }
            if (!game.appActive && roll < 30) game.appActive = 1;
            return PumpResult::NoMessage;
        };
        // Drawing as the window does.
        platform.renderFrame = [] {
            raiseShownHighScore();
            return int32_t{0};
        };
    }
    void pass() {
        ++script;
        fake.tick += rng() % 50 == 0 ? 200 + rng() % 3000 : 5 + rng() % 30;
        fake.releaseAll();
        fake.keyboardFails = rng() % 40 == 0;
        // Start games from the title, and in play walk and press Return now and then.
        if (game.scene == Scene::Title) {
            if (script % 40 < 2) fake.press(KeyCode::Return);
        } else {
            const uint8_t arrows[] = {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down};
            fake.press(arrows[(script / 25) % 4]);
            if (script % 300 < 2) fake.press(KeyCode::Return);
        }
        fake.joystickResult = rng() % 3 == 0 ? JoystickRead::Ok
                              : rng() % 2    ? JoystickRead::Failed
                                             : JoystickRead::NoJoystick;
        fake.joystick = {static_cast<int32_t>(rng() % 2001) - 1000, static_cast<int32_t>(rng() % 2001) - 1000,
                         static_cast<uint8_t>(rng() % 8 == 0 ? 0x80 : 0)};
        runLoopPass();
    }
};

}  // namespace

TEST(GameRecorder, GamesUnderABusyVaryingClockReplayToTheirRecordedState) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        BusyWindow window(seed);
        std::vector<std::string> files;
        std::vector<int32_t> scores;
        GameRecorder recorder("recorder test");
        recorder.openRecording = [](RecordingWriter&) { return true; };
        recorder.recordingDone = [&](RecordingWriter& writer, int32_t score, bool written) {
            EXPECT_TRUE(written);
            files.push_back(writer.bytes());
            scores.push_back(score);
        };
        recorder.attach();
        const uint64_t before = gameStateDigest();
        for (int i = 0; i < 20000; ++i) window.pass();
        recorder.detach();
        ASSERT_GE(files.size(), 2u) << "seed " << seed;

        for (size_t k = 0; k < files.size(); ++k) {
            Recording recording;
            std::string error;
            ASSERT_TRUE(decodeRecording(files[k], recording, error)) << error;
            EXPECT_EQ(recording.finalScore, scores[k]);
            // The first pass is the one that took Confirm on the title.
            ASSERT_FALSE(recording.passes.empty());
            EXPECT_TRUE(recording.passes[0].flags & (PassBits::keyFlag(LogicalKey::Return) | PassBits::StickButton));
            const SimResult replayed = replayRecording(recording);
            EXPECT_EQ(replayed.finalDigest, recording.finalDigest) << "seed " << seed << ", game " << k + 1;
            EXPECT_EQ(replayed.passes, static_cast<long long>(recording.passes.size()));
            // Another clock gives another game.
            Recording slower = recording;
            for (RecordedPass& pass : slower.passes) pass.intervalMs += 1;
            EXPECT_NE(replayRecording(slower).finalDigest, recording.finalDigest);
        }
        EXPECT_NE(before, gameStateDigest());
    }
}

TEST(GameRecorder, AGameCutByTheEndOfTheProgramEndsWithItsQuit) {
    FakePlatform fake;
    fake.startProgram(9);
    bool quit = false;
    platform.pumpMessage = [&quit] { return quit ? PumpResult::Quit : PumpResult::NoMessage; };
    std::vector<std::string> files;
    GameRecorder recorder("recorder test");
    recorder.openRecording = [](RecordingWriter&) { return true; };
    recorder.recordingDone = [&](RecordingWriter& writer, int32_t, bool) { files.push_back(writer.bytes()); };
    recorder.attach();
    fake.passes(30);  // on the title: nothing recorded
    fake.press(KeyCode::Return);
    fake.pass();
    fake.releaseAll();
    fake.press(KeyCode::Right);
    fake.passes(200);
    quit = true;
    fake.tick += 16;
    EXPECT_FALSE(runLoopPass());
    recorder.detach();
    ASSERT_EQ(files.size(), 1u);
    Recording recording;
    std::string error;
    ASSERT_TRUE(decodeRecording(files[0], recording, error)) << error;
    ASSERT_EQ(recording.passes.size(), 202u);
    EXPECT_EQ(recording.passes.back().flags & PassBits::MessageMask, PassBits::Quit);
    EXPECT_EQ(replayRecording(recording).finalDigest, recording.finalDigest);
}

TEST(GameRecorder, AReplayedGameOverWritesNoHighScore) {
    ScratchDir scratch("pimble-recording");
    ASSERT_TRUE(scratch.enter());
    SimConfig config;
    config.seed = 4;
    config.games = 1;
    config.policy = Policy::Idle;
    config.interval = {10, 40, 0, 0, 0};
    Recording recording;
    const SimResult original = runSimulation(config, &recording);
    ASSERT_EQ(original.games.size(), 1u);
    ASSERT_TRUE(original.games[0].endedByGameOver);

    // Played back the way the window does it, in this directory.
    game = GameState{};
    resetPlatform();
    allowHighScoreSaving(false);
    PassPlayer player(recording);
    player.attach();
    while (runLoopPass()) {
    }
    player.detach();
    allowHighScoreSaving(true);
    EXPECT_TRUE(player.playedToTheEnd());
    struct stat info {};
    EXPECT_NE(stat("high.dat", &info), 0) << "the replay wrote high.dat";
    resetPlatform();
}
