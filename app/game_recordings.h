// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The window game's recordings: every game is written to replays/ in the directory the game
// runs in, named by the date and time it started and, once done, by its score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

class GameRecorder;

constexpr char kRecordingDirectory[] = "replays";
constexpr size_t kKeptRecordings = 20;

// "2026-12-13_03-45-12", local time.
std::string recordingStem(std::time_t when);
// "<stem>_score-9100.pimrec" for a score of 91, shown on the screen as 0009100; a recording
// under way is "<stem>.pimrec.part".
std::string finishedRecordingName(const std::string& stem, int32_t score);

// Keeps the newest `keep` recordings in `directory` and the best-scoring one; deletes the rest.
// Only recordings of ours count: named as the game names them, beginning as a recording does,
// and not being written by a game still running (in this instance or another).
void pruneRecordings(const std::string& directory, size_t keep = kKeptRecordings);

// Sends the recorder's games to files in `directory` (made when the first game starts).
void recordGamesInto(GameRecorder& recorder, const std::string& directory);

struct GameRecord;

// Where a game of the records keeps its recording: "replays/<started>_score-<score>.pimrec".
std::string recordingPathOf(const GameRecord& record);

// The game being recorded as the records will keep it once its recording is finished (the
// stage reached so far, the time played so far); false when no game is being recorded.
bool recordOfGameUnderWay(GameRecord& out);
// The initials the game under way goes into the records with; until set, those of the latest
// game in the records.
void setInitialsOfGameUnderWay(const std::string& initials);

// From now on every game the loop plays is recorded into replays/ (the help screen's passes are
// not the game's, and are not recorded); stopping finishes the game under way.
void startRecordingGames();
void stopRecordingGames();
