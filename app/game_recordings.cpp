// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/game_recordings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

#include "core/data_file.h"
#include "core/game_state.h"
#include "game/game_recorder.h"
#include "game/records.h"

namespace fs = std::filesystem;

namespace {

constexpr char kExtension[] = ".pimrec";
constexpr char kPartExtension[] = ".pimrec.part";

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The score in a finished recording's name; -1 for one under way or cut off.
int32_t scoreInName(const std::string& name) {
    const size_t at = name.rfind("_score-");
    if (at == std::string::npos || !endsWith(name, kExtension)) return -1;
    const std::string digits = name.substr(at + 7, name.size() - at - 7 - std::strlen(kExtension));
    if (digits.empty() || digits.size() > 7 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

// The names the game gives: the date and time, a number when two games started within a
// second, then the score of a finished game or the mark of one under way (or cut off).
bool isRecordingName(const std::string& name) {
    static const std::regex pattern(
        R"(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}(-\d)?(_score-\d{1,9}\.pimrec|\.pimrec\.part))");
    return std::regex_match(name, pattern);
}

// Only recordings of ours are ever removed: a regular file (not a link) of such a name that
// begins as a recording does, and that no game is writing now (the writer holds its lock
// until the file is finished and renamed, and the lock goes when the game does, however it
// ends).
bool isIdleRecordingOfOurs(const std::string& directory, const std::string& name) {
    if (!isRecordingName(name)) return false;
    const std::string path = directory + "/" + name;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::vector<uint8_t> head;
    if (!readDataFileHead(path, 8, head) || !hasRecordingMagic(std::string(head.begin(), head.end()))) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool idle = flock(fd, LOCK_SH | LOCK_NB) == 0;
    close(fd);
    return idle;
}

std::string initialsChosen;  // for the game under way; "" for the default

std::string stemOf(const RecordingWriter& writer) {
    const std::string name = fs::path(writer.path()).filename().string();
    return name.substr(0, name.size() - std::strlen(kPartExtension));
}

}  // namespace

std::string recordingStem(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

std::string finishedRecordingName(const std::string& stem, int32_t score) {
    // The score as the player saw it: the HUD shows it with two zeros after it.
    return stem + "_score-" + std::to_string(int64_t{score} * 100) + kExtension;
}

std::string recordingPathOf(const GameRecord& record) {
    return std::string(kRecordingDirectory) + "/" + finishedRecordingName(record.started, int32_t(record.score / 100));
}

void pruneRecordings(const std::string& directory, size_t keep) {
    std::error_code error;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (isIdleRecordingOfOurs(directory, name)) names.push_back(name);
    }
    if (names.size() <= keep) return;
    // The names begin with the date and time, so their order is the order of the games.
    std::sort(names.begin(), names.end());
    // A game in the records keeps its recording.
    std::vector<std::string> recorded;
    for (const GameRecord& r : loadRecords()) recorded.push_back(fs::path(recordingPathOf(r)).filename().string());
    size_t best = names.size();
    for (size_t i = 0; i < names.size(); ++i)
        if (scoreInName(names[i]) >= 0 && (best == names.size() || scoreInName(names[i]) > scoreInName(names[best])))
            best = i;
    for (size_t i = 0; i + keep < names.size(); ++i)
        if (i != best && std::find(recorded.begin(), recorded.end(), names[i]) == recorded.end())
            fs::remove(fs::path(directory) / names[i], error);
}

void recordGamesInto(GameRecorder& recorder, const std::string& directory) {
    recorder.openRecording = [directory](RecordingWriter& writer) {
        std::error_code made;
        fs::create_directories(directory, made);
        const std::string stem = recordingStem(std::time(nullptr));
        // Two games started within one second get a number each.
        int error = 0;
        for (int n = 1; n <= 9; ++n) {
            const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
            if (writer.openFile(directory + "/" + name + kPartExtension)) return true;
            error = errno;
            if (error != EEXIST) break;
        }
        // When the directory could not be made, that is the reason (a read-only directory to
        // play in), not the missing directory the file was then to go in.
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "pimbleroo: cannot record games in %s/: %s\n", directory.c_str(),
                         made ? made.message().c_str() : std::strerror(error));
        told = true;
        return false;
    };
    recorder.recordingDone = [directory, &recorder](RecordingWriter& writer, int32_t score, bool written) {
        const std::string& part = writer.path();
        if (part.empty()) return;
        if (!written) {
            // A full disk, say: the pieces written before the failure still replay, as a game
            // cut short does. Only a file holding nothing of the game goes.
            std::vector<uint8_t> head;
            if (readDataFileHead(part, 8, head) && hasRecordingMagic(std::string(head.begin(), head.end()))) {
                std::fprintf(stderr, "pimbleroo: could not finish the recording: what was written stays in %s\n",
                             part.c_str());
            } else {
                std::fprintf(stderr, "pimbleroo: could not write the recording %s\n", part.c_str());
                std::remove(part.c_str());
            }
            return;
        }
        const std::string started = stemOf(writer);
        const std::string finished = directory + "/" + finishedRecordingName(started, score);
        std::rename(part.c_str(), finished.c_str());
        // Finished and renamed: no longer under way, so pruning counts it among the newest.
        writer.closeFile();
        // Into the records before the pruning, which then keeps the recording of a game there.
        if (score > 0) {
            const std::string initials = initialsChosen.empty() ? lastInitials(loadRecords()) : initialsChosen;
            saveRecord({int64_t{score} * 100, std::max(1, recorder.stageReached()), started,
                        int64_t(writer.playedMs() / 1000), initials});
        }
        initialsChosen.clear();
        pruneRecordings(directory);
    };
}

namespace {
std::unique_ptr<GameRecorder> recorder;
}  // namespace

bool recordOfGameUnderWay(GameRecord& out) {
    const RecordingWriter* writer = recorder ? recorder->writer() : nullptr;
    if (!writer || writer->path().empty()) return false;
    out = {int64_t{game.score} * 100, std::max({1, recorder->stageReached(), game.stage}), stemOf(*writer),
           int64_t(writer->playedMs() / 1000), initialsChosen.empty() ? lastInitials(loadRecords()) : initialsChosen};
    return true;
}

void setInitialsOfGameUnderWay(const std::string& initials) { initialsChosen = initials; }

void startRecordingGames() {
    recorder = std::make_unique<GameRecorder>(std::string("pimbleroo ") + PIMBLE_VERSION);
    recordGamesInto(*recorder, kRecordingDirectory);
    recorder->attach();
}

void stopRecordingGames() {
    if (!recorder) return;
    recorder->detach();
    recorder.reset();
}
