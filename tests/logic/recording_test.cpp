// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Recordings: the file format, the recorder and player at the platform seams, and files that
// are damaged, cut short or not recordings at all.
#include "game/recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/data_file.h"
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

uint64_t readVarint(const std::string& bytes, size_t& at) {
    uint64_t value = 0;
    for (int shift = 0; at < bytes.size(); shift += 7) {
        const uint8_t b = static_cast<uint8_t>(bytes[at++]);
        value |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80) || shift > 56) break;
    }
    return value;
}

// Where each checksum of a recording (format 3) stands: after the header, then after each
// piece; as far as the bytes go.
std::vector<size_t> sealsOf(const std::string& bytes) {
    std::vector<size_t> seals;
    size_t at = 8 + 2 + 8;
    at += readVarint(bytes, at);
    at += readVarint(bytes, at);
    while (at + 8 <= bytes.size()) {
        seals.push_back(at);
        at += 8;
        if (at >= bytes.size()) break;
        ++at;  // the tag
        at += readVarint(bytes, at);
    }
    return seals;
}

// Puts valid checksums back on bytes that were changed on purpose.
void fixChecksum(std::string& bytes) {
    uint64_t sum = 1469598103934665603ULL;
    size_t done = 0;
    for (size_t seal : sealsOf(bytes)) {
        if (seal + 8 > bytes.size()) break;
        for (; done < seal; ++done) sum = (sum ^ static_cast<uint8_t>(bytes[done])) * 1099511628211ULL;
        for (int i = 0; i < 8; ++i) bytes[seal + i] = static_cast<char>(sum >> (8 * i));
    }
}

