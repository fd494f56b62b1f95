// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen beside the game: its two pages, the chosen line, and what a
// press does to them and to the settings. No SDL here, so it is tested headless.
#pragma once

#include <vector>

#include "app/settings_file.h"
#include "render/sprite_batch.h"

enum class HelpPage { HowToPlay, Settings };
enum class HelpPress { Up, Down, Left, Right, Choose, Close };

// The lines of the Settings page, in their order on the screen.
namespace SettingsLine {
enum : int { MusicVolume, EffectsVolume, WindowScale, Fullscreen, Keys, HowToPlay, Back, Count };
}
// The choices at the foot of How to play.
namespace HowToChoice {
enum : int { Settings, Back, Count };
}

struct HelpMenu {
    bool open = false;
    bool firstStart = false;  // shown once before the title: any key or button goes on
    HelpPage page = HelpPage::HowToPlay;
    int choice = HowToChoice::Settings;
    int line = SettingsLine::MusicVolume;
};

// What one press did.
struct HelpOutcome {
    bool moved = false;    // the page or the chosen line changed
    bool changed = false;  // a setting changed: apply it and keep it
    bool closes = false;   // the screen closes
};

// Opens the menu on How to play with its first choice.
void openHelpMenu(HelpMenu& menu, bool firstStart);
// One press. `largestScale` is the largest window scale that fits the screen.
HelpOutcome pressHelp(HelpMenu& menu, HelpPress press, Settings& settings, int largestScale);

// The window scale as the screen shows it: the remembered one, cut to what fits.
int shownScale(const Settings& settings, int largestScale);

// The screen's sprites, cut from the help image, for the menu and the settings as they stand.
std::vector<Sprite> helpScreenSprites(const HelpMenu& menu, const Settings& settings, int largestScale);
