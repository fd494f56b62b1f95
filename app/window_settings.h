// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The window mode the player chose last (fullscreen or not, and the scale), kept in a small
// text file in the game's directory beside high.dat.
#pragma once

#include <string>

constexpr const char* kWindowSettingsFile = "settings.txt";

struct WindowSettings {
    int scale = 1;            // the window at scale x 640 x 480, 1 to 8
    bool fullscreen = false;  // desktop fullscreen
};

// The remembered settings; the defaults when the file is missing, empty or garbled.
WindowSettings readWindowSettings(const std::string& path);
// Writes a temporary file beside it and renames it over the old one, so a crash
// midway leaves the old file or the new one, never half of one. False on failure.
bool writeWindowSettings(const std::string& path, const WindowSettings& settings);
// The file's text for the settings, and the settings of a text (false when it is not one).
std::string formatWindowSettings(const WindowSettings& settings);
bool parseWindowSettings(const std::string& text, WindowSettings& out);
