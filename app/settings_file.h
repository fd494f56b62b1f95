// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The remembered settings, kept in a small text file in the game's directory beside high.dat.
// Each line is "name value", as kSettingTable declares it (app/settings_table.h).
#pragma once

#include <string>
#include <vector>

#include "app/settings_table.h"

constexpr const char* kSettingsFile = "settings.txt";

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
