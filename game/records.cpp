// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/records.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

#include "core/data_file.h"
#include "core/file_replacement.h"

namespace {

// Ten lines of a few dozen bytes; a file much larger than that is not ours.
constexpr size_t kLargestFile = 4096;
// readLine refuses any score above this and any that is not a multiple of 100, since the screen
// shows the game's score times 100.
constexpr int64_t kLargestScore = 99999900;  // seven digits on the screen
constexpr int64_t kLargestSeconds = 99 * 3600;

// This is the strict order that upper_bound uses: a higher score first, then the earlier start.
// The fixed-width, zero-padded start stamps compare as text in time order.
bool better(const GameRecord& a, const GameRecord& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.started < b.started;
}

// The pattern takes exactly five fields separated by single spaces. The digit limits keep stoll
// and stoi from overflowing. The start stamp may end in "-d" to tell apart games begun in the same
// second.
bool readLine(const std::string& line, GameRecord& out) {
    static const std::regex pattern(
        R"(^(\d{1,8}) (\d{1,2}) (\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}(?:-\d)?) (\d{1,6}) ([A-Z]{1,3})$)");
    std::smatch m;
    if (!std::regex_match(line, m, pattern)) return false;
    GameRecord r;
    r.score = std::stoll(m[1]);
    r.stage = std::stoi(m[2]);
    r.started = m[3];
    r.seconds = std::stoll(m[4]);
    r.initials = m[5];
    // For example, "9150 3 …" is skipped because 9150 is not a multiple of 100, and stage 0 is
    // skipped too.
    if (r.score > kLargestScore || r.score % 100 != 0 || r.stage < 1 || r.seconds > kLargestSeconds) return false;
    out = r;
    return true;
}

}  // namespace

// Each line goes through addRecord, so the file's order does not matter, repeated lines count once
// and only the best ten survive.
std::vector<GameRecord> parseRecords(const std::string& text) {
    std::vector<GameRecord> table;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        GameRecord r;
        if (readLine(line, r)) addRecord(table, r);
    }
    return table;
}

std::string formatRecords(const std::vector<GameRecord>& table) {
    std::string text;
    for (const GameRecord& r : table)
        text += std::to_string(r.score) + " " + std::to_string(r.stage) + " " + r.started + " " +
                std::to_string(r.seconds) + " " + r.initials + "\n";
    return text;
}

// upper_bound puts a game after any it ties with. Against a full table whose last score is 5000, a
// game of 4000 lands at place 11 and 0 is returned with the table unchanged.
int addRecord(std::vector<GameRecord>& table, const GameRecord& game) {
    if (std::find(table.begin(), table.end(), game) != table.end()) return 0;  // already there
    const auto at = std::upper_bound(table.begin(), table.end(), game, better);
    const int place = int(at - table.begin()) + 1;
    if (place > int(kRecordCount)) return 0;
    table.insert(at, game);
    // Inserting into a full table pushes the eleventh game off.
    if (table.size() > kRecordCount) table.resize(kRecordCount);
    return place;
}

std::vector<GameRecord> loadRecords() {
    std::vector<uint8_t> bytes;
    if (!readDataFileHead(kRecordsFile, kLargestFile, bytes)) return {};
    return parseRecords(std::string(bytes.begin(), bytes.end()));
}

int saveRecord(const GameRecord& game) {
    FileReplacement file;
    if (!file.begin(kRecordsFile)) return 0;
    // When the game does not place, nothing is committed and the file keeps its old text.
    std::vector<GameRecord> table = parseRecords(file.current(kLargestFile));
    const int place = addRecord(table, game);
    if (place == 0) return 0;
    return file.commit(formatRecords(table)) ? place : 0;
}

std::string lastInitials(const std::vector<GameRecord>& table) {
    const GameRecord* latest = nullptr;
    for (const GameRecord& r : table)
        if (!latest || r.started > latest->started) latest = &r;
    return latest ? latest->initials : kDefaultInitials;
}

std::string scoreText(int64_t score) {
    char text[24];
    // The score is zero-padded to seven digits, so 9100 gives "0009100".
    std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(score));
    return text;
}

std::string recordDateText(const GameRecord& r) {
    // Anything shorter than "YYYY-MM-DD_HH-MM" is shown as it stands. "2026-12-14_03-45-12"
    // becomes "2026-12-14 03-45", and the dashes after position 11 become colons.
    if (r.started.size() < 16) return r.started;
    std::string when = r.started.substr(0, 10) + " " + r.started.substr(11, 5);
    std::replace(when.begin() + 11, when.end(), '-', ':');
    return when;
}

std::string describeRecord(int place, const GameRecord& r) {
    const std::string score = scoreText(r.score), when = recordDateText(r);
    char line[128];
    // The seconds are split into minutes and seconds, so 151 shows as "2:31".
    std::snprintf(line, sizeof line, "%2d. %s  STAGE %2d  %s  %lld:%02lld  %s", place, score.c_str(), r.stage,
                  when.c_str(), static_cast<long long>(r.seconds / 60), static_cast<long long>(r.seconds % 60),
                  r.initials.c_str());
    return line;
}
