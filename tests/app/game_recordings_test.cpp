// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Where the window game keeps its recordings, and which of them it keeps.
#include "app/game_recordings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/game_recorder.h"
#include "game/initial_state.h"
#include "game/recording.h"
#include "game/records.h"
#include "game/state_snapshot.h"
#include "tests/support/full_disk.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// A small recording of ours, as the game writes one.
void touch(const std::string& path) {
    RecordingWriter writer;
    ASSERT_TRUE(writer.openFile(path));
    writer.begin(1, "test", {});
    writer.finish(0, 0);
}

}  // namespace

TEST(GameRecordings, NamesSortByTheTimeTheGameStarted) {
    const std::time_t earlier = 1700000000, later = earlier + 3600 * 24 * 40 + 1;
    const std::string a = recordingStem(earlier), b = recordingStem(later);
    EXPECT_EQ(a.size(), std::string("2026-12-13_03-45-12").size());
    EXPECT_LT(finishedRecordingName(a, 65535), finishedRecordingName(b, 0));
    // The score as the HUD shows it, two zeros after the game's own number.
    EXPECT_EQ(finishedRecordingName("2026-01-02_03-04-05", 91), "2026-01-02_03-04-05_score-9100.pimrec");
    EXPECT_EQ(finishedRecordingName("2026-01-02_03-04-05", 0), "2026-01-02_03-04-05_score-0.pimrec");
    EXPECT_EQ(finishedRecordingName("2026-01-02_03-04-05", 65535), "2026-01-02_03-04-05_score-6553500.pimrec");
}

TEST(GameRecordings, TheLastTwentyAndTheBestScoreAreKept) {
    struct Case {
        const char* what;
        int games;
        int bestGame;  // which game scores best, 0 the oldest
    };
    for (const Case& c : {Case{"fewer than the limit", 12, 3}, Case{"the best is old", 30, 2},
                          Case{"the best is new", 30, 27}, Case{"many more", 45, 0}}) {
        ScratchDir scratch("pimble-recordings");
        const std::string dir = scratch.path();
        std::vector<std::string> names;
        for (int g = 0; g < c.games; ++g) {
            char stem[32];
            std::snprintf(stem, sizeof stem, "2026-01-01_10-%02d-%02d", g / 60, g % 60);
            names.push_back(finishedRecordingName(stem, g == c.bestGame ? 65535 : 100 + g));
            touch(dir + "/" + names.back());
        }
        touch(dir + "/notes.txt");  // not a recording: left alone
        pruneRecordings(dir);
        const std::set<std::string> left = namesIn(dir);
        std::set<std::string> expected(names.end() - std::min(c.games, 20), names.end());
        expected.insert(names[c.bestGame]);
        expected.insert("notes.txt");
        EXPECT_EQ(left, expected) << c.what;
    }
}

TEST(GameRecordings, ARecordingCutOffByACrashCountsAmongTheNewestButNeverAsTheBest) {
    ScratchDir scratch("pimble-recordings");
    const std::string dir = scratch.path();
    for (int g = 0; g < 21; ++g) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "2026-01-01_10-00-%02d", g);
        touch(dir + "/" + (g == 0 ? std::string(stem) + ".pimrec.part" : finishedRecordingName(stem, g)));
    }
    pruneRecordings(dir);
    const std::set<std::string> left = namesIn(dir);
    EXPECT_EQ(left.size(), 20u);
    EXPECT_EQ(left.count("2026-01-01_10-00-00.pimrec.part"), 0u);
}

// The game's own end of a recording: the file just finished and renamed counts among the
// newest, so exactly the 20 newest stay, and the best.
TEST(GameRecordings, AFinishedGameLeavesTheTwentyNewestAndTheBest) {
    ScratchDir scratch("pimble-recordings");
    const std::string dir = scratch.path();
    std::vector<std::string> older;
    for (int g = 0; g < 25; ++g) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "2020-01-01_10-00-%02d", g);
        older.push_back(finishedRecordingName(stem, g == 0 ? 65535 : 100 + g));
        touch(dir + "/" + older.back());
    }
    GameRecorder recorder("test");
    recordGamesInto(recorder, dir);
    RecordingWriter writer;
    ASSERT_TRUE(recorder.openRecording(writer));
    writer.begin(1, "test", {});
    writer.add(RecordedPass{PassBits::Active, 16});
    ASSERT_TRUE(writer.finish(0, 7));
    recorder.recordingDone(writer, 7, true);

    std::set<std::string> expected(older.end() - 19, older.end());
    expected.insert(older[0]);  // the best
    std::set<std::string> left = namesIn(dir);
    for (const std::string& name : expected) EXPECT_EQ(left.erase(name), 1u) << name << " was removed";
    ASSERT_EQ(left.size(), 1u) << "besides the 19 older newest and the best, only the new game";
    EXPECT_NE(left.begin()->find("_score-700.pimrec"), std::string::npos) << *left.begin();
}

