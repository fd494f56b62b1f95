// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "rules/high_score.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/game_state.h"

namespace {

const char kFileName[] = "high.dat";
// Off while a recording plays back: a replayed game never writes the file.
bool savingAllowed = true;

// Our temporary files are named after the file they replace plus this and six characters.
const char kTemporaryMark[] = ".tmp-";

int32_t decode(const std::vector<uint8_t>& bytes) { return bytes.size() >= 2 ? bytes[0] * 256 + bytes[1] : -1; }

// Where the score really lives: "high.dat", or the file its chain of links ends at (which
// need not exist yet). False for a chain that loops or cannot be read.
bool followLinks(std::string& path) {
    for (int hop = 0; hop < 32; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) return errno == ENOENT;
        if (!S_ISLNK(info.st_mode)) return true;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || size_t(length) >= sizeof target) return false;
        std::string next(target, size_t(length));
        const size_t slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = next;
    }
    return false;
}

bool isTemporaryName(const std::string& name, const std::string& base, const std::string& mark) {
    const std::string prefix = base + mark;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + long(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A save killed between writing its temporary file and the rename leaves that file behind;
// the next save (holding the lock, so no other save is under way) removes it. Earlier
// versions named theirs "high.dat.XXXXXX": those count only when they hold two bytes or less.
void removeStaleTemporaries(const std::string& dir, const std::string& base) {
    DIR* listing = opendir(dir.c_str());
    if (!listing) return;
    const int dirFd = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const bool ours = isTemporaryName(name, base, kTemporaryMark);
        if (!ours && !isTemporaryName(name, base, ".")) continue;
        struct stat info {};
        if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (ours || info.st_size <= 2) unlinkat(dirFd, name.c_str(), 0);
    }
    closedir(listing);
}

// Opens the score file for writing and takes its exclusive lock. A save of another instance
// may rename a new file over it while we wait for the lock: then the file we locked is no
// longer the score file, and the new one is locked instead. -1 when the file may not be
// written: read-only (for us, or marked so for everyone), not a regular file, no lock.
int lockScoreFile(const std::string& path, struct stat& info) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        // O_NONBLOCK: a FIFO in its place must not stall the game; it is refused below.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) return -1;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0) {
            close(fd);
            return -1;
        }
        int locked;
        do locked = flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat now {};
        if (locked != 0) {
            close(fd);
            return -1;
        }
        if (stat(path.c_str(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino) return fd;
        close(fd);
    }
    return -1;
}

void syncDirectory(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

void allowHighScoreSaving(bool allowed) { savingAllowed = allowed; }

void raiseShownHighScore() {
    if (game.highScore < game.score) game.highScore = game.score;
}

void loadHighScore() {
    std::vector<uint8_t> Tokuten;
    // A missing, unreadable or odd file (a FIFO, a device) is no file; one cut short holds no score.
    if (!readDataFileHead(kFileName, 2, Tokuten)) return;
    const int32_t stored = decode(Tokuten);
    if (stored >= 0) game.highScore = stored;
}

int32_t storedHighScore() {
    std::vector<uint8_t> bytes;
    return readDataFileHead(kFileName, 2, bytes) ? decode(bytes) : -1;
}

void saveHighScore() {
    if (!savingAllowed) return;
    std::string path = kFileName;
    if (!followLinks(path)) return;
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    struct stat info {};
    const int lockFd = lockScoreFile(path, info);
    if (lockFd < 0) return;
    // Under the lock: the file holds the best any instance saved; keep the larger.
    uint8_t stored[3];
    const ssize_t length = pread(lockFd, stored, sizeof stored, 0);
    int32_t best = std::clamp(game.highScore, 0, 65535);
    if (length >= 2) best = std::max(best, stored[0] * 256 + stored[1]);
    removeStaleTemporaries(dir, base);
    if (length == 2 && stored[0] * 256 + stored[1] == best) {
        close(lockFd);
        return;  // already on file, exactly
    }

    // Write a new file beside the old one and rename it over, so a save that dies half-way
    // leaves the old score; beside the link's target, so a link stays a link.
    std::string temporary = dir + "/" + base + kTemporaryMark + "XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        close(lockFd);
        return;
    }
    fchmod(fd, info.st_mode & 07777);  // the old file's permissions (a new one got fopen's)
    const unsigned char bytes[2] = {static_cast<unsigned char>(best / 256),
                                    static_cast<unsigned char>(best - 256 * (best / 256))};
    const bool written = write(fd, bytes, 2) == 2 && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && rename(temporary.c_str(), path.c_str()) == 0) syncDirectory(dir);
    else unlink(temporary.c_str());
    close(lockFd);
}

void saveHighScoreAtExit() {
    // The best the screen shows: the HUD raises it to the score as it draws.
    const int32_t shown = std::max(game.highScore, game.score);
    // A best of 0 needs no file: quitting an unplayed game writes nothing.
    if (shown <= std::max(storedHighScore(), 0)) return;
    game.highScore = shown;
    saveHighScore();
}
