// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The records: the ten best games, kept in "records.txt" beside "high.dat", one game a line:
//   SCORE STAGE STARTED SECONDS INITIALS
// e.g. "9100 3 2026-12-14_03-45-12 151 AAA": the score as the screen shows it, the stage
// reached, when the game started (also the stem of its recording's name), the seconds played
// and up to three initials. A line that does not read so is skipped; it costs only itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr char kRecordsFile[] = "records.txt";
constexpr size_t kRecordCount = 10;
constexpr char kDefaultInitials[] = "AAA";

struct GameRecord {
    int64_t score = 0;  // as shown: the game's score times 100
    int32_t stage = 0;
    std::string started;  // "2026-12-14_03-45-12", local time
    int64_t seconds = 0;
    std::string initials = kDefaultInitials;
    bool operator==(const GameRecord& o) const {
        return score == o.score && stage == o.stage && started == o.started && seconds == o.seconds &&
               initials == o.initials;
    }
};

// The games of a file's text, best first (a higher score, then the earlier game), at most ten.
std::vector<GameRecord> parseRecords(const std::string& text);
// The file's text for the table.
std::string formatRecords(const std::vector<GameRecord>& table);
// Puts the game in its place; returns that place (1 to 10), or 0 when it is not among the ten.
int addRecord(std::vector<GameRecord>& table, const GameRecord& game);

// The table on file; empty when the file is missing or unreadable.
std::vector<GameRecord> loadRecords();
// Adds the game to the table on file (read again under the file's lock, as another instance
// may have written it since), replacing it safely; its place, or 0.
int saveRecord(const GameRecord& game);

// The initials of the latest game in the table, the default for the next; "AAA" for none.
std::string lastInitials(const std::vector<GameRecord>& table);

// A score as the screen shows it, seven digits: "0009100".
std::string scoreText(int64_t score);
// When the game started, for people: "2026-12-14 03:45".
std::string recordDateText(const GameRecord& game);

// One line of the table for people: "1. 0009100  STAGE 3  2026-12-14 03:45  2:31  AAA".
std::string describeRecord(int place, const GameRecord& game);
