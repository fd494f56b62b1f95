// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The window's title: the game's name, and while a save of the player's files has failed, what
// could not be saved beside it, where the player sees it without a change to the game's own
// pictures.
#pragma once

#include <string>

constexpr char kWindowName[] = "Pimbleroo";

// "Pimbleroo", or "Pimbleroo: the best score could not be saved".
std::string windowTitle();
// From now on the main window's title follows the failed saves (set at once, too).
void showSaveFailuresInTitle();
