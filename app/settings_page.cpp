// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/settings_page.h"

#include <algorithm>

namespace {

// Copies, in table order, each row that has a label, so rows with only a file name (sound_font,
// pad_confirm, wasd_keys) stay off the page.
std::vector<SettingSpec> pageLines() {
    std::vector<SettingSpec> lines;
    for (const SettingSpec& spec : kSettingTable)
        if (spec.label) lines.push_back(spec);
    return lines;
}

}  // namespace

const std::vector<SettingSpec> kSettingsLines = pageLines();
const int kSettingsLineCount = static_cast<int>(kSettingsLines.size());

// For the scale line with largestScale 3 the high end is 3; with 0 it is still low, 1; other lines
// keep their table high.
int lineHigh(const SettingSpec& line, int largestScale) {
    return line.fitsScreen ? std::max(line.low, largestScale) : line.high;
}

// Action lines have no get and show 0; a remembered scale of 4 where only 2 fits shows as 2.
int lineValue(const SettingSpec& line, const Settings& settings, int largestScale) {
    if (!line.get) return 0;
    return std::clamp(line.get(settings), line.low, lineHigh(line, largestScale));
}
