// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// "high.dat": two bytes, high byte first, replaced whole on every save, never lowered.
#include "rules/high_score.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/save_failures.h"
#include "input/key_codes.h"
#include "rules/play.h"
#include "test_support.h"
#include "tests/support/full_disk.h"

namespace {

void writeFile(const std::string& bytes, const std::string& name = "high.dat") {
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string readFile(const std::string& name = "high.dat") {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string scoreBytes(int32_t value) { return {char(value / 256), char(value % 256)}; }

ino_t inodeOf(const std::string& name) {
    struct stat info {};
    return lstat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::set<std::string> directoryEntries(const std::string& dir = ".") {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
}

}  // namespace

TEST(HighScore, LoadsTwoBytesHighFirst) {
    struct Case {
        std::string bytes;
        int32_t expected;
    };
    const Case cases[] = {
        {std::string("\x01\x2C", 2), 300},
        {std::string("\xFF\xFF", 2), 65535},
        {std::string("\x00\x07\x99\x99", 4), 7},  // only the first two bytes count
        {std::string("\x05", 1), 0},              // cut short: no score
        {std::string(), 0},
    };
    for (const Case& c : cases) {
        FakePlatform fake;
        writeFile(c.bytes);
        fake.startProgram();
        EXPECT_EQ(game.highScore, c.expected) << c.bytes.size() << " bytes";
        EXPECT_EQ(storedHighScore(), c.bytes.size() >= 2 ? c.expected : -1);
    }
    FakePlatform noFile;
    noFile.startProgram();
    EXPECT_EQ(game.highScore, 0);
    EXPECT_EQ(storedHighScore(), -1);
}

TEST(HighScore, SavesExactlyTwoBytesOverWhateverWasThere) {
    for (int32_t value : {65535, 256, 0, 300}) {
        FakePlatform fake;
        writeFile(std::string("\0\0 and a much longer tail", 25));
        game.highScore = value;
        saveHighScore();
        EXPECT_EQ(readFile(), scoreBytes(value)) << value;
        struct stat info {};
        ASSERT_EQ(stat("high.dat", &info), 0);
        EXPECT_TRUE(info.st_mode & S_IRGRP) << "a normal file, not a private temporary one";
        EXPECT_EQ(directoryEntries(), std::set<std::string>{"high.dat"});
    }
}

TEST(HighScore, ASaveNeverLowersTheBestOnFile) {
    FakePlatform fake;
    writeFile(scoreBytes(500));
    game.highScore = 300;  // another instance saved 500 since this one read the file
    saveHighScore();
    EXPECT_EQ(readFile(), scoreBytes(500));
    game.highScore = 700;
    saveHighScore();
    EXPECT_EQ(readFile(), scoreBytes(700));
}

TEST(HighScore, AFailedSaveChangesNothingAndLeavesNoDebris) {
    FakePlatform fake;
    // A directory in the file's place cannot be replaced by the rename.
    ASSERT_EQ(mkdir("high.dat", 0755), 0);
    game.highScore = 1234;
    saveHighScore();
    struct stat info {};
    ASSERT_EQ(stat("high.dat", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(directoryEntries(), std::set<std::string>{"high.dat"}) << "the temporary file is removed";
}

// A disk that is full when a best is saved: the old file stays whole, and the player is told,
// once on stderr however often the game tries, and asked by whatever shows the results, until
// a save succeeds again.
TEST(HighScore, AFullDiskKeepsTheOldFileAndSaysSoOnce) {
    FakePlatform fake;
    game.highScore = 20;
    saveHighScore();
    ASSERT_EQ(readFile(), scoreBytes(20));
    ASSERT_FALSE(lastSaveFailed());
    game.highScore = 9000;
    StderrCapture captured;
    {
        FullDisk full(0);
        ASSERT_TRUE(full.active());
        saveHighScore();
        saveHighScore();
        saveHighScoreAtExit();
    }
    const std::string err = captured.text();
    EXPECT_EQ(readFile(), scoreBytes(20));
    EXPECT_EQ(directoryEntries(), std::set<std::string>{"high.dat"});
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("high.dat"), std::string::npos) << err;
    EXPECT_TRUE(lastSaveFailed());
    EXPECT_EQ(saveFailureNotice(), "the best score could not be saved");
    // Room again: the next save keeps the best, and the notice goes.
    saveHighScore();
    EXPECT_EQ(readFile(), scoreBytes(9000));
    EXPECT_FALSE(lastSaveFailed());
    EXPECT_EQ(saveFailureNotice(), "");
}

TEST(HighScore, AReadOnlyFileStaysUntouched) {
    FakePlatform fake;
    writeFile(scoreBytes(10));
    ASSERT_EQ(chmod("high.dat", 0444), 0);
    const ino_t before = inodeOf("high.dat");
    game.highScore = 9000;
    saveHighScore();
    EXPECT_EQ(inodeOf("high.dat"), before) << "not replaced by a rename";
    EXPECT_EQ(readFile(), scoreBytes(10));
    EXPECT_EQ(directoryEntries(), std::set<std::string>{"high.dat"});
}

TEST(HighScore, ALinkIsFollowedAndItsTargetReplaced) {
    FakePlatform fake;
    ASSERT_EQ(mkdir("scores", 0755), 0);
    writeFile(scoreBytes(40), "scores/best");
    ASSERT_EQ(symlink("scores/best", "high.dat"), 0);
    fake.startProgram();
    EXPECT_EQ(game.highScore, 40);
    game.highScore = 4321;
    saveHighScore();
    struct stat info {};
    ASSERT_EQ(lstat("high.dat", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "still a link";
    EXPECT_EQ(readFile("scores/best"), scoreBytes(4321));
    EXPECT_EQ(directoryEntries("scores"), std::set<std::string>{"best"})
        << "the temporary file lived beside the target";

    // A dangling link: the target is created where the link points.
    ASSERT_EQ(unlink("high.dat"), 0);
    ASSERT_EQ(symlink("scores/new", "high.dat"), 0);
    saveHighScore();
    EXPECT_EQ(readFile("scores/new"), scoreBytes(4321));
}

TEST(HighScore, StaleTemporaryFilesOfOursAreRemovedAtTheNextSave) {
    FakePlatform fake;
    writeFile("\x01", "high.dat.tmp-a1B2c3");      // ours, killed before its rename
    writeFile("\x01\x02", "high.dat.Qw3rTy");      // an earlier version's
    writeFile("my own notes", "high.dat.backup");  // the user's: longer than a score
    writeFile("keep", "high.dat.tmp-x");           // not a name we make
    game.highScore = 5;
    saveHighScore();
    EXPECT_EQ(directoryEntries(), (std::set<std::string>{"high.dat", "high.dat.backup", "high.dat.tmp-x"}));
    EXPECT_EQ(readFile(), scoreBytes(5));
}

TEST(HighScore, AFifoIsNoFileAndIsNeverWaitedFor) {
    FakePlatform fake;
    ASSERT_EQ(mkfifo("high.dat", 0644), 0);
    // Without a writer, a blocking open would never return: bounded by an alarm.
    alarm(20);
    fake.startProgram();
    EXPECT_EQ(game.highScore, 0);
    EXPECT_EQ(storedHighScore(), -1);
    game.highScore = 77;
    saveHighScore();
    saveHighScoreAtExit();
    alarm(0);
    struct stat info {};
    ASSERT_EQ(lstat("high.dat", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it is";
}

// Instances of the game share one directory: each saves what it has, in turn or at once,
// and the file always ends with the largest.
TEST(HighScore, InstancesSavingInTurnOrAtOnceKeepTheLargest) {
    FakePlatform fake;
    game.highScore = 900;
    saveHighScore();  // the first instance
    game.highScore = 400;
    saveHighScore();  // the second, whose best is lower, saves later
    EXPECT_EQ(readFile(), scoreBytes(900));

    // Eight processes saving 50 rising scores each, all at once.
    std::vector<pid_t> children;
    for (int child = 0; child < 8; ++child) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(60);
            for (int i = 1; i <= 50; ++i) {
                game.highScore = 1000 + i * 100 + child;
                saveHighScore();
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(readFile(), scoreBytes(1000 + 50 * 100 + 7));
    EXPECT_EQ(directoryEntries(), std::set<std::string>{"high.dat"});
}

// Leaving the program (Escape, the window's close, the title's Quit) keeps a new best.
TEST(HighScore, ANewBestMadeDuringAStageSurvivesQuitting) {
    FakePlatform fake;
    writeFile(scoreBytes(2));
    fake.startProgram();
    fake.press(KeyCode::Return);
    fake.passes(6, 100);
    fake.release(KeyCode::Return);
    fake.passes(20, 50);
    ASSERT_EQ(game.scene, Scene::Play);
    addScore(3);  // a paint pickup and a knock-out, mid-stage; the stage goes on
    fake.passes(5, 16);
    ASSERT_EQ(game.stage, 1);
    EXPECT_EQ(readFile(), scoreBytes(2)) << "no save point was reached";
    saveHighScoreAtExit();
    EXPECT_EQ(readFile(), scoreBytes(3));
    EXPECT_EQ(game.highScore, 3);
}

TEST(HighScore, QuittingWithoutANewBestWritesNothing) {
    {
        FakePlatform unplayed;
        unplayed.startProgram();
        saveHighScoreAtExit();
        EXPECT_TRUE(directoryEntries().empty()) << "no file is made for a best of 0";
    }
    FakePlatform fake;
    writeFile(scoreBytes(500));
    fake.startProgram();
    game.score = 120;
    const ino_t before = inodeOf("high.dat");
    saveHighScoreAtExit();
    EXPECT_EQ(inodeOf("high.dat"), before);
    EXPECT_EQ(readFile(), scoreBytes(500));

    // A best left in memory by a game quit through the pause menu is kept at the end.
    game.score = 0;
    game.highScore = 800;
    saveHighScoreAtExit();
    EXPECT_EQ(readFile(), scoreBytes(800));
}
