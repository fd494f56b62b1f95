// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A private temporary directory for one test, removed with everything in it when the test
// ends, passed or failed, so runs by several users or side by side never meet.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <system_error>

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix = "pimble-test") {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
        if (error) pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) previous_.clear();
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when no directory could be made.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Makes it the current directory until the scratch directory goes away.
    bool enter() {
        char cwd[PATH_MAX];
        if (previous_.empty() && getcwd(cwd, sizeof cwd)) previous_ = cwd;
        return !path_.empty() && chdir(path_.c_str()) == 0;
    }

  private:
    std::string path_;
    std::string previous_;
};