// A disk that fills in the middle of a game: the pieces written before stay, as the .part, and
// replay as a game cut short does. Nothing else of the player's goes.
TEST(GameRecordings, AFullDiskKeepsWhatWasWrittenOfTheRecording) {
    ScratchDir scratch("pimble-recordings");
    const std::string dir = scratch.path();
    GameRecorder recorder("test");
    recordGamesInto(recorder, dir);
    RecordingWriter writer;
    ASSERT_TRUE(recorder.openRecording(writer));
    const std::string part = writer.path();
    game = GameState{};
    initGameState();
    writer.begin(1, "test", encodeStartState(game));
    std::vector<RecordedPass> passes;
    for (uint32_t i = 0; i < 6000; ++i)
        passes.push_back(
            RecordedPass{PassBits::Active | PassBits::KeyboardRead | ((i / 50) % 2 ? PassBits::Handled : 0u), 16});
    for (size_t i = 0; i < 3000; ++i) writer.add(passes[i]);
    const uintmax_t sizeBefore = fs::file_size(part);
    bool written = true;
    {
        FullDisk full(sizeBefore + 3);
        ASSERT_TRUE(full.active());
        for (size_t i = 3000; i < passes.size(); ++i) writer.add(passes[i]);
        written = writer.finish(0, 5);
    }
    EXPECT_FALSE(written) << "the full disk went unnoticed";
    testing::internal::CaptureStderr();
    recorder.recordingDone(writer, 5, false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(part), std::string::npos) << err;

    ASSERT_TRUE(fs::exists(part)) << "the written pieces were removed";
    EXPECT_EQ(namesIn(dir).size(), 1u);
    Recording recording;
    std::string error;
    ASSERT_TRUE(loadRecording(part, recording, error)) << error;
    EXPECT_FALSE(recording.complete);
    ASSERT_GE(recording.passes.size(), 1000u) << "the pieces of the first 48 s are there";
    ASSERT_LE(recording.passes.size(), 3000u);
    EXPECT_TRUE(std::equal(recording.passes.begin(), recording.passes.end(), passes.begin()));
}

// Nothing of the game in the file (the disk was full from its first byte): no empty .part is
// left to lie about a game.
TEST(GameRecordings, AFullDiskFromTheStartLeavesNoEmptyFile) {
    ScratchDir scratch("pimble-recordings");
    const std::string dir = scratch.path();
    GameRecorder recorder("test");
    recordGamesInto(recorder, dir);
    RecordingWriter writer;
    bool written = true;
    {
        FullDisk full(0);
        ASSERT_TRUE(full.active());
        ASSERT_TRUE(recorder.openRecording(writer));
        writer.begin(1, "test", {});
        writer.add(RecordedPass{PassBits::Active, 16});
        written = writer.finish(0, 0);
    }
    EXPECT_FALSE(written);
    testing::internal::CaptureStderr();
    recorder.recordingDone(writer, 0, false);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(namesIn(dir).empty());
}

// Only names the game gives are pruned: a file of ours renamed by the player (another ending,
// a score too long to be one) stays, however old. The best is found by the whole score, first
// digit to last.
TEST(GameRecordings, OnlyTheGamesOwnNamesArePrunedAndTheBestIsReadWhole) {
    ScratchDir scratch("pimble-recordings");
    const std::string dir = scratch.path();
    std::vector<std::string> games;
    for (int g = 0; g < 25; ++g) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "2026-01-01_10-00-%02d", g);
        // The oldest scores 1000 (100000 on screen); the others 999 and less, one digit shorter.
        games.push_back(finishedRecordingName(stem, g == 0 ? 1000 : 999 - g));
        touch(dir + "/" + games.back());
    }
    const std::string renamed[] = {
        "2026-01-01_09-00-00_score-100.pimrec.bak",
        "2026-01-01_09-00-01_score-100.pimrec~",
        "2026-01-01_09-00-02_score-12345678900.pimrec",
        "2026-01-01_09-00-03.pimrec.part.old",
        "2026-01-01_09-00-04.pimrec",
    };
    for (const std::string& name : renamed) touch(dir + "/" + name);
    pruneRecordings(dir);
    std::set<std::string> expected(renamed, renamed + 5);
    expected.insert(games[0]);
    expected.insert(games.end() - 20, games.end());
    EXPECT_EQ(namesIn(dir), expected);
}

// Old games of the records keep their recordings however many newer games come after them.
TEST(GameRecordings, TheRecordingsOfTheGamesInTheRecordsAreKept) {
    ScratchDir scratch("pimble-recordings");
    ASSERT_TRUE(scratch.enter());
    const std::string dir = scratch.file("replays");
    fs::create_directory(dir);
    std::vector<std::string> names;
    for (int g = 0; g < 30; ++g) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "2026-01-01_10-00-%02d", g);
        names.push_back(finishedRecordingName(stem, g == 5 ? 900 : 100 + g));
        touch(dir + "/" + names.back());
    }
    // Games 2 and 4 are in the records (game 5, the best, is kept anyway).
    std::ofstream(scratch.file(kRecordsFile))
        << "10200 2 2026-01-01_10-00-02 40 ABC\n10400 1 2026-01-01_10-00-04 9 XYZ\n";
    pruneRecordings(dir);
    const std::set<std::string> left = namesIn(dir);
    std::set<std::string> expected(names.end() - 20, names.end());
    expected.insert({names[2], names[4], names[5]});
    EXPECT_EQ(left, expected);
}

// A finished game that scored nothing is still a finished game: where no recording on file
// scored more, it is the best and stays (the first of equals), as a cut-off one never does.
TEST(GameRecordings, AGameThatScoredNothingIsTheBestWhenNoneScoredMore) {
    struct Case {
        const char* what;
        bool othersFinished;  // the 20 newer games finished with 0, or were cut off
    };
    for (const Case& c : {Case{"the newer ones were cut off", false}, Case{"all of them scored 0", true}}) {
        ScratchDir scratch("pimble-recordings");
        const std::string dir = scratch.path();
        std::vector<std::string> names;
        for (int g = 0; g < 21; ++g) {
            char stem[32];
            std::snprintf(stem, sizeof stem, "2026-01-01_10-00-%02d", g);
            const bool finished = g == 0 || c.othersFinished;
            names.push_back(finished ? finishedRecordingName(stem, 0) : std::string(stem) + ".pimrec.part");
            touch(dir + "/" + names.back());
        }
        pruneRecordings(dir);
        EXPECT_EQ(namesIn(dir), std::set<std::string>(names.begin(), names.end())) << c.what;
    }
}
