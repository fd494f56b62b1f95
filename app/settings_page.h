// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The lines of the Settings page, one row each, in their order on the screen: the page's
// layout, the drawing, the presses and the tests all go by this table.
#pragma once

#include "app/settings_file.h"

enum class LineKind {
    Number,  // a whole number in [low, high]: Left and Right step it, Return steps it round
    OnOff,   // Left off, Right on, Return switches it
    Keys,    // an input's keys: Left and Right choose which, Return then a key binds it
    Action,  // Return does it
};
// How a line's value is pictured beside its label.
enum class ValueForm { None, Bar, Times, OnOff, KeyNames };
enum class LineAction { None, ResetKeys, HowToPlay, Back };

// The high end of a range that is the largest window scale that fits the screen.
constexpr int kFittingScale = -1;

struct SettingsLineSpec {
    const char* label;
    LineKind kind;
    int low, high;  // Number: its range (high may be kFittingScale)
    ValueForm form;
    int (*get)(const Settings& settings) = nullptr;  // Number, OnOff
    void (*set)(Settings& settings, int value) = nullptr;
    int input = -1;  // Keys: the logical key it binds
    LineAction action = LineAction::None;
};

extern const SettingsLineSpec kSettingsLines[];
extern const int kSettingsLineCount;

// The line's range as it stands: a scale's high end is what fits the screen.
int lineHigh(const SettingsLineSpec& line, int largestScale);
// The value the line shows: the remembered one, cut to its range.
int lineValue(const SettingsLineSpec& line, const Settings& settings, int largestScale);
