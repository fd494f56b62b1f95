// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/settings_file.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "app/whole_number.h"
#include "core/data_file.h"
#include "core/file_replacement.h"
#include "core/save_failures.h"

namespace {

constexpr size_t kMaxFileBytes = 4096;  // the real file is a few short lines

// A file name on one line: printable, as a player would type it.
bool isText(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

const SettingSpec* findSetting(const std::string& name) {
    for (int i = 0; i < kSettingCount; ++i)
        if (kSettingTable[i].name && name == kSettingTable[i].name) return &kSettingTable[i];
    return nullptr;
}

// What a player reads about a line that was passed over.
std::string damagedLine(const SettingSpec& spec, const std::string& text) {
    // Only the start of a long or binary line: it is shown, not kept.
    std::string shown;
    for (const char c : text.substr(0, 40)) shown += isText(std::string(1, c)) ? c : '?';
    const std::string line = std::string(spec.name) + " \"" + shown + "\" ";
    if (spec.setText) return line + "is not a file name on one line: the line is passed over";
    return line + "is not a whole number from " + std::to_string(spec.low) + " to " + std::to_string(spec.high) +
           ": the line is passed over (the default is " + std::to_string(spec.get ? spec.get(Settings{}) : spec.low) +
           ")";
}

}  // namespace

std::string formatSettings(const Settings& settings) {
    std::string text;
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingSpec& spec = kSettingTable[i];
        if (spec.writeValue) text += std::string(spec.name) + " " + spec.writeValue(settings) + "\n";
        else if (spec.get) text += std::string(spec.name) + " " + std::to_string(spec.get(settings)) + "\n";
        else if (spec.getText && isText(spec.getText(settings)))
            text += std::string(spec.name) + " " + spec.getText(settings) + "\n";
    }
    return text;
}

// A line that is unknown or damaged is passed over, so it costs only its own setting; a name
// given twice takes its last good value. Blank lines and CRLF ends are fine.
Settings parseSettings(const std::string& text, std::vector<std::string>* damaged) {
    Settings settings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t space = line.find(' ');
        const SettingSpec* spec = findSetting(line.substr(0, space));
        if (!spec) continue;
        const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
        int value = 0;
        if (spec->readValue) {
            if (!spec->readValue(settings, text))
                std::fprintf(stderr, "pimbleroo: %s: \"%s\" names no key or button of this game: %s as by default\n",
                             kSettingsFile, line.c_str(), spec->name);
        } else if (spec->setText && isText(text)) spec->setText(settings, text);
        else if (!spec->setText && spec->set && parseWholeNumber(text, spec->low, spec->high, value))
            spec->set(settings, value);
        else if (damaged) damaged->push_back(damagedLine(*spec, text));
    }
    return settings;
}

Settings readSettings(const std::string& path, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!readDataFile(path, kMaxFileBytes, bytes, why)) return Settings{};
    std::vector<std::string> damaged;
    const Settings settings = parseSettings(std::string(bytes.begin(), bytes.end()), &damaged);
    for (const std::string& what : damaged) std::fprintf(stderr, "pimbleroo: %s: %s\n", path.c_str(), what.c_str());
    return settings;
}

bool writeSettings(const std::string& path, const Settings& settings) {
    FileReplacement file;
    if (!file.begin(path)) return false;  // read-only, say: left alone on purpose
    if (file.commit(formatSettings(settings))) {
        noteSaveDone(SavedFile::Settings);
        return true;
    }
    noteSaveFailed(SavedFile::Settings, path, file.error());
    return false;
}
