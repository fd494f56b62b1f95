// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// How the game replaces a small file of its directory whole (the high score, the settings):
// a link is followed and the file it ends at is replaced, so the link stays a link; a file
// that is not a regular file, or that is marked read-only, is left as it is; the new bytes go
// to a temporary file beside the old one, synced, then renamed over it, so a crash leaves the
// old file or the new one, never half of one. Instances sharing the directory take turns
// under an exclusive lock of the file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

class FileReplacement {
  public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Follows the links from `name`, opens the file they end at (made empty when missing) and
    // waits for its lock. False when it may not be written: read-only, not a regular file, a
    // loop of links, no lock. Temporary files a killed save of ours left are removed, and so
    // are those of an older naming ("<name>.XXXXXX") of at most `oldTemporaryBytes` bytes.
    bool begin(const std::string& name, long oldTemporaryBytes = -1);
    // The first `count` bytes on file now, under the lock.
    std::string current(size_t count) const;
    // Puts `bytes` in the file's place and lets the lock go. False (the old file left as it
    // was) when any step failed.
    bool commit(const std::string& bytes);
    // Why the last commit failed (an errno: ENOSPC, EIO...); 0 after one that succeeded.
    int error() const { return error_; }

  private:
    void end();

    std::string path_;  // the file the links end at
    std::string dir_;
    std::string base_;
    int lockFd_ = -1;
    mode_t mode_ = 0;
    int error_ = 0;
};
