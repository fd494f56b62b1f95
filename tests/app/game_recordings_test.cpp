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

#include "game/recording.h"
#include "game/records.h"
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
