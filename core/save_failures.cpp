// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "core/save_failures.h"

#include <cstdio>
#include <cstring>

namespace {

struct FileOfThePlayer {
    const char* what;  // as the player reads it
};
constexpr FileOfThePlayer kFiles[] = {{"the best score"}, {"the settings"}};
static_assert(sizeof kFiles / sizeof kFiles[0] == static_cast<size_t>(SavedFile::Count));

bool failing[static_cast<size_t>(SavedFile::Count)] = {};
void (*listener)() = nullptr;

void setFailing(SavedFile file, bool failed) {
    bool& now = failing[static_cast<size_t>(file)];
    if (now == failed) return;
    now = failed;
    if (listener) listener();
}

}  // namespace

void noteSaveDone(SavedFile file) { setFailing(file, false); }

void noteSaveFailed(SavedFile file, const std::string& path, int error) {
    // Once for each run of failures: a disk that stays full is not told again at every save.
    if (!failing[static_cast<size_t>(file)])
        std::fprintf(stderr, "pimbleroo: %s could not be saved in %s: %s\n", kFiles[static_cast<size_t>(file)].what,
                     path.c_str(), std::strerror(error));
    setFailing(file, true);
}

bool lastSaveFailed() {
    for (const bool failed : failing)
        if (failed) return true;
    return false;
}

std::string saveFailureNotice() {
    std::string notice;
    for (size_t i = 0; i < static_cast<size_t>(SavedFile::Count); ++i)
        if (failing[i]) notice += std::string(notice.empty() ? "" : " and ") + kFiles[i].what;
    return notice.empty() ? notice : notice + " could not be saved";
}

void watchSaveFailures(void (*changed)()) { listener = changed; }
