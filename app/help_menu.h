// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen beside the game: its pages (How to play, Settings, Records), the
// chosen line, and what a press does to them and to the settings. No window here (only SDL's key
// names), so it is tested headless.
#pragma once

#include <string>
#include <vector>

#include "app/settings_file.h"
#include "app/settings_page.h"
#include "game/records.h"
#include "render/sprite_batch.h"

enum class HelpPage { HowToPlay, Settings, Records };
enum class HelpPress { Up, Down, Left, Right, Choose, Close };

// The choices at the foot of How to play.
namespace HowToChoice {
enum : int { Settings, Records, Back, Count };
}

struct HelpMenu {
    bool open = false;
    bool firstStart = false;  // shown once before the title: any key or button goes on
    HelpPage page = HelpPage::HowToPlay;
    int choice = HowToChoice::Settings;
    int line = 0;                     // the chosen line of kSettingsLines
    int slot = 0;                     // on a key line: which of its keys
    bool waitingForKey = false;       // a key line waits for the key to bind
    std::vector<GameRecord> records;  // the Records page's table, read as the screen opens
    // Opened from the title: a game of the table may be chosen and watched. From the pause menu
    // the page only shows the table, so the paused game is never disturbed.
    bool canWatch = false;
    int record = 0;          // the chosen game of the table
    std::string recordNote;  // why the chosen game cannot be watched; "" for nothing to say
};

// What one press did.
struct HelpOutcome {
    bool moved = false;    // the page or the chosen line changed
    bool changed = false;  // a setting changed: apply it and keep it
    bool closes = false;   // the screen closes
    bool watch = false;    // play the chosen record's recording
};

// Opens the menu on How to play with its first choice.
void openHelpMenu(HelpMenu& menu, bool firstStart);
// Whether the Records page lets the player choose a game and watch it.
bool recordsCanBeWatched(const HelpMenu& menu);
// One press. `largestScale` is the largest window scale that fits the screen. While a key line
// waits, Close stops the waiting and any other press is passed over.
HelpOutcome pressHelp(HelpMenu& menu, HelpPress press, Settings& settings, int largestScale);
// A key pressed while a key line waits: it is bound to the line's chosen slot (a reserved key
// is passed over and the line goes on waiting; Backspace empties a second key).
HelpOutcome pressKeyToBind(HelpMenu& menu, SDL_Keycode key, Uint16 modifiers, Settings& settings);
// A pad button pressed while a key line waits: on the confirm line it becomes the pad's confirm
// button; elsewhere the waiting stops.
HelpOutcome pressPadButtonToBind(HelpMenu& menu, SDL_GameControllerButton button, Settings& settings);

// The window scale as the screen shows it: the remembered one, cut to what fits.
int shownScale(const Settings& settings, int largestScale);

// The screen's sprites, cut from the help image, for the menu and the settings as they stand.
std::vector<Sprite> helpScreenSprites(const HelpMenu& menu, const Settings& settings, int largestScale);
// What stands in place of the records while there are none.
constexpr char kNoRecordsYet[] = "NO GAMES YET: EVERY GAME THAT SCORES GOES IN.";
// The sprites of one game of the Records page, in its place (1 to 10).
std::vector<Sprite> recordLineSprites(int place, const GameRecord& game);
// The same game's columns with their letters' top at `y` (the results card shows some games).
std::vector<Sprite> recordLineSprites(int place, const GameRecord& game, int y);
// The sprites of one key of a key line (SDLK_UNKNOWN: none) as the line shows it.
std::vector<Sprite> keySlotSprites(const HelpMenu& menu, int line, int slot, SDL_Keycode key);
// The sprites of one line of Settings (its label, its value, and the frame when chosen).
std::vector<Sprite> settingsLineSprites(const HelpMenu& menu, int line, const Settings& settings, int largestScale);
