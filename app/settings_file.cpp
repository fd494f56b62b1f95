// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/settings_file.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "app/whole_number.h"
#include "core/data_file.h"
#include "core/file_replacement.h"

namespace {

template <int Input>
std::string writeKeys(const Settings& s) {
    return keyNames(s.keys, Input);
}
template <int Input>
bool readKeys(Settings& s, const std::string& text) {
    return readKeyNames(s.keys, Input, text);
}
template <int Input>
constexpr SettingSpec keyLine(const char* name) {
    return {name, "KEY [KEY]", 0, 0, nullptr, nullptr, nullptr, nullptr, writeKeys<Input>, readKeys<Input>};
}

}  // namespace

const SettingSpec kSettingTable[] = {
    {"scale", "N", 1, 8, [](const Settings& s) { return s.scale; }, [](Settings& s, int v) { s.scale = v; }},
    {"fullscreen", "0|1", 0, 1, [](const Settings& s) { return s.fullscreen ? 1 : 0; },
     [](Settings& s, int v) { s.fullscreen = v == 1; }},
    {"music_volume", "N", 0, 10, [](const Settings& s) { return s.musicVolume; },
     [](Settings& s, int v) { s.musicVolume = v; }},
    {"effects_volume", "N", 0, 10, [](const Settings& s) { return s.effectsVolume; },
     [](Settings& s, int v) { s.effectsVolume = v; }},
    keyLine<LogicalKey::Left>("key_left"),
    keyLine<LogicalKey::Right>("key_right"),
    keyLine<LogicalKey::Up>("key_up"),
    keyLine<LogicalKey::Down>("key_down"),
    keyLine<LogicalKey::Return>("key_confirm"),
    {"pad_confirm", "BUTTON", 0, 0, nullptr, nullptr, nullptr, nullptr,
     [](const Settings& s) { return padButtonName(s.keys.padConfirm); },
     [](Settings& s, const std::string& v) {
         s.keys.padConfirm = SDL_CONTROLLER_BUTTON_A;
         return readPadButtonName(v, s.keys.padConfirm);
     }},
    // Read from files of before keys could be bound one by one, never written.
    {"wasd_keys", "0|1", 0, 1, nullptr, [](Settings& s, int v) {
         if (v == 1) addLayoutAsSecondKeys(s.keys, *findKeyLayout("WASD"));
     }},
    {"sound_font", "FILE", 0, 0, nullptr, nullptr, [](const Settings& s) -> const std::string& { return s.soundFont; },
     [](Settings& s, const std::string& v) { s.soundFont = v; }},
};
const int kSettingCount = sizeof kSettingTable / sizeof kSettingTable[0];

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
        if (name == kSettingTable[i].name) return &kSettingTable[i];
    return nullptr;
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
Settings parseSettings(const std::string& text) {
    Settings settings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const SettingSpec* spec = findSetting(line.substr(0, space));
        const std::string text = line.substr(space + 1);
        int value = 0;
        if (spec && spec->readValue) {
            if (!spec->readValue(settings, text))
                std::fprintf(stderr, "pimbleroo: %s: \"%s\" names no key or button of this game: %s as by default\n",
                             kSettingsFile, line.c_str(), spec->name);
        } else if (spec && spec->setText && isText(text)) spec->setText(settings, text);
        else if (spec && spec->set && parseWholeNumber(text, spec->low, spec->high, value))
            spec->set(settings, value);
    }
    return settings;
}

Settings readSettings(const std::string& path, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!readDataFile(path, kMaxFileBytes, bytes, why)) return Settings{};
    return parseSettings(std::string(bytes.begin(), bytes.end()));
}

bool writeSettings(const std::string& path, const Settings& settings) {
    FileReplacement file;
    return file.begin(path) && file.commit(formatSettings(settings));
}
