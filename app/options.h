// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The command line: every option the game takes, and how a bad one is told.
#pragma once

#include <string>

struct Options {
    int scale = 1;            // --scale N: the window at N times 640 x 480
    bool fullscreen = false;  // --fullscreen
    bool noSound = false;     // --no-sound: no audio device, every cue silent
    std::string replayPath;   // --replay FILE: play a recording back
    int replaySpeed = 1;      // --replay-speed N
    bool help = false;        // --help
    bool version = false;     // --version
    // Which of the window options were given, so remembered settings fill in the rest.
    bool scaleGiven = false;
    bool fullscreenGiven = false;
};

// The options of this run, read once at start.
extern Options options;

// False with a one-line reason for an unknown option or a bad value.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// The usage text that --help prints and a bad option follows with.
std::string usageText();
