// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/settings_page.h"

#include <algorithm>

namespace {

constexpr int kMostVolume = 10;

template <int Input>
SettingsLineSpec keyLine() {
    return {kInputTable[Input].label, LineKind::Keys, 0, 0, ValueForm::KeyNames, nullptr, nullptr, Input};
}

}  // namespace

const SettingsLineSpec kSettingsLines[] = {
    {"MUSIC VOLUME", LineKind::Number, 0, kMostVolume, ValueForm::Bar, [](const Settings& s) { return s.musicVolume; },
     [](Settings& s, int v) { s.musicVolume = v; }},
    {"EFFECTS VOLUME", LineKind::Number, 0, kMostVolume, ValueForm::Bar,
     [](const Settings& s) { return s.effectsVolume; }, [](Settings& s, int v) { s.effectsVolume = v; }},
    {"WINDOW SCALE", LineKind::Number, 1, kFittingScale, ValueForm::Times, [](const Settings& s) { return s.scale; },
     [](Settings& s, int v) { s.scale = v; }},
    {"FULLSCREEN", LineKind::OnOff, 0, 1, ValueForm::OnOff, [](const Settings& s) { return s.fullscreen ? 1 : 0; },
     [](Settings& s, int v) { s.fullscreen = v == 1; }},
    keyLine<LogicalKey::Left>(),
    keyLine<LogicalKey::Right>(),
    keyLine<LogicalKey::Up>(),
    keyLine<LogicalKey::Down>(),
    keyLine<LogicalKey::Return>(),
    {"RESET KEYS", LineKind::Action, 0, 0, ValueForm::None, nullptr, nullptr, -1, LineAction::ResetKeys},
    {"HOW TO PLAY", LineKind::Action, 0, 0, ValueForm::None, nullptr, nullptr, -1, LineAction::HowToPlay},
    {"BACK", LineKind::Action, 0, 0, ValueForm::None, nullptr, nullptr, -1, LineAction::Back},
};
const int kSettingsLineCount = sizeof kSettingsLines / sizeof kSettingsLines[0];

int lineHigh(const SettingsLineSpec& line, int largestScale) {
    return line.high == kFittingScale ? std::max(line.low, largestScale) : line.high;
}

int lineValue(const SettingsLineSpec& line, const Settings& settings, int largestScale) {
    if (!line.get) return 0;
    return std::clamp(line.get(settings), line.low, lineHigh(line, largestScale));
}
