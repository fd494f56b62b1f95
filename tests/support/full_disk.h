// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A disk that fills up, for as long as one of these lives: every write that would take a file
// of this process past `bytes` fails (EFBIG, short writes at the edge), as writes to a full
// disk do (ENOSPC). No mount needed, so it runs wherever the tests run.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>

class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        // SIGXFSZ would end the process; ignored, the write fails instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool active() const { return active_; }

  private:
    rlimit before_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

// What the process writes to stderr meanwhile, through a pipe: a capture into a file would fail
// on the full disk itself.
class StderrCapture {
  public:
    StderrCapture() {
        if (pipe(ends_) != 0) return;
        saved_ = dup(2);
        dup2(ends_[1], 2);
    }
    ~StderrCapture() { text(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture (at most a pipe's buffer, plenty for a few lines) and gives what came.
    const std::string& text() {
        if (saved_ < 0) return text_;
        dup2(saved_, 2);
        close(saved_);
        close(ends_[1]);
        saved_ = -1;
        char buffer[4096];
        ssize_t n;
        while ((n = read(ends_[0], buffer, sizeof buffer)) > 0) text_.append(buffer, static_cast<size_t>(n));
        close(ends_[0]);
        return text_;
    }

  private:
    int ends_[2] = {-1, -1};
    int saved_ = -1;
    std::string text_;
};