// The passes of a recording as a test made them, ready to be written.
Recording played(size_t passes, uint32_t seed) {
    Recording r = withPasses(jitter(passes, 8, 14, seed));
    r.passes[passes / 3].flags |= PassBits::Handled;
    return r;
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
    // Each piece (10 s of play at most) costs its tag, its length and its checksum.
    const size_t seal = 1 + 2 + 8;
    // An hour of a steady clock with the same keys held: 360 pieces.
    EXPECT_LT(encodeRecording(withPasses(std::vector<RecordedPass>(360000, {PassBits::Active, 10}))).size(),
              header + 360 * (seal + 4) + 128);
    // A clock that wobbles between 9 and 11 ms: three passes to a byte.
    const size_t wobbly = encodeRecording(withPasses(jitter(30000, 9, 11, 3))).size() - header;
    EXPECT_LE(wobbly, 30000u / 3 + 30 * seal + 64);
    // A held key's repeats: a window message between frames, a byte for each of them.
    std::vector<RecordedPass> repeats;
    for (int i = 0; i < 30000; ++i)
        repeats.push_back(
            i % 3 == 2
                ? RecordedPass{PassBits::Handled | PassBits::Active, 10}
                : RecordedPass{PassBits::Active | PassBits::KeyboardRead | PassBits::keyFlag(LogicalKey::Left), 10});
    EXPECT_LE(encodeRecording(withPasses(repeats)).size() - header, 2 * 30000u / 3 + 30 * seal + 64);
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

TEST(RecordingFormat, FilesThatAreNotSoundRecordingsAreRefusedWithTheReason) {
    const std::string good = encodeRecording(played(4000, 5));
    const std::vector<size_t> seals = sealsOf(good);
    ASSERT_GE(seals.size(), 4u) << "a header and several pieces";
    std::string oldFormat = "PIMBREC1" + std::string(40, '\0');
    std::string newerFormat = good;
    newerFormat[8] = 4;
    std::string flipped = good;  // in the first piece, with more pieces after it
    flipped[seals[0] + 8 + 4] ^= 0x10;
    std::string badState = good;
    // The scene is the first field of the start state: an unknown one.
    const size_t stateAt = 8 + 2 + 8 + 1 + std::string("recording test").size() + 2;
    badState[stateAt] = 99;
    fixChecksum(badState);
    std::string badToken = good;  // a token no version wrote, sealed as if it were sound
    badToken[seals[0] + 8 + 3] = static_cast<char>(0xFF);
    fixChecksum(badToken);
    const std::vector<std::tuple<const char*, std::string, const char*>> cases = {
        {"empty", "", "empty"},
        {"foreign", "GIF89a and some more bytes of a picture", "not a Pimbleroo recording"},
        {"the old simulator's format", oldFormat, "older simulator"},
        {"a newer format", newerFormat, "format 4"},
        {"a changed byte with the recording going on after it", flipped, "checksum"},
        {"bytes after the end", good + "x", "after the end"},
        {"a start state the game cannot play", badState, "start state"},
        {"an unknown token in a sealed piece", badToken, "garbled passes"},
        {"cut inside the header", good.substr(0, 30), "nothing to play"},
    };
    for (const auto& [what, bytes, reason] : cases) {
        const std::string error = decodeError(bytes);
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_NE(error.find(reason), std::string::npos) << what << ": " << error;
    }
}

// Cut anywhere, as a killed game or a power cut leaves it (zeros where the last writes were
// lost): a recording holds the passes of its complete pieces, a growing prefix of the game.
TEST(RecordingFormat, ACutRecordingHoldsThePassesOfItsCompletePieces) {
    const Recording original = played(4000, 6);
    const std::string good = encodeRecording(original);
    const std::vector<size_t> seals = sealsOf(good);
    size_t lastCount = 0, distinct = 0;
    for (size_t length = seals[0]; length < good.size(); ++length) {
        for (const std::string& bytes : {good.substr(0, length), good.substr(0, length) + std::string(700, '\0')}) {
            Recording cut;
            std::string error;
            if (length < seals[0] + 8) {
                EXPECT_FALSE(decodeRecording(bytes, cut, error)) << length;
                EXPECT_NE(error.find("nothing to play"), std::string::npos) << length << ": " << error;
                continue;
            }
            ASSERT_TRUE(decodeRecording(bytes, cut, error)) << "cut at " << length << ": " << error;
            EXPECT_FALSE(cut.complete) << length;
            ASSERT_LE(cut.passes.size(), original.passes.size());
            EXPECT_TRUE(std::equal(cut.passes.begin(), cut.passes.end(), original.passes.begin())) << length;
            EXPECT_GE(cut.passes.size(), lastCount) << length;
            if (cut.passes.size() != lastCount) ++distinct;
            lastCount = cut.passes.size();
        }
    }
    // Every piece but the end added passes; cut just before the end, all of them are there.
    EXPECT_EQ(distinct, seals.size() - 2);
    EXPECT_EQ(lastCount, original.passes.size());
    Recording whole;
    std::string error;
    ASSERT_TRUE(decodeRecording(good, whole, error)) << error;
    EXPECT_TRUE(whole.complete);
}

// A game killed while it plays loses at most its last piece: the file on disk, read while the
// writer is still at work, holds every pass but those of the last 10 s of the clock.
TEST(RecordingFormat, AKilledGameLosesOnlyItsLastSecondsOfPlay) {
    ScratchDir scratch("pimble-recording");
    const std::string path = scratch.file("game.pimrec.part");
    const Recording original = played(6000, 7);
    RecordingWriter writer;
    ASSERT_TRUE(writer.openFile(path));
    writer.begin(original.seed, original.recordedBy, original.startState);
    Recording early;
    std::string error;
    ASSERT_TRUE(loadRecording(path, early, error)) << "killed at once: " << error;
    EXPECT_FALSE(early.complete);
    EXPECT_TRUE(early.passes.empty());

    uint64_t clock = 0;
    for (const RecordedPass& pass : original.passes) {
        writer.add(pass);
        clock += pass.intervalMs;
        if (clock % 7919 > 40) continue;  // now and then, as if killed here
        Recording onDisk;
        ASSERT_TRUE(loadRecording(path, onDisk, error)) << error;
        EXPECT_FALSE(onDisk.complete);
        uint64_t lost = 0;
        for (size_t i = onDisk.passes.size(); i < writer.passCount(); ++i) lost += original.passes[i].intervalMs;
        EXPECT_LT(lost, kPieceMilliseconds) << "after " << writer.passCount() << " passes";
        EXPECT_TRUE(std::equal(onDisk.passes.begin(), onDisk.passes.end(), original.passes.begin()));
    }
}

// Recordings written before pieces (format 2) still play when whole; cut, they cannot.
TEST(RecordingFormat, WholeRecordingsOfFormatTwoStillPlay) {
    const std::string path = std::string(PIMBLE_SOURCE_DIR) + "/tests/logic/data/format2.pimrec";
    Recording old;
    std::string error;
    ASSERT_TRUE(loadRecording(path, old, error)) << error;
    EXPECT_TRUE(old.complete);
    EXPECT_GT(old.passes.size(), 1000u);
    EXPECT_EQ(replayRecording(old).finalDigest, old.finalDigest);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readDataFile(path, kMaxRecordingBytes, bytes));
    const std::string whole(bytes.begin(), bytes.end());
    for (size_t length : {size_t(20), whole.size() / 2, whole.size() - 9, whole.size() - 1})
        EXPECT_NE(decodeError(whole.substr(0, length)).find("cut short"), std::string::npos) << length;
    std::string flipped = whole;
    flipped[whole.size() / 2] ^= 0x01;
    EXPECT_FALSE(decodeError(flipped).empty());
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

// A player who lets GAME OVER stand for 30 s before Return: the simulator's check that its own
// players leave a finished game soon must not fail the recording of a real one.
TEST(GameRecorder, AGameLeftStandingAtGameOverReplaysWithoutProblems) {
    FakePlatform fake;
    fake.startProgram(12);
    std::vector<std::string> files;
    GameRecorder recorder("recorder test");
    recorder.openRecording = [](RecordingWriter&) { return true; };
    recorder.recordingDone = [&](RecordingWriter& writer, int32_t, bool) { files.push_back(writer.bytes()); };
    recorder.attach();
    fake.passes(30);  // the title, drawn whole
    fake.tap(KeyCode::Return);
    // Standing still until the creatures have taken every life.
    for (int pass = 0; pass < 200000 && game.gameOverClock != 400.0f; ++pass) fake.pass(20);
    ASSERT_EQ(game.gameOverClock, 400.0f) << "no GAME OVER to wait at";
    fake.passes(1500, 20);
    fake.tap(KeyCode::Return, 20);
    for (int pass = 0; pass < 2000 && files.empty(); ++pass) fake.pass(20);
    recorder.detach();
    ASSERT_EQ(files.size(), 1u) << "the game did not end back on the title";

    Recording recording;
    std::string error;
    ASSERT_TRUE(decodeRecording(files[0], recording, error)) << error;
    const SimResult replayed = replayRecording(recording);
    EXPECT_EQ(replayed.finalDigest, recording.finalDigest);
    EXPECT_TRUE(replayed.problems.empty())
        << replayed.problems.size()
        << " problems, the first: " << (replayed.problems.empty() ? "" : replayed.problems[0]);
}

// An outside Quit (an end signal while a window plays a recording) stops the playback at once:
// the pump that answers it is not asked again, though it would answer Quit forever.
TEST(PassPlayer, AnOutsideQuitIsTheLastMessageAsked) {
    FakePlatform fake;
    fake.startProgram(3);
    Recording recording;
    recording.startState = encodeStartState(game);
    recording.passes.assign(50, RecordedPass{PassBits::Active, 16});
    PassPlayer player(recording);
    int asked = 0;
    int passes = 0;
    player.outsideMessages = [&] {
        ++asked;
        return passes >= 10 ? PumpResult::Quit : PumpResult::NoMessage;
    };
    player.attach();
    while (runLoopPass()) ++passes;
    player.detach();
    EXPECT_EQ(passes, 10);
    EXPECT_EQ(asked, 11);
    EXPECT_FALSE(player.playedToTheEnd());
}

// The program ending from inside a pass's message step (its X display went): the recording
// ends with that pass as a quit pass and replays to the state the game ended in.
TEST(GameRecorder, AGameEndedInsideTheMessageStepReplaysToItsState) {
    for (const uint32_t endAt : {40u, 41u, 300u}) {
        FakePlatform fake;
        fake.startProgram(21);
        std::vector<std::string> files;
        GameRecorder recorder("recorder test");
        recorder.openRecording = [](RecordingWriter&) { return true; };
        recorder.recordingDone = [&](RecordingWriter& writer, int32_t, bool) { files.push_back(writer.bytes()); };
        uint32_t pumped = 0;
        bool ended = false;
        platform.pumpMessage = [&] {
            if (++pumped == endAt) {
                recorder.detach();  // what the end of the program does from in here
                ended = true;
            }
            return ended ? PumpResult::Quit : PumpResult::NoMessage;
        };
        recorder.attach();
        fake.passes(30);
        fake.press(KeyCode::Return);
        fake.pass(17);
        fake.releaseAll();
        fake.press(KeyCode::Down);
        while (!ended) fake.pass(19);
        ASSERT_EQ(files.size(), 1u) << endAt;
        Recording recording;
        std::string error;
        ASSERT_TRUE(decodeRecording(files[0], recording, error)) << error;
        EXPECT_EQ(recording.passes.back().flags & PassBits::MessageMask, PassBits::Quit) << endAt;
        EXPECT_EQ(replayRecording(recording).finalDigest, recording.finalDigest) << endAt;
    }
}
