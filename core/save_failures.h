// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A save of the player's files (the best score, the settings) that failed, a full disk say:
// the file keeps its old contents, and the player is told, once on stderr and in the window
// for as long as the failure lasts. A file the player marked read-only is not a failure: the
// game leaves it alone on purpose.
#pragma once

#include <string>

enum class SavedFile { HighScore, Settings, Count };

// After each attempt to write `file` (at `path`); `error` is the errno of the failed step.
void noteSaveDone(SavedFile file);
void noteSaveFailed(SavedFile file, const std::string& path, int error);

// Whether the latest save of some file failed: the question whatever shows the game's results
// asks.
bool lastSaveFailed();
// The words the window shows while a save has failed ("" when none has): "the best score
// could not be saved", ...
std::string saveFailureNotice();

// Called each time the answer of lastSaveFailed() or the notice changes (the window's title
// follows it).
void watchSaveFailures(void (*changed)());
