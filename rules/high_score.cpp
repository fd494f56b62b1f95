#include "rules/high_score.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"

namespace {
const char kFileName[] = "high.dat";
bool savingAllowed = true;
}  // namespace

void allowHighScoreSaving(bool allowed) { savingAllowed = allowed; }

void loadHighScore() {
    FILE* file = std::fopen(kFileName, "rb");
    if (!file) return;
    const int Tokuten0 = std::fgetc(file);
    const int Tokuten1 = std::fgetc(file);
    std::fclose(file);
    // A file cut short holds no score: keep the one we have.
    if (Tokuten0 == EOF || Tokuten1 == EOF) return;
    game.highScore = Tokuten0 * 256 + Tokuten1;
}

void saveHighScore() {
    if (!savingAllowed) return;
    // Write beside the old file and rename over it, so dying half-way never loses the score.
    char tempName[] = "high.dat.XXXXXX";
    const int fd = mkstemp(tempName);
    if (fd < 0) return;
    // mkstemp makes the file private; give it the permissions a plain fopen would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    const unsigned char bytes[2] = {static_cast<unsigned char>(game.highScore / 256),
                                    static_cast<unsigned char>(game.highScore - 256 * (game.highScore / 256))};
    const bool written = write(fd, bytes, 2) == 2 && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(tempName, kFileName) != 0) unlink(tempName);
}
