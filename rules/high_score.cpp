// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "rules/high_score.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/file_replacement.h"
#include "core/game_state.h"
#include "core/save_failures.h"

namespace {

const char kFileName[] = "high.dat";
// Off while a recording plays back: a replayed game never writes the file.
bool savingAllowed = true;
// Earlier versions named their temporary files "high.dat.XXXXXX": those left behind count as
// ours only when they hold two bytes or less.
constexpr long kOldTemporaryBytes = 2;

int32_t decode(const std::vector<uint8_t>& bytes) { return bytes.size() >= 2 ? bytes[0] * 256 + bytes[1] : -1; }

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
    FileReplacement file;
    if (!file.begin(kFileName, kOldTemporaryBytes)) return;
    // Under the lock: the file holds the best any instance saved; keep the larger.
    const std::string stored = file.current(3);
    const std::vector<uint8_t> storedBytes(stored.begin(), stored.end());
    const int32_t best = std::max(std::clamp(game.highScore, 0, 65535), decode(storedBytes));
    if (stored.size() == 2 && decode(storedBytes) == best) {  // already on file, exactly
        noteSaveDone(SavedFile::HighScore);
        return;
    }
    const char bytes[2] = {static_cast<char>(best / 256), static_cast<char>(best - 256 * (best / 256))};
    // A failed write (a full disk) leaves the old file whole; the player is told.
    if (file.commit(std::string(bytes, 2))) noteSaveDone(SavedFile::HighScore);
    else noteSaveFailed(SavedFile::HighScore, kFileName, file.error());
}

void saveHighScoreAtExit() {
    // The best the screen shows: the loop pass raises it to the score before each frame.
    const int32_t shown = std::max(game.highScore, game.score);
    // A best of 0 needs no file: quitting an unplayed game writes nothing.
    if (shown <= std::max(storedHighScore(), 0)) return;
    game.highScore = shown;
    saveHighScore();
}
