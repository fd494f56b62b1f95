// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A fuzzer that writes a file of the game's runs in a private directory of its own under
// TMPDIR, made its current directory, and removed with the file at exit. (Every save syncs
// the file and the directory: on a tmpfs that costs nothing, so the fuzzer gets many more runs.)
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct FuzzDirectory {
    std::string path;
    std::string file;
    FuzzDirectory(const std::string& prefix, const std::string& fileName) : file(fileName) {
        std::string pattern = std::filesystem::temp_directory_path() / (prefix + "-XXXXXX");
        if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
        path = pattern;
    }
    ~FuzzDirectory() {
        unlink((path + "/" + file).c_str());
        rmdir(path.c_str());
    }
};
