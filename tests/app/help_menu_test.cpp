// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen's menu, headless: where each press leads, what it does to the
// settings and their ranges, and what the screen then shows.
#include "app/help_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/help_sheet.h"

namespace {

using P = HelpPress;

struct Presses {
    HelpMenu menu;
    Settings settings;
    HelpOutcome last;
    bool anyChanged = false;
    bool closed = false;
};

// Opens the menu and presses in turn; stops at the press that closes it.
Presses press(const std::vector<P>& presses, Settings settings = {}, int largestScale = 3, bool firstStart = false) {
    Presses run;
    run.settings = settings;
    openHelpMenu(run.menu, firstStart);
    for (P p : presses) {
        run.last = pressHelp(run.menu, p, run.settings, largestScale);
        run.anyChanged = run.anyChanged || run.last.changed;
        if (run.last.closes) {
            run.closed = true;
            break;
        }
    }
    return run;
}

const std::vector<P> kToSettings = {P::Choose};  // How to play opens on its Settings choice

TEST(HelpMenu, PressesLeadBetweenThePagesAndOut) {
    struct Case {
        const char* what;
        std::vector<P> presses;
        bool closed;
        HelpPage page;
        int line, choice;
    };
    const Case cases[] = {
        {"opens on How to play, Settings chosen", {}, false, HelpPage::HowToPlay, 0, HowToChoice::Settings},
        {"Close closes at once", {P::Close}, true, HelpPage::HowToPlay, 0, 0},
        {"Right then Return: Back closes", {P::Right, P::Choose}, true, HelpPage::HowToPlay, 0, HowToChoice::Back},
        {"Down, Up: back on Settings", {P::Down, P::Up}, false, HelpPage::HowToPlay, 0, HowToChoice::Settings},
        {"Return on Settings: the Settings page", {P::Choose}, false, HelpPage::Settings, 0, 0},
        {"Up on the first line stays", {P::Choose, P::Up}, false, HelpPage::Settings, 0, 0},
        {"Down to the last line and no further",
         {P::Choose, P::Down, P::Down, P::Down, P::Down, P::Down, P::Down, P::Down, P::Down},
         false,
         HelpPage::Settings,
         SettingsLine::Back,
         0},
        {"How to play line leads back",
         {P::Choose, P::Down, P::Down, P::Down, P::Down, P::Down, P::Choose},
         false,
         HelpPage::HowToPlay,
         SettingsLine::HowToPlay,
         HowToChoice::Settings},
        {"Back line closes",
         {P::Choose, P::Down, P::Down, P::Down, P::Down, P::Down, P::Down, P::Choose},
         true,
         HelpPage::Settings,
         SettingsLine::Back,
         0},
        {"Close from Settings", {P::Choose, P::Down, P::Close}, true, HelpPage::Settings, 1, 0},
    };
    for (const Case& c : cases) {
        const Presses run = press(c.presses);
        EXPECT_EQ(run.closed, c.closed) << c.what;
        EXPECT_EQ(run.menu.open, !c.closed) << c.what;
        EXPECT_EQ(run.menu.page, c.page) << c.what;
        if (c.page == HelpPage::Settings) EXPECT_EQ(run.menu.line, c.line) << c.what;
        else EXPECT_EQ(run.menu.choice, c.choice) << c.what;
    }
}

TEST(HelpMenu, SettingsChangeOneStepWithinTheirRanges) {
    struct Case {
        const char* what;
        std::vector<P> presses;  // on the Settings page
        Settings before;
        int largestScale;
        Settings after;
        bool changed;
    };
    auto with = [](int music, int effects, int scale, bool full, bool wasd) {
        Settings s;
        s.musicVolume = music, s.effectsVolume = effects, s.scale = scale, s.fullscreen = full, s.wasdKeys = wasd;
        return s;
    };
    const Settings defaults = with(10, 10, 1, false, false);
    const Case cases[] = {
        {"music down", {P::Left}, defaults, 3, with(9, 10, 1, false, false), true},
        {"music stops at 10", {P::Right}, defaults, 3, defaults, false},
        {"music stops at 0", {P::Left}, with(0, 10, 1, false, false), 3, with(0, 10, 1, false, false), false},
        {"Return steps music round from 10 to 0", {P::Choose}, defaults, 3, with(0, 10, 1, false, false), true},
        {"effects down twice", {P::Down, P::Left, P::Left}, defaults, 3, with(10, 8, 1, false, false), true},
        {"scale up to the largest that fits",
         {P::Down, P::Down, P::Right, P::Right, P::Right},
         defaults,
         3,
         with(10, 10, 3, false, false),
         true},
        {"scale 1 when only 1 fits", {P::Down, P::Down, P::Right}, defaults, 1, defaults, false},
        {"a remembered scale beyond the screen steps down from what fits",
         {P::Down, P::Down, P::Left},
         with(10, 10, 8, false, false),
         3,
         with(10, 10, 2, false, false),
         true},
        {"Return steps the scale round",
         {P::Down, P::Down, P::Choose},
         with(10, 10, 3, false, false),
         3,
         defaults,
         true},
        {"fullscreen on with Right",
         {P::Down, P::Down, P::Down, P::Right},
         defaults,
         3,
         with(10, 10, 1, true, false),
         true},
        {"fullscreen off again with Left",
         {P::Down, P::Down, P::Down, P::Left},
         with(10, 10, 1, true, false),
         3,
         defaults,
         true},
        {"keys: W/A/S/D with Return",
         {P::Down, P::Down, P::Down, P::Down, P::Choose},
         defaults,
         3,
         with(10, 10, 1, false, true),
         true},
        {"Left and Right on How to play change nothing",
         {P::Down, P::Down, P::Down, P::Down, P::Down, P::Left},
         defaults,
         3,
         defaults,
         false},
    };
    for (const Case& c : cases) {
        std::vector<P> presses = kToSettings;
        presses.insert(presses.end(), c.presses.begin(), c.presses.end());
        const Presses run = press(presses, c.before, c.largestScale);
        EXPECT_EQ(run.settings.musicVolume, c.after.musicVolume) << c.what;
        EXPECT_EQ(run.settings.effectsVolume, c.after.effectsVolume) << c.what;
        EXPECT_EQ(run.settings.scale, c.after.scale) << c.what;
        EXPECT_EQ(run.settings.fullscreen, c.after.fullscreen) << c.what;
        EXPECT_EQ(run.settings.wasdKeys, c.after.wasdKeys) << c.what;
        EXPECT_EQ(run.anyChanged, c.changed) << c.what;
        EXPECT_FALSE(run.closed) << c.what;
    }
}

TEST(HelpMenu, TheFirstStartPageGoesOnWithAnyPressButLeftAndRightAndChangesNothing) {
    for (P p : {P::Up, P::Down, P::Choose, P::Close}) {
        const Presses run = press({p}, Settings{}, 3, true);
        EXPECT_TRUE(run.closed);
        EXPECT_FALSE(run.last.changed);
        EXPECT_EQ(run.settings.musicVolume, 10);
    }
    // Left and Right switch the tabs: the volumes can be set before the first game, and the
    // screen then works as F1 opens it.
    for (P p : {P::Left, P::Right}) {
        const Presses run = press({p}, Settings{}, 3, true);
        EXPECT_FALSE(run.closed);
        EXPECT_TRUE(run.last.moved);
        EXPECT_FALSE(run.last.changed);
        EXPECT_EQ(run.menu.page, HelpPage::Settings);
        EXPECT_FALSE(run.menu.firstStart);
        const Presses quieter = press({p, P::Left, P::Left, P::Close}, Settings{}, 3, true);
        EXPECT_TRUE(quieter.closed);
        EXPECT_EQ(quieter.settings.musicVolume, 8);
    }
    // A closed menu takes no press.
    HelpMenu closed;
    Settings s;
    EXPECT_FALSE(pressHelp(closed, P::Choose, s, 3).closes);
}

// What the screen draws: the page, then on How to play the frame and cursor on the chosen
// choice or, on the first start, the band that says any key goes on; on Settings the values as
// they stand and the frame and cursor on the chosen line.
TEST(HelpMenu, TheScreenShowsThePageTheValuesAndTheChosenLine) {
    namespace hs = helpsheet;
    namespace hl = helplayout;
    auto has = [](const std::vector<Sprite>& sprites, const AtlasRect& r, float x, float y) {
        for (const Sprite& s : sprites)
            if (s.rect.left == r.left && s.rect.top == r.top && s.rect.right == r.right && s.rect.bottom == r.bottom &&
                s.x == x && s.y == y)
                return true;
        return false;
    };
    HelpMenu menu;
    EXPECT_TRUE(helpScreenSprites(menu, Settings{}, 2).empty()) << "a closed screen draws nothing";

    openHelpMenu(menu, true);
    std::vector<Sprite> first = helpScreenSprites(menu, Settings{}, 2);
    EXPECT_TRUE(has(first, hs::HowToPlayPage, 0, 0));
    EXPECT_TRUE(has(first, hs::FirstStartBand, hl::kFirstStartBandX, hl::kBandY));
    EXPECT_EQ(first.size(), 2u) << "no choices on the first start";

    openHelpMenu(menu, false);
    menu.choice = HowToChoice::Back;
    std::vector<Sprite> howTo = helpScreenSprites(menu, Settings{}, 2);
    EXPECT_TRUE(has(howTo, hs::ItemFrame, hl::kHowToChoiceX[HowToChoice::Back], hl::kHowToChoiceY));
    EXPECT_FALSE(has(howTo, hs::FirstStartBand, hl::kFirstStartBandX, hl::kBandY));

    menu.page = HelpPage::Settings;
    menu.line = SettingsLine::Keys;
    Settings s;
    s.musicVolume = 4, s.effectsVolume = 0, s.scale = 5, s.fullscreen = true, s.wasdKeys = true;
    const std::vector<Sprite> page = helpScreenSprites(menu, s, 2);
    EXPECT_TRUE(has(page, hs::SettingsPage, 0, 0));
    const int* y = hl::kSettingsLineY;
    int litMusic = 0, litEffects = 0;
    for (const Sprite& sp : page) {
        const bool lit = sp.rect.left == hs::BarStep(true).left && sp.rect.top == hs::BarStep(true).top;
        if (lit && sp.y == y[SettingsLine::MusicVolume] + 7) ++litMusic;
        if (lit && sp.y == y[SettingsLine::EffectsVolume] + 7) ++litEffects;
    }
    EXPECT_EQ(litMusic, 4);
    EXPECT_EQ(litEffects, 0);
    EXPECT_TRUE(has(page, hs::VolumeNumber(4), hl::kVolumeNumberX, y[SettingsLine::MusicVolume] + 6));
    EXPECT_TRUE(has(page, hs::VolumeNumber(0), hl::kVolumeNumberX, y[SettingsLine::EffectsVolume] + 6));
    EXPECT_TRUE(has(page, hs::ScaleNumber(2), hl::kValueX, y[SettingsLine::WindowScale] + 6))
        << "the scale shown is cut to what fits";
    EXPECT_TRUE(has(page, hs::OnOff(true), hl::kValueX, y[SettingsLine::Fullscreen] + 6));
    EXPECT_TRUE(has(page, hs::KeyLayout(true), hl::kValueX, y[SettingsLine::Keys] + 6));
    EXPECT_TRUE(has(page, hs::RowFrame, hl::kFrameX, y[SettingsLine::Keys]));
    EXPECT_TRUE(has(page, hs::Cursor, hl::kCursorX, y[SettingsLine::Keys] + 7));
}

// Each press says whether it moved the cursor (the game then clicks) and whether it changed a
// setting, from the middle of each range and at its ends.
TEST(HelpMenu, EachPressSaysWhetherItMovedOrChangedSomething) {
    struct Case {
        const char* what;
        std::vector<P> presses;  // the last one is judged
        Settings before;
        bool moved;
        int line;              // the chosen line after, on the Settings page
        int musicVolume = 10;  // the values after
        bool wasdKeys = false;
    };
    Settings nine;
    nine.musicVolume = 9;
    Settings wasd;
    wasd.wasdKeys = true;
    const std::vector<P> toKeys = {P::Choose, P::Down, P::Down, P::Down, P::Down};
    auto then = [](std::vector<P> presses, P last) {
        presses.push_back(last);
        return presses;
    };
    const Case cases[] = {
        {"Down from the first line", {P::Choose, P::Down}, {}, true, SettingsLine::EffectsVolume},
        {"Up from the second line", {P::Choose, P::Down, P::Down, P::Up}, {}, true, SettingsLine::EffectsVolume},
        {"Up on the first line", {P::Choose, P::Up}, {}, false, SettingsLine::MusicVolume},
        {"Return steps music from 9 to 10", {P::Choose, P::Choose}, nine, false, SettingsLine::MusicVolume, 10},
        {"Right steps music from 9 to 10", {P::Choose, P::Right}, nine, false, SettingsLine::MusicVolume, 10},
        {"Right on the keys line", then(toKeys, P::Right), {}, false, SettingsLine::Keys, 10, true},
        {"Left on the keys line", then(toKeys, P::Left), wasd, false, SettingsLine::Keys, 10, false},
        {"Right on the keys line when already on", then(toKeys, P::Right), wasd, false, SettingsLine::Keys, 10, true},
    };
    for (const Case& c : cases) {
        const Presses run = press(c.presses, c.before);
        EXPECT_EQ(run.last.moved, c.moved) << c.what;
        const bool changed =
            run.settings.musicVolume != c.before.musicVolume || run.settings.wasdKeys != c.before.wasdKeys;
        EXPECT_EQ(run.last.changed, changed) << c.what;
        EXPECT_EQ(run.menu.line, c.line) << c.what;
        EXPECT_EQ(run.settings.musicVolume, c.musicVolume) << c.what;
        EXPECT_EQ(run.settings.wasdKeys, c.wasdKeys) << c.what;
    }
    // On How to play: moving between its two choices, and pressing against either end.
    EXPECT_TRUE(press({P::Right}).last.moved);
    EXPECT_FALSE(press({P::Left}).last.moved);
    EXPECT_TRUE(press({P::Down, P::Up}).last.moved);
    EXPECT_FALSE(press({P::Down, P::Down}).last.moved);
}

}  // namespace
