// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "app/settings_file.h"
#include "app/whole_number.h"
#include "render/window_scale.h"

// The run's options, filled from the command line at start; dataPath, settingsPath and
// musicCacheDir read this one, not an Options passed to them.
Options options;

// Rows are listed in the usage text's order and searched in that order. Only a number option's low
// and high bound what is accepted; other rows leave them 0. Each apply only assigns, so an option
// given twice keeps its last value, and --scale and --fullscreen also mark themselves given.
const OptionSpec kOptionTable[] = {
    {"--scale", "N", 1, kLargestWindowScale, "open the window at N times 640 x 480",
     [](Options& o, const std::string&, int n) { o.scale = n, o.scaleGiven = true; }},
    {"--fullscreen", nullptr, 0, 0, "start in fullscreen (Alt+Enter or F11 toggles)",
     [](Options& o, const std::string&, int) { o.fullscreen = o.fullscreenGiven = true; }},
    {"--no-sound", nullptr, 0, 0, "play without opening an audio device",
     [](Options& o, const std::string&, int) { o.noSound = true; }},
    {"--sound-font", "FILE", 0, 0, "play the music with this General MIDI sound font (.sf2 or .sf3)",
     [](Options& o, const std::string& text, int) { o.soundFont = text; }},
    {"--data-dir", "DIR", 0, 0, "read the game's data files from DIR, not the current directory",
     [](Options& o, const std::string& text, int) { o.dataDir = text; }},
    {"--settings-dir", "DIR", 0, 0, "keep settings.txt in DIR, not the current directory",
     [](Options& o, const std::string& text, int) { o.settingsDir = text; }},
    {"--replay", "FILE", 0, 0, "play a recorded game back (Escape ends it)",
     [](Options& o, const std::string& text, int) { o.replayPath = text; }},
    {"--replay-speed", "N", 1, 8, "play the recording N times as fast",
     [](Options& o, const std::string&, int n) { o.replaySpeed = n; }},
    {"--records", nullptr, 0, 0, "print the ten best games, one a line, and exit",
     [](Options& o, const std::string&, int) { o.records = true; }},
    {"--help", nullptr, 0, 0, "show this help and exit", [](Options& o, const std::string&, int) { o.help = true; }},
    {"--version", nullptr, 0, 0, "show the version and exit",
     [](Options& o, const std::string&, int) { o.version = true; }},
};
const int kOptionCount = sizeof kOptionTable / sizeof kOptionTable[0];

namespace {

// Only an argument text of exactly "N" makes a number option; a switch's null argument counts as
// not one.
bool isNumberArgument(const OptionSpec& spec) { return spec.argument && std::string(spec.argument) == "N"; }

// Only an exact name matches: "--sca" or "-h" finds nothing and comes back null.
const OptionSpec* findOption(const std::string& name) {
    for (int i = 0; i < kOptionCount; ++i)
        if (name == kOptionTable[i].name) return &kOptionTable[i];
    return nullptr;
}

}  // namespace

// Joined with one slash: a data directory "d" and the name "x.dat" give "d/x.dat"; with none, the
// bare name resolves against the current directory.
std::string dataPath(const char* name) { return options.dataDir.empty() ? name : options.dataDir + "/" + name; }

std::string settingsPath() {
    return options.settingsDir.empty() ? kSettingsFile : options.settingsDir + "/" + kSettingsFile;
}

std::string musicCacheDir() {
    if (options.settingsDir.empty()) {
        char binary[4096];
        // readlink writes no terminating NUL and returns -1 on failure, so one byte is kept spare
        // and the string is built from the returned length; a failure means no cache directory.
        const ssize_t length = readlink("/proc/self/exe", binary, sizeof binary - 1);
        if (length <= 0) return "";
        const std::string path(binary, size_t(length));
        // Cuts after the last slash: "/opt/p/pimbleroo" gives "/opt/p/music-cache". With no slash,
        // rfind gives npos, and npos + 1 wraps to 0, leaving the relative "music-cache".
        return path.substr(0, path.rfind('/') + 1) + "music-cache";
    }
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (xdg && xdg[0] == '/') base = xdg;  // a relative one is to be ignored
    else if (home && home[0] == '/') base = std::string(home) + "/.cache";
    else return "";
    // The two parents are made in turn with mkdir's result ignored, so a directory that already
    // exists is no error; the music directory itself is not made here.
    for (const std::string& dir : {base, base + "/pimbleroo"}) mkdir(dir.c_str(), 0700);
    return base + "/pimbleroo/music";
}

std::string usageText() {
    std::string text = "usage: pimbleroo [OPTION]...\n";
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionSpec& spec = kOptionTable[i];
        std::string left = std::string("  ") + spec.name + (spec.argument ? std::string(" ") + spec.argument : "");
        // Pads the name column to 21 characters with at least one space: "  --scale N" (11
        // characters) becomes 21 wide, and a name of 20 characters or more gets a single space.
        left.resize(std::max<size_t>(left.size() + 1, 21), ' ');
        text += left + spec.help;
        // For example "(1 to 8)" after --replay-speed's help; text options show no range.
        if (isNumberArgument(spec)) text += " (" + std::to_string(spec.low) + " to " + std::to_string(spec.high) + ")";
        text += "\n";
    }
    return text;
}

// Stops at the first bad argument, leaving in out whatever the earlier ones applied; argv[0] is
// skipped.
bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Both "--scale 2" and "--scale=2".
        std::string name = arg;
        const char* value = nullptr;
        const size_t equals = arg.find('=');
        // Only an argument starting with "--" is split at its first '='; value then points into
        // argv just after it, so "--scale=" gives an empty value.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = argv[i] + equals + 1;
        }
        const OptionSpec* spec = findOption(name);
        if (!spec) {
            error = "unknown option " + arg;
            return false;
        }
        if (!spec->argument) {
            if (value) {
                error = "option " + name + " takes no value";
                return false;
            }
            // A switch's apply gets an empty text and 0.
            spec->apply(out, "", 0);
            continue;
        }
        // Without '=', the next word is the value whatever it looks like: "--data-dir --help"
        // takes "--help" as the directory.
        if (!value && i + 1 < argc) value = argv[++i];
        int number = 0;
        if (isNumberArgument(*spec)) {
            if (!value || !parseWholeNumber(value, spec->low, spec->high, number)) {
                error = name + " needs a whole number from " + std::to_string(spec->low) + " to " +
                        std::to_string(spec->high);
                return false;
            }
        } else if (!value || !*value) {
            error = name + " needs a " + spec->argument;
            return false;
        }
        spec->apply(out, value, number);
    }
    return true;
}
