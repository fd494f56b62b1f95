// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The command line: every option the game takes, declared once in a table that the parser,
// the usage text and the documentation check all read.
#pragma once

#include <string>

struct Options {
    int scale = 1;
    bool fullscreen = false;
    bool noSound = false;   // no audio device, every cue silent
    std::string soundFont;  // empty: the settings' sound font, else the one the game looks for
    // Where the game's own files are read and settings.txt is kept; empty: the current
    // directory, like high.dat and the recordings always.
    std::string dataDir;
    std::string settingsDir;
    std::string replayPath;
    int replaySpeed = 1;
    bool help = false;
    bool version = false;
    bool records = false;  // print the records and exit
    // Which of the window options were given, so remembered settings fill in the rest.
    bool scaleGiven = false;
    bool fullscreenGiven = false;
};

// One option. A switch has no argument; an argument named "N" is a whole number in
// [low, high]; any other argument is a non-empty text.
struct OptionSpec {
    const char* name;      // "--scale"
    const char* argument;  // "N", "FILE", or nullptr for a switch
    int low, high;
    const char* help;  // the usage line's text
    // Stores what was given: the number for "N", the text for others, nothing for a switch.
    void (*apply)(Options& out, const std::string& text, int number);
};

extern const OptionSpec kOptionTable[];
extern const int kOptionCount;

// The options of this run, read once at start.
extern Options options;

// False with a one-line reason for an unknown option or a bad value.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// A data file's path: in the data directory given, else in the current directory.
std::string dataPath(const char* name);
// Where settings.txt is read and written.
std::string settingsPath();
// Where the music is rendered once: for the installed game (a settings directory given) the
// desktop's cache, $XDG_CACHE_HOME/pimbleroo/music (or ~/.cache/...), its parents made; for an
// in-tree run `music-cache` beside the binary, as everything else of it. Empty: none (music
// plays live).
std::string musicCacheDir();
// The usage text that --help prints and a bad option follows with.
std::string usageText();
