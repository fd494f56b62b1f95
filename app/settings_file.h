// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What the player chose and the game remembers between runs, kept in a small text file in the
// game's directory beside high.dat. Each line is "name value"; the lines are declared once in a
// table that the reader, the writer and the documentation check all read.
#pragma once

#include <string>
#include <vector>

#include "devices/key_bindings.h"

constexpr const char* kSettingsFile = "settings.txt";

struct Settings {
    int scale = 1;            // the window at scale x 640 x 480
    bool fullscreen = false;  // desktop fullscreen
    std::string soundFont;    // the sound font's file; empty: the game looks for one
    int musicVolume = 10;     // 0 silent to 10, the music as made
    int effectsVolume = 10;
    KeyBindings keys = defaultKeyBindings();
};

// One line of the file: a whole number in [low, high], or, where getText is given, a text
// (the rest of the line; a line that is not written while the text is empty), or, where
// writeValue is given, a value of its own form that readValue takes back (false: the line named
// something unknown and its setting kept the default). A line without get nor getText nor
// writeValue is read but never written.
struct SettingSpec {
    const char* name;   // "scale"
    const char* value;  // how the documentation shows the value: "N", "0|1", "FILE"
    int low, high;
    int (*get)(const Settings& settings);
    void (*set)(Settings& settings, int value);
    const std::string& (*getText)(const Settings& settings) = nullptr;
    void (*setText)(Settings& settings, const std::string& value) = nullptr;
    std::string (*writeValue)(const Settings& settings) = nullptr;
    bool (*readValue)(Settings& settings, const std::string& value) = nullptr;
};

extern const SettingSpec kSettingTable[];
extern const int kSettingCount;

// The remembered settings, read like every data file (a FIFO, a device, a directory or a file
// of more than a few KB is never waited for nor read). A missing, unreadable or oversized file
// means the defaults (and `why` says what it is), and so does each line that is unknown or
// damaged, for its own setting only.
Settings readSettings(const std::string& path, std::string* why = nullptr);
// Each line of a known setting that was passed over adds one line saying so to `damaged`;
// readSettings says them on stderr.
Settings parseSettings(const std::string& text, std::vector<std::string>* damaged = nullptr);
// Replaced whole as the high score is: a link is followed and its target replaced, a file marked
// read-only is left untouched, and a crash midway leaves the old file or the new one. False
// when nothing was written.
bool writeSettings(const std::string& path, const Settings& settings);
std::string formatSettings(const Settings& settings);
