// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// What a path that is no regular file is, in the words a player knows.
std::string notRegular(mode_t mode) {
    const char* kind = S_ISFIFO(mode)                   ? "a FIFO"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISDIR(mode)                  ? "a directory"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "something else";
    return std::string("not a regular file (") + kind + ")";
}

// Why `path` could not be opened: what is there when it is something (a socket, a device
// without a driver), else the system's word.
std::string openFailure(const std::string& path, int error) {
    struct stat info {};
    if (error != EACCES && stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return notRegular(info.st_mode);
    if (error == EACCES) return std::string("not readable (") + std::strerror(error) + ")";
    return std::strerror(error);
}

// Reads up to `count` bytes at the descriptor's position; false on a read error.
bool readUpTo(int fd, size_t count, std::vector<uint8_t>& bytes) {
    bytes.resize(count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = read(fd, bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += size_t(n);
    }
    bytes.resize(got);
    return true;
}

}  // namespace

int openDataFile(const std::string& path, size_t cap, size_t& size, std::string* why) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        fail(why, path + ": " + openFailure(path, errno));
        return -1;
    }
    struct stat info {};
    std::string reason;
    if (fstat(fd, &info) != 0) reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode)) reason = notRegular(info.st_mode);
    else if (uint64_t(info.st_size) > cap) reason = "too large (over " + std::to_string(cap) + " bytes)";
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) reason = std::strerror(errno);
    if (!reason.empty()) {
        close(fd);
        fail(why, path + ": " + reason);
        return -1;
    }
    size = size_t(info.st_size);
    return fd;
}

bool readDataFile(const std::string& path, size_t cap, std::vector<uint8_t>& bytes, std::string* why) {
    bytes.clear();
    size_t size = 0;
    const int fd = openDataFile(path, cap, size, why);
    if (fd < 0) return false;
    // One byte more than the size tells a file that grew since fstat.
    const bool read = readUpTo(fd, size + 1, bytes);
    close(fd);
    if (!read) return fail(why, path + ": read error");
    if (bytes.size() != size) {
        bytes.clear();
        return fail(why, path + ": changed while being read");
    }
    return true;
}

bool readDataFileHead(const std::string& path, size_t count, std::vector<uint8_t>& bytes, std::string* why) {
    bytes.clear();
    size_t size = 0;
    const int fd = openDataFile(path, SIZE_MAX, size, why);
    if (fd < 0) return false;
    const bool read = readUpTo(fd, count, bytes);
    close(fd);
    if (!read) return fail(why, path + ": read error");
    return true;
}
