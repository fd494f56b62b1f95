// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What the player chose and the game remembers between runs, each setting declared once: where
// `Settings` keeps it, its line in settings.txt and its line on the Settings page. The reader,
// the writer, the page and its drawing, the documentation check and the tests' key presses all
// go by kSettingTable. A new on/off setting is a field here and a row below.
#pragma once

#include <string>

#include "devices/key_bindings.h"
#include "render/window_scale.h"

constexpr int kMostVolume = 10;  // the music and the effects as made

struct Settings {
    int scale = 1;                  // the window at scale x 640 x 480
    bool fullscreen = false;        // desktop fullscreen
    std::string soundFont;          // the sound font's file; empty: the game looks for one
    int musicVolume = kMostVolume;  // 0 silent to kMostVolume
    int effectsVolume = kMostVolume;
    KeyBindings keys = defaultKeyBindings();
};

// What a line of the Settings page is and what the presses do to it.
enum class LineKind {
    Number,  // a whole number in [low, high]: Left and Right step it, Return steps it round
    OnOff,   // Left off, Right on, Return switches it
    Keys,    // an input's keys: Left and Right choose which, Return then a key binds it
    Action,  // Return does it
};
// How a line's value is pictured beside its label.
enum class ValueForm { None, Bar, Times, OnOff, KeyNames };
enum class LineAction { None, ResetKeys, HowToPlay, Back };

// One setting. Its line in settings.txt (none without a name): a whole number in [low, high],
// or, where getText is given, a text (the rest of the line; a line that is not written while the
// text is empty), or, where writeValue is given, a value of its own form that readValue takes
// back (false: the line named something unknown and its setting kept the default). A line
// without get nor getText nor writeValue is read but never written. Its line on the Settings
// page (none without a label), in the table's order.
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
    const char* label = nullptr;  // "WINDOW SCALE"
    LineKind kind = LineKind::Number;
    ValueForm form = ValueForm::None;
    bool fitsScreen = false;  // Number: on the page, the high end is the largest scale that fits
    int input = -1;           // Keys: the logical key it binds
    LineAction action = LineAction::None;
};

// The kinds of rows, each from the field that keeps it.
template <int Settings::*Field>
SettingSpec numberSetting(const char* name, const char* label, int low, int high, ValueForm form,
                          bool fitsScreen = false) {
    SettingSpec spec{};
    spec.name = name, spec.value = "N", spec.low = low, spec.high = high;
    spec.get = [](const Settings& s) { return s.*Field; };
    spec.set = [](Settings& s, int v) { s.*Field = v; };
    spec.label = label, spec.kind = LineKind::Number, spec.form = form, spec.fitsScreen = fitsScreen;
    return spec;
}
template <bool Settings::*Field>
SettingSpec onOffSetting(const char* name, const char* label) {
    SettingSpec spec{};
    spec.name = name, spec.value = "0|1", spec.low = 0, spec.high = 1;
    spec.get = [](const Settings& s) { return s.*Field ? 1 : 0; };
    spec.set = [](Settings& s, int v) { s.*Field = v == 1; };
    spec.label = label, spec.kind = LineKind::OnOff, spec.form = ValueForm::OnOff;
    return spec;
}
template <std::string Settings::*Field>
SettingSpec textSetting(const char* name) {
    SettingSpec spec{};
    spec.name = name, spec.value = "FILE";
    spec.getText = [](const Settings& s) -> const std::string& { return s.*Field; };
    spec.setText = [](Settings& s, const std::string& v) { s.*Field = v; };
    return spec;
}
template <int Input>
SettingSpec keysSetting(const char* name) {
    SettingSpec spec{};
    spec.name = name, spec.value = "KEY [KEY]";
    spec.writeValue = [](const Settings& s) { return keyNames(s.keys, Input); };
    spec.readValue = [](Settings& s, const std::string& v) { return readKeyNames(s.keys, Input, v); };
    spec.label = kInputTable[Input].label, spec.kind = LineKind::Keys, spec.form = ValueForm::KeyNames;
    spec.input = Input;
    return spec;
}
inline SettingSpec actionLine(const char* label, LineAction action) {
    SettingSpec spec{};
    spec.label = label, spec.kind = LineKind::Action, spec.action = action;
    return spec;
}

inline std::string writePadConfirm(const Settings& s) { return padButtonName(s.keys.padConfirm); }
inline bool readPadConfirm(Settings& s, const std::string& v) {
    s.keys.padConfirm = SDL_CONTROLLER_BUTTON_A;
    return readPadButtonName(v, s.keys.padConfirm);
}
inline void setOldWasdKeys(Settings& s, int v) {
    if (v == 1) addLayoutAsSecondKeys(s.keys, *findKeyLayout("WASD"));
}

// In the page's order, which the file's lines follow.
inline const SettingSpec kSettingTable[] = {
    numberSetting<&Settings::musicVolume>("music_volume", "MUSIC VOLUME", 0, kMostVolume, ValueForm::Bar),
    numberSetting<&Settings::effectsVolume>("effects_volume", "EFFECTS VOLUME", 0, kMostVolume, ValueForm::Bar),
    numberSetting<&Settings::scale>("scale", "WINDOW SCALE", 1, kLargestWindowScale, ValueForm::Times, true),
    onOffSetting<&Settings::fullscreen>("fullscreen", "FULLSCREEN"),
    keysSetting<LogicalKey::Left>("key_left"),
    keysSetting<LogicalKey::Right>("key_right"),
    keysSetting<LogicalKey::Up>("key_up"),
    keysSetting<LogicalKey::Down>("key_down"),
    keysSetting<LogicalKey::Return>("key_confirm"),
    {"pad_confirm", "BUTTON", 0, 0, nullptr, nullptr, nullptr, nullptr, writePadConfirm, readPadConfirm},
    actionLine("RESET KEYS", LineAction::ResetKeys),
    actionLine("HOW TO PLAY", LineAction::HowToPlay),
    actionLine("BACK", LineAction::Back),
    textSetting<&Settings::soundFont>("sound_font"),
    // Read from files of before keys could be bound one by one, never written.
    {"wasd_keys", "0|1", 0, 1, nullptr, setOldWasdKeys},
};
constexpr int kSettingCount = sizeof kSettingTable / sizeof kSettingTable[0];
