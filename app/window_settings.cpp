// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/window_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr long kMaxFileBytes = 4096;  // the real file is two short lines

// Accepts only one or two characters, and strtol must consume all of them, so "1x" and "" fail
// while "8" passes for scale and "9" does not.
bool parseWhole(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 2) return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

std::string formatWindowSettings(const WindowSettings& settings) {
    // Writes exactly the two lines parseWindowSettings accepts, so a written file reads back to
    // the same settings.
    return "scale " + std::to_string(settings.scale) + "\nfullscreen " + (settings.fullscreen ? "1" : "0") + "\n";
}

// Lines "scale N" (1..8) and "fullscreen 0|1", each at most once; blank lines are fine. Anything
// else makes the whole text not a settings text, so a damaged file never half applies.
bool parseWindowSettings(const std::string& text, WindowSettings& out) {
    // Starts from the defaults, so a text with only one of the two lines keeps the other's
    // default; `out` is left untouched unless the whole text parses.
    WindowSettings read;
    bool sawScale = false, sawFullscreen = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Drops a trailing carriage return so a file saved with CRLF line endings still parses.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t space = line.find(' ');
        if (space == std::string::npos) return false;
        const std::string name = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        int number = 0;
        // A second "scale" or "fullscreen" line falls through to the rejection below, so "scale
        // 2\nscale 3" is not a settings text.
        if (name == "scale" && !sawScale && parseWhole(value, 1, 8, number)) {
            read.scale = number;
            sawScale = true;
        } else if (name == "fullscreen" && !sawFullscreen && parseWhole(value, 0, 1, number)) {
            read.fullscreen = number == 1;
            sawFullscreen = true;
        } else {
            return false;
        }
    }
    // A text of only blank lines, such as an empty file, is not a settings text.
    if (!sawScale && !sawFullscreen) return false;
    out = read;
    return true;
}

WindowSettings readWindowSettings(const std::string& path) {
    WindowSettings settings;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return settings;
    std::string text;
    char buffer[512];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
        // Stops reading once past the limit; the check after closing then returns the defaults
        // rather than parsing a cut-off text.
        if (static_cast<long>(text.size()) > kMaxFileBytes) break;
    }
    std::fclose(file);
    if (static_cast<long>(text.size()) > kMaxFileBytes) return settings;
    // The result is ignored because a failed parse leaves `settings` at the defaults.
    parseWindowSettings(text, settings);
    return settings;
}

bool writeWindowSettings(const std::string& path, const WindowSettings& settings) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; give it the permissions a plain fopen would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    const std::string text = formatWindowSettings(settings);
    // fsync before the rename, so the new name never points at data not yet on disk.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    // On any failure the temporary file is removed and the old file stays as it was.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
