// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The records: the ten best games in records.txt, best first, each damaged line costing only
// itself, written whole through the safe replacement, high.dat never touched.
#include "game/records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

// Every record built here has stage 2 and 95 seconds, so the formatted lines in these tests differ
// only in score, start stamp and initials. The default initials format as AAA, as the first test's
// expected text shows.
GameRecord game(int64_t score, const std::string& started, const std::string& initials = kDefaultInitials) {
    GameRecord r;
    r.score = score;
    r.stage = 2;
    r.started = started;
    r.seconds = 95;
    r.initials = initials;
    return r;
}

// Reads the file in binary mode, so the comparisons see the exact bytes and line endings that were
// saved.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Records, ALineReadsBackAsWritten) {
    // The second start stamp ends in an extra "-2", and the round trip must keep it. So a start
    // field is not limited to the plain date and time form.
    const std::vector<GameRecord> table = {game(9100, "2026-12-14_03-45-12", "JO"), game(300, "2026-12-14_03-50-00-2")};
    // Each line holds score, stage, start, seconds and initials in that order, separated by single
    // spaces, and every line ends in a newline, the last one too.
    EXPECT_EQ(formatRecords(table), "9100 2 2026-12-14_03-45-12 95 JO\n300 2 2026-12-14_03-50-00-2 95 AAA\n");
    EXPECT_EQ(parseRecords(formatRecords(table)), table);
}

TEST(Records, EachDamagedLineCostsOnlyItself) {
    const std::string good1 = "5000 3 2026-12-14_01-00-00 120 ABC", good2 = "700 1 2026-12-14_02-00-00 20 Z";
    const char* damaged[] = {
        "",                                          // empty
        "5000 3 2026-12-14_01-00-00 120",            // no initials
        "5000 3 2026-12-14_01-00-00 120 abcd",       // lower case, too long
        "5050 3 2026-12-14_01-00-00 120 ABC",        // not a score the screen can show
        "5000 0 2026-12-14_01-00-00 120 ABC",        // no stage 0
        "5000 3 yesterday 120 ABC",                  // no date
        "-5000 3 2026-12-14_01-00-00 120 ABC",       // negative
        "999999999 3 2026-12-14_01-00-00 120 ABC",   // more digits than the screen has
        "5000 3 2026-12-14_01-00-00 120 ABC trail",  // more than a game
        "\x01\xff\xfe binary",
    };
    // Each damaged line sits between two good ones, so a pass shows that the line after the damage
    // is still read, not only the line before it.
    for (const char* bad : damaged) {
        // Labels any failure with the damaged line that caused it.
        SCOPED_TRACE(bad);
        const std::vector<GameRecord> table = parseRecords(good1 + "\n" + bad + "\n" + good2 + "\n");
        // This is an assert rather than an expect, so table[1] is never read from a shorter table.
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table[0].score, 5000);
        EXPECT_EQ(table[0].initials, "ABC");
        EXPECT_EQ(table[1].score, 700);
    }
    // A last line cut short of its newline still counts.
    EXPECT_EQ(parseRecords(good1 + "\n" + good2).size(), 2u);
}

TEST(Records, TheTenBestInOrderTheEarlierGameFirstOnATie) {
    std::vector<GameRecord> table;
    // With an empty table the first game is rank 1. The 900 then takes rank 1 again and pushes the
    // 500 down to rank 2.
    EXPECT_EQ(addRecord(table, game(500, "2026-12-14_01-00-05")), 1);
    EXPECT_EQ(addRecord(table, game(900, "2026-12-14_01-00-06")), 1);
    // The table is now 900 and 500 at :05. The second 500 started later, so it goes third.
    EXPECT_EQ(addRecord(table, game(500, "2026-12-14_01-00-07")), 3) << "a tie goes after the earlier game";
    // Same score and same start counts as the same game: the call returns 0 and adds nothing.
    EXPECT_EQ(addRecord(table, game(500, "2026-12-14_01-00-07")), 0) << "the same game is there once";
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(addRecord(table, game(1000 + 100 * i, "2026-12-14_02-00-0" + std::to_string(i))), 1);
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(addRecord(table, game(400, "2026-12-14_03-00-00")), 0) << "below the tenth";
    EXPECT_EQ(addRecord(table, game(500, "2026-12-14_03-00-00")), 0) << "a tie with the tenth, but later";
    // The 600 ranks below seven scores from 1000 up and the 900, so it is rank 9. The later 500
    // drops off the end, and the table stays at ten.
    EXPECT_EQ(addRecord(table, game(600, "2026-12-14_03-00-01")), 9) << "after the 900, before both 500s";
    ASSERT_EQ(table.size(), 10u);
    for (size_t i = 1; i < table.size(); ++i) EXPECT_GE(table[i - 1].score, table[i].score);
    EXPECT_EQ(table.back().score, 500);
    EXPECT_EQ(table.back().started, "2026-12-14_01-00-05") << "of two equal scores the earlier game stays";
    // Eleven lines on file: the ten best.
    std::string text;
    // Scores 100 to 1100 are written lowest first. Parsing sorts them and keeps the ten best, so
    // the 100 is the line dropped.
    for (int i = 0; i < 11; ++i) text += std::to_string(100 * (i + 1)) + " 1 2026-12-14_01-00-00 1 AAA\n";
    const std::vector<GameRecord> read = parseRecords(text);
    ASSERT_EQ(read.size(), 10u);
    EXPECT_EQ(read.front().score, 1100);
    EXPECT_EQ(read.back().score, 200);
}

