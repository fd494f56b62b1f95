// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The lines of the Settings page: the rows of kSettingTable that have a label, in its order.
// The page's layout, the drawing, the presses and the tests all go by them.
#pragma once

#include <vector>

#include "app/settings_file.h"

extern const std::vector<SettingSpec> kSettingsLines;
extern const int kSettingsLineCount;

// The line's range as it stands: a scale's high end is what fits the screen.
int lineHigh(const SettingSpec& line, int largestScale);
// The value the line shows: the remembered one, cut to its range.
int lineValue(const SettingSpec& line, const Settings& settings, int largestScale);
