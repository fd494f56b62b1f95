// "high.dat": two bytes, high byte first, replaced whole on every save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "rules/high_score.h"
#include "test_support.h"

namespace {

void writeFile(const std::string& bytes) {
    std::ofstream("high.dat", std::ios::binary) << bytes;
}

std::string readFile() {
    std::ifstream in("high.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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
    }
    FakePlatform noFile;
    noFile.startProgram();
    EXPECT_EQ(game.highScore, 0);
}

TEST(HighScore, SavesExactlyTwoBytesOverWhateverWasThere) {
    FakePlatform fake;
    writeFile("a much longer file");
    for (int32_t value : {65535, 256, 0, 300}) {
        game.highScore = value;
        saveHighScore();
        const std::string bytes = readFile();
        ASSERT_EQ(bytes.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), value / 256);
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]), value % 256);
    }
    struct stat info {};
    ASSERT_EQ(stat("high.dat", &info), 0);
    EXPECT_TRUE(info.st_mode & S_IRGRP) << "a normal file, not a private temporary one";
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
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "the temporary file is removed";
}
