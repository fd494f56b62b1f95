// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <cstdlib>
#include <cstring>

Options options;

namespace {

// A whole number in [low, high], nothing else on the line.
bool parseNumber(const char* text, int low, int high, int& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

std::string usageText() {
    return "usage: pimbleroo [OPTION]...\n"
           "  --scale N          open the window at N times 640 x 480 (1 to 8)\n"
           "  --fullscreen       start in fullscreen (Alt+Enter or F11 toggles)\n"
           "  --no-sound         play without opening an audio device\n"
           "  --replay FILE      play a recorded game back (Escape ends it)\n"
           "  --replay-speed N   play the recording N times as fast (1 to 8)\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n";
}

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Both "--scale 2" and "--scale=2".
        std::string name = arg;
        const char* value = nullptr;
        const size_t equals = arg.find('=');
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = argv[i] + equals + 1;
        }
        auto takeValue = [&]() -> const char* {
            if (value) return value;
            if (i + 1 < argc) return argv[++i];
            return nullptr;
        };
        auto noValue = [&]() {
            if (!value) return true;
            error = "option " + name + " takes no value";
            return false;
        };
        if (name == "--help") {
            if (!noValue()) return false;
            out.help = true;
        } else if (name == "--version") {
            if (!noValue()) return false;
            out.version = true;
        } else if (name == "--fullscreen") {
            if (!noValue()) return false;
            out.fullscreen = out.fullscreenGiven = true;
        } else if (name == "--no-sound") {
            if (!noValue()) return false;
            out.noSound = true;
        } else if (name == "--scale") {
            const char* text = takeValue();
            if (!parseNumber(text, 1, 8, out.scale)) {
                error = "--scale needs a whole number from 1 to 8";
                return false;
            }
            out.scaleGiven = true;
        } else if (name == "--replay") {
            const char* text = takeValue();
            if (!text || !*text) {
                error = "--replay needs a recording file";
                return false;
            }
            out.replayPath = text;
        } else if (name == "--replay-speed") {
            if (!parseNumber(takeValue(), 1, 8, out.replaySpeed)) {
                error = "--replay-speed needs a whole number from 1 to 8";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}
