// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "core/file_replacement.h"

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

namespace {

// Our temporary files are named after the file they replace plus this and six characters.
const char kTemporaryMark[] = ".tmp-";

// Where the file really lives: `path`, or the file its chain of links ends at (which need not
// exist yet). False for a chain that loops or cannot be read.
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
// the next save (holding the lock, so no other save is under way) removes it.
void removeStaleTemporaries(const std::string& dir, const std::string& base, long oldTemporaryBytes) {
    DIR* listing = opendir(dir.c_str());
    if (!listing) return;
    const int dirFd = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const bool ours = isTemporaryName(name, base, kTemporaryMark);
        if (!ours && (oldTemporaryBytes < 0 || !isTemporaryName(name, base, "."))) continue;
        struct stat info {};
        if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (ours || info.st_size <= oldTemporaryBytes) unlinkat(dirFd, name.c_str(), 0);
    }
    closedir(listing);
}

// Opens the file for writing and takes its exclusive lock. A save of another instance may
// rename a new file over it while we wait for the lock: then the file we locked is no longer
// the file, and the new one is locked instead. -1 when the file may not be written: read-only
// (for us, or marked so for everyone), not a regular file, no lock.
int lockForWriting(const std::string& path, mode_t& mode) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        // O_NONBLOCK: a FIFO in its place must not stall the game; it is refused below.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) return -1;
        struct stat info {};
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
        if (stat(path.c_str(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino) {
            mode = info.st_mode;
            return fd;
        }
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

FileReplacement::~FileReplacement() { end(); }

void FileReplacement::end() {
    if (lockFd_ >= 0) close(lockFd_);
    lockFd_ = -1;
}

bool FileReplacement::begin(const std::string& name, long oldTemporaryBytes) {
    end();
    path_ = name;
    if (!followLinks(path_)) return false;
    const size_t slash = path_.rfind('/');
    dir_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : path_.substr(0, slash));
    base_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    lockFd_ = lockForWriting(path_, mode_);
    if (lockFd_ < 0) return false;
    removeStaleTemporaries(dir_, base_, oldTemporaryBytes);
    return true;
}

std::string FileReplacement::current(size_t count) const {
    std::string bytes(count, '\0');
    const ssize_t length = lockFd_ < 0 ? -1 : pread(lockFd_, bytes.data(), count, 0);
    bytes.resize(length > 0 ? size_t(length) : 0);
    return bytes;
}

bool FileReplacement::commit(const std::string& bytes) {
    if (lockFd_ < 0) return false;
    // Beside the link's target, so a link stays a link and the rename stays on one file system.
    std::string temporary = dir_ + "/" + base_ + kTemporaryMark + "XXXXXX";
    const int fd = mkstemp(temporary.data());
    bool done = false;
    error_ = fd < 0 ? errno : 0;
    if (fd >= 0) {
        fchmod(fd, mode_ & 07777);  // the old file's permissions (a new one got those of open)
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        // A short write is a full disk too, though write() itself said nothing.
        if (wrote != static_cast<ssize_t>(bytes.size())) error_ = wrote < 0 ? errno : ENOSPC;
        else if (fsync(fd) != 0) error_ = errno;
        if (close(fd) != 0 && error_ == 0) error_ = errno;
        if (error_ == 0 && rename(temporary.c_str(), path_.c_str()) != 0) error_ = errno;
        done = error_ == 0;
        if (done) syncDirectory(dir_);
        else unlink(temporary.c_str());
    }
    end();
    return done;
}