TEST(Records, AMissingFileIsAnEmptyTableAndSavingMakesIt) {
    ScratchDir scratch("pimble-records");
    ASSERT_TRUE(scratch.enter());
    EXPECT_TRUE(loadRecords().empty());
    // Puts two arbitrary bytes in high.dat before any save, so the test can show later that saving
    // leaves that file byte for byte as it was.
    std::ofstream(scratch.file("high.dat"), std::ios::binary) << std::string("\x01\x02", 2);
    // saveRecord returns the rank the game took on file. The 300 is rank 1 in an empty file, and
    // the 800 then beats it for rank 1 too.
    EXPECT_EQ(saveRecord(game(300, "2026-12-14_01-00-00")), 1);
    EXPECT_EQ(saveRecord(game(800, "2026-12-14_01-10-00", "KIM")), 1);
    EXPECT_EQ(fileText(scratch.file(kRecordsFile)),
              "800 2 2026-12-14_01-10-00 95 KIM\n300 2 2026-12-14_01-00-00 95 AAA\n");
    EXPECT_EQ(loadRecords().size(), 2u);
    EXPECT_EQ(fileText(scratch.file("high.dat")), std::string("\x01\x02", 2))
        << "high.dat is not the records' business";
}

// What another instance wrote since is kept: the table is read again under the file's lock.
TEST(Records, ASaveAddsToWhatIsOnFileNow) {
    ScratchDir scratch("pimble-records");
    ASSERT_TRUE(scratch.enter());
    EXPECT_EQ(saveRecord(game(300, "2026-12-14_01-00-00")), 1);
    {
        // Appends as a second writer would: one line that cannot parse and one valid 700.
        std::ofstream other(scratch.file(kRecordsFile), std::ios::app);
        other << "damaged line\n700 4 2026-12-14_01-05-00 30 OTH\n";
    }
    // The save reads the file again, so the appended 700 ranks first and the new 500 second. The
    // damaged line is not written back.
    EXPECT_EQ(saveRecord(game(500, "2026-12-14_01-10-00")), 2);
    EXPECT_EQ(fileText(scratch.file(kRecordsFile)),
              "700 4 2026-12-14_01-05-00 30 OTH\n500 2 2026-12-14_01-10-00 95 AAA\n300 2 2026-12-14_01-00-00 95 AAA\n");
}

TEST(Records, AReadOnlyFileIsLeftAsItIs) {
    ScratchDir scratch("pimble-records");
    ASSERT_TRUE(scratch.enter());
    const std::string path = scratch.file(kRecordsFile);
    std::ofstream(path) << "300 2 2026-12-14_01-00-00 95 AAA\n";
    // 0444 makes the records file read-only. The save then returns 0 and leaves the text
    // untouched.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(saveRecord(game(900, "2026-12-14_02-00-00")), 0);
    EXPECT_EQ(fileText(path), "300 2 2026-12-14_01-00-00 95 AAA\n");
}

TEST(Records, ALineForPeople) {
    GameRecord r = game(9100, "2026-12-14_03-45-12", "JO");
    r.stage = 3;
    r.seconds = 151;
    // The rank is padded to width two and the score to seven digits. The start is shown as date
    // plus hours:minutes, and 151 seconds shows as 2:31 (2×60+31).
    EXPECT_EQ(describeRecord(1, r), " 1. 0009100  STAGE  3  2026-12-14 03:45  2:31  JO");
}

}  // namespace
