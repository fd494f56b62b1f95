// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The help and settings screen's menu, headless: where each press leads, what it does to the
// settings and their ranges, and what the screen then shows.
#include "app/help_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/settings_table.h"
#include "render/help_sheet.h"
#include "sound/sound_engine.h"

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

// The Settings page's lines as the tests find them: by their name, action or input in the table.
int lineLabeled(const std::string& label) {
    for (int i = 0; i < kSettingsLineCount; ++i)
        if (label == kSettingsLines[i].label) return i;
    ADD_FAILURE() << "no line " << label;
    return 0;
}
int lineDoing(LineAction action) {
    for (int i = 0; i < kSettingsLineCount; ++i)
        if (kSettingsLines[i].action == action) return i;
    ADD_FAILURE() << "no line for that action";
    return 0;
}
int lineBinding(int input) {
    for (int i = 0; i < kSettingsLineCount; ++i)
        if (kSettingsLines[i].kind == LineKind::Keys && kSettingsLines[i].input == input) return i;
    ADD_FAILURE() << "no line binds input " << input;
    return 0;
}
// Down presses from the first line to `line`, then `then`.
std::vector<P> downTo(int line, std::vector<P> then = {}) {
    std::vector<P> presses(line, P::Down);
    presses.insert(presses.end(), then.begin(), then.end());
    return presses;
}
std::vector<P> settingsThen(std::vector<P> presses) {
    presses.insert(presses.begin(), kToSettings.begin(), kToSettings.end());
    return presses;
}

TEST(HelpMenu, PressesLeadBetweenThePagesAndOut) {
    struct Case {
        const char* what;
        std::vector<P> presses;
        bool closed;
        HelpPage page;
        int line, choice;
    };
    const int back = lineDoing(LineAction::Back), howTo = lineDoing(LineAction::HowToPlay);
    const Case cases[] = {
        {"opens on How to play, Settings chosen", {}, false, HelpPage::HowToPlay, 0, HowToChoice::Settings},
        {"Close closes at once", {P::Close}, true, HelpPage::HowToPlay, 0, 0},
        {"Right, Right then Return: Back closes",
         {P::Right, P::Right, P::Choose},
         true,
         HelpPage::HowToPlay,
         0,
         HowToChoice::Back},
        {"Right, Right, Right: Back is the last",
         {P::Right, P::Right, P::Right},
         false,
         HelpPage::HowToPlay,
         0,
         HowToChoice::Back},
        {"Right then Return: the Records page",
         {P::Right, P::Choose},
         false,
         HelpPage::Records,
         0,
         HowToChoice::Records},
        {"Records, then Return: How to play again, on Records",
         {P::Right, P::Choose, P::Choose},
         false,
         HelpPage::HowToPlay,
         0,
         HowToChoice::Records},
        {"Records, then Left: the same",
         {P::Down, P::Choose, P::Left},
         false,
         HelpPage::HowToPlay,
         0,
         HowToChoice::Records},
        {"Records, then Up, Down, Right: it stays",
         {P::Down, P::Choose, P::Up, P::Down, P::Right},
         false,
         HelpPage::Records,
         0,
         HowToChoice::Records},
        {"Close from Records", {P::Down, P::Choose, P::Close}, true, HelpPage::Records, 0, HowToChoice::Records},
        {"Down, Up: back on Settings", {P::Down, P::Up}, false, HelpPage::HowToPlay, 0, HowToChoice::Settings},
        {"Return on Settings: the Settings page", {P::Choose}, false, HelpPage::Settings, 0, 0},
        {"Up on the first line stays", {P::Choose, P::Up}, false, HelpPage::Settings, 0, 0},
        {"Down to the last line and no further", settingsThen(downTo(kSettingsLineCount + 2)), false,
         HelpPage::Settings, kSettingsLineCount - 1, 0},
        {"How to play line leads back", settingsThen(downTo(howTo, {P::Choose})), false, HelpPage::HowToPlay, howTo,
         HowToChoice::Settings},
        {"Back line closes", settingsThen(downTo(back, {P::Choose})), true, HelpPage::Settings, back, 0},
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
    auto with = [](int music, int effects, int scale, bool full) {
        Settings s;
        s.musicVolume = music, s.effectsVolume = effects, s.scale = scale, s.fullscreen = full;
        return s;
    };
    const Settings defaults = with(10, 10, 1, false);
    const int music = lineLabeled("MUSIC VOLUME"), effects = lineLabeled("EFFECTS VOLUME");
    const int scale = lineLabeled("WINDOW SCALE"), full = lineLabeled("FULLSCREEN");
    const Case cases[] = {
        {"music down", downTo(music, {P::Left}), defaults, 3, with(9, 10, 1, false), true},
        {"music stops at 10", downTo(music, {P::Right}), defaults, 3, defaults, false},
        {"music stops at 0", downTo(music, {P::Left}), with(0, 10, 1, false), 3, with(0, 10, 1, false), false},
        {"Return steps music round from 10 to 0", downTo(music, {P::Choose}), defaults, 3, with(0, 10, 1, false), true},
        {"effects down twice", downTo(effects, {P::Left, P::Left}), defaults, 3, with(10, 8, 1, false), true},
        {"scale up to the largest that fits", downTo(scale, {P::Right, P::Right, P::Right}), defaults, 3,
         with(10, 10, 3, false), true},
        {"scale 1 when only 1 fits", downTo(scale, {P::Right}), defaults, 1, defaults, false},
        {"a remembered scale beyond the screen steps down from what fits", downTo(scale, {P::Left}),
         with(10, 10, 8, false), 3, with(10, 10, 2, false), true},
        {"Return steps the scale round", downTo(scale, {P::Choose}), with(10, 10, 3, false), 3, defaults, true},
        {"fullscreen on with Right", downTo(full, {P::Right}), defaults, 3, with(10, 10, 1, true), true},
        {"fullscreen off again with Left", downTo(full, {P::Left}), with(10, 10, 1, true), 3, defaults, true},
        {"Left and Right on How to play change nothing", downTo(lineDoing(LineAction::HowToPlay), {P::Left, P::Right}),
         defaults, 3, defaults, false},
        {"Left and Right on a key line choose a key, changing nothing",
         downTo(lineBinding(LogicalKey::Left), {P::Right, P::Left}), defaults, 3, defaults, false},
    };
    for (const Case& c : cases) {
        const Presses run = press(settingsThen(c.presses), c.before, c.largestScale);
        EXPECT_EQ(formatSettings(run.settings), formatSettings(c.after)) << c.what;
        EXPECT_EQ(run.anyChanged, c.changed) << c.what;
        EXPECT_FALSE(run.closed) << c.what;
    }
}

// The volume lines' steps are the sound's own: the highest plays the mix exactly as made, each
// step below it is quieter, and 0 is silence.
TEST(HelpMenu, TheVolumeLinesStepsAreTheSoundsOwn) {
    EXPECT_EQ(volumeGain(kMostVolume), 1.0f);
    EXPECT_EQ(volumeGain(0), 0.0f);
    for (int step = 1; step <= kMostVolume; ++step) EXPECT_LT(volumeGain(step - 1), volumeGain(step)) << step;
}

// Binding on the page: Return on a key line, then the key; Left and Right choose which of its two
// keys; reserved keys are passed over; Close stops the waiting; a pad button binds only confirm;
// Reset keys brings the defaults back.
TEST(HelpMenu, KeyLinesBindThePressedKey) {
    auto keysOf = [](const Settings& s) {
        std::string text;
        for (int input = 0; input < LogicalKey::Count; ++input) text += (input ? "/" : "") + keyNames(s.keys, input);
        return text + "/" + padButtonName(s.keys.padConfirm);
    };
    const int left = lineBinding(LogicalKey::Left), confirm = lineBinding(LogicalKey::Return);
    struct Key {
        SDL_Keycode key = SDLK_UNKNOWN;
        Uint16 modifiers = KMOD_NONE;
        int padButton = -1;
    };
    struct Case {
        const char* what;
        std::vector<P> presses;  // on the Settings page, the last one Return on a key line
        std::vector<Key> keys;   // then pressed while it waits, in turn
        bool waiting;            // still waiting after them
        const char* after;
    };
    const Case cases[] = {
        {"Left takes J", downTo(left, {P::Choose}), {{SDLK_j}}, false, "J/Right/Up/Down/Return Keypad Enter/a"},
        {"confirm's second key takes Space",
         downTo(confirm, {P::Right, P::Choose}),
         {{SDLK_SPACE}},
         false,
         "Left/Right/Up/Down/Return Space/a"},
        {"an arrow moves from Up to Left's second key",
         downTo(left, {P::Right, P::Choose}),
         {{SDLK_UP}},
         false,
         "Left Up/Right/NONE/Down/Return Keypad Enter/a"},
        {"F1, F11, Escape and Alt+Enter are passed over",
         downTo(left, {P::Choose}),
         {{SDLK_F1}, {SDLK_F11}, {SDLK_ESCAPE}, {SDLK_RETURN, KMOD_LALT}},
         true,
         "Left/Right/Up/Down/Return Keypad Enter/a"},
        {"Backspace empties a second key",
         downTo(confirm, {P::Right, P::Choose}),
         {{SDLK_BACKSPACE}},
         false,
         "Left/Right/Up/Down/Return/a"},
        {"a pad button on confirm",
         downTo(confirm, {P::Choose}),
         {{SDLK_UNKNOWN, KMOD_NONE, SDL_CONTROLLER_BUTTON_X}},
         false,
         "Left/Right/Up/Down/Return Keypad Enter/x"},
        {"a pad button elsewhere stops the waiting",
         downTo(left, {P::Choose}),
         {{SDLK_UNKNOWN, KMOD_NONE, SDL_CONTROLLER_BUTTON_X}},
         false,
         "Left/Right/Up/Down/Return Keypad Enter/a"},
    };
    for (const Case& c : cases) {
        Presses run = press(settingsThen(c.presses));
        ASSERT_TRUE(run.menu.waitingForKey) << c.what;
        bool changed = false;
        for (const Key& k : c.keys) {
            const HelpOutcome out =
                k.padButton >= 0 ? pressPadButtonToBind(run.menu, SDL_GameControllerButton(k.padButton), run.settings)
                                 : pressKeyToBind(run.menu, k.key, k.modifiers, run.settings);
            changed = changed || out.changed;
        }
        EXPECT_EQ(run.menu.waitingForKey, c.waiting) << c.what;
        EXPECT_EQ(keysOf(run.settings), c.after) << c.what;
        EXPECT_EQ(changed, keysOf(run.settings) != keysOf(Settings{})) << c.what;
    }

    // While it waits, presses from the pad's stick or D-pad do nothing; Close stops the waiting
    // and leaves the screen open.
    Presses waiting = press(settingsThen(downTo(left, {P::Choose, P::Down, P::Choose})));
    EXPECT_TRUE(waiting.menu.waitingForKey);
    EXPECT_EQ(waiting.menu.line, left);
    EXPECT_FALSE(pressHelp(waiting.menu, P::Close, waiting.settings, 3).closes);
    EXPECT_FALSE(waiting.menu.waitingForKey);
    EXPECT_TRUE(waiting.menu.open);

    Settings bound;
    ASSERT_TRUE(bindKey(bound.keys, LogicalKey::Down, 0, SDLK_k));
    bound.keys.padConfirm = SDL_CONTROLLER_BUTTON_B;
    const Presses reset = press(settingsThen(downTo(lineDoing(LineAction::ResetKeys), {P::Choose})), bound);
    EXPECT_TRUE(reset.anyChanged);
    EXPECT_EQ(keysOf(reset.settings), keysOf(Settings{}));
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

bool sameRect(const AtlasRect& a, const AtlasRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool has(const std::vector<Sprite>& sprites, const AtlasRect& r, float x, float y) {
    for (const Sprite& s : sprites)
        if (sameRect(s.rect, r) && s.x == x && s.y == y) return true;
    return false;
}
// The text the sprites spell from one strip, left to right, in a band of rows.
std::string spelled(const std::vector<Sprite>& sprites, helpsheet::TextColor color, int top, int bottom) {
    const GlyphStrip strip = helpsheet::TextStrip(color);
    std::vector<std::pair<float, char>> letters;
    for (const Sprite& s : sprites) {
        if (s.rect.top != strip.top || s.y < top || s.y >= bottom) continue;
        letters.push_back({s.x, kTextGlyphs[(s.rect.left - strip.left) / kTextCell]});
    }
    std::sort(letters.begin(), letters.end());
    std::string text;
    for (const auto& [x, letter] : letters) text += letter;
    return text;
}

// Every line of the table has a band of its own on the page, above the notes at its foot, and
// draws only there: a line added to the table gets its place, and one too many fails here.
TEST(HelpMenu, EveryLineDrawsInItsOwnBandAboveTheNotes) {
    namespace hl = helplayout;
    ASSERT_GT(kSettingsLineCount, 0);
    EXPECT_LE(hl::settingsLineY(kSettingsLineCount), hl::kSettingsFootY) << "the last line runs into the notes";
    EXPECT_GE(hl::kLinePitch, helpsheet::RowFrame.height()) << "chosen lines' frames would overlap";
    Settings s;
    s.musicVolume = 10, s.scale = 8, s.fullscreen = true;
    for (int chosen = 0; chosen < kSettingsLineCount; ++chosen)
        for (bool waiting : {false, true}) {
            HelpMenu menu;
            openHelpMenu(menu, false);
            menu.page = HelpPage::Settings;
            menu.line = chosen;
            menu.waitingForKey = waiting && kSettingsLines[chosen].kind == LineKind::Keys;
            for (int line = 0; line < kSettingsLineCount; ++line) {
                const std::vector<Sprite> sprites = settingsLineSprites(menu, line, s, 8);
                ASSERT_FALSE(sprites.empty()) << kSettingsLines[line].label;
                const int top = hl::settingsLineY(line);
                for (const Sprite& sp : sprites) {
                    EXPECT_GE(sp.y, top) << kSettingsLines[line].label;
                    EXPECT_LE(sp.y + sp.rect.height(), top + hl::kLinePitch) << kSettingsLines[line].label;
                    EXPECT_GE(sp.x, 0) << kSettingsLines[line].label;
                    EXPECT_LE(sp.x + sp.rect.width(), 640 - hl::kFrameX) << kSettingsLines[line].label;
                }
                // The label, in its own letters, first on the line.
                const std::string label =
                    spelled(sprites,
                            kSettingsLines[line].kind == LineKind::Action ? helpsheet::TextColor::Gold
                                                                          : helpsheet::TextColor::Body,
                            top, top + hl::kLinePitch);
                std::string bare = kSettingsLines[line].label;
                bare.erase(std::remove(bare.begin(), bare.end(), ' '), bare.end());
                EXPECT_EQ(label.substr(0, bare.size()), bare);
            }
        }
}

// What the screen draws: the page, then on How to play the keys as bound and the frame and
// cursor on the chosen choice or, on the first start, the band that says any key goes on; on
// Settings every line's name and value as they stand, and the frame and cursor on the chosen one.
TEST(HelpMenu, TheScreenShowsThePageTheValuesAndTheChosenLine) {
    namespace hs = helpsheet;
    namespace hl = helplayout;
    HelpMenu menu;
    EXPECT_TRUE(helpScreenSprites(menu, Settings{}, 2).empty()) << "a closed screen draws nothing";

    openHelpMenu(menu, true);
    Settings wasd;
    addLayoutAsSecondKeys(wasd.keys, *findKeyLayout("WASD"));
    std::vector<Sprite> first = helpScreenSprites(menu, wasd, 2);
    EXPECT_TRUE(has(first, hs::HowToPlayPage, 0, 0));
    EXPECT_TRUE(has(first, hs::FirstStartBand, hl::kFirstStartBandX, hl::kBandY));
    EXPECT_FALSE(has(first, hs::ItemFrame, hl::kHowToChoiceX[0], hl::kHowToChoiceY)) << "no choices on the first start";
    const int walkY = hl::kHowToFirstKeyRowY, chooseY = walkY + hl::kHowToRowPitch;
    EXPECT_EQ(spelled(first, hs::TextColor::Key, walkY, walkY + 1), "ARROWS,WASD");
    EXPECT_EQ(spelled(first, hs::TextColor::Key, chooseY, chooseY + 1), "RETURN,KEYPADENTERA,START");

    openHelpMenu(menu, false);
    menu.choice = HowToChoice::Back;
    Settings ijkl;
    const SDL_Keycode keys[LogicalKey::Count] = {SDLK_j, SDLK_l, SDLK_i, SDLK_k, SDLK_SPACE};
    for (int input = 0; input < LogicalKey::Count; ++input) bindKey(ijkl.keys, input, 0, keys[input]);
    std::vector<Sprite> howTo = helpScreenSprites(menu, ijkl, 2);
    EXPECT_TRUE(has(howTo, hs::ItemFrame, hl::kHowToChoiceX[HowToChoice::Back], hl::kHowToChoiceY));
    EXPECT_FALSE(has(howTo, hs::FirstStartBand, hl::kFirstStartBandX, hl::kBandY));
    EXPECT_EQ(spelled(howTo, hs::TextColor::Key, walkY, walkY + 1), "JLIK");
    EXPECT_EQ(spelled(howTo, hs::TextColor::Key, chooseY, chooseY + 1), "SPACE,KEYPADENTERA,START");

    menu.page = HelpPage::Settings;
    menu.line = lineBinding(LogicalKey::Left);
    Settings s = ijkl;
    s.musicVolume = 4, s.effectsVolume = 0, s.scale = 5, s.fullscreen = true;
    const std::vector<Sprite> page = helpScreenSprites(menu, s, 2);
    EXPECT_TRUE(has(page, hs::SettingsPage, 0, 0));
    auto band = [](int line) { return std::pair{hl::settingsLineY(line), hl::settingsLineY(line) + hl::kLinePitch}; };
    auto gold = [&](int line) { return spelled(page, hs::TextColor::Gold, band(line).first, band(line).second); };
    auto key = [&](int line) { return spelled(page, hs::TextColor::Key, band(line).first, band(line).second); };
    const int music = lineLabeled("MUSIC VOLUME"), effects = lineLabeled("EFFECTS VOLUME");
    int litMusic = 0, litEffects = 0;
    for (const Sprite& sp : page) {
        if (!sameRect(sp.rect, hs::BarStep(true))) continue;
        litMusic += sp.y >= band(music).first && sp.y < band(music).second;
        litEffects += sp.y >= band(effects).first && sp.y < band(effects).second;
    }
    EXPECT_EQ(litMusic, 4);
    EXPECT_EQ(litEffects, 0);
    EXPECT_EQ(gold(music), "4");
    EXPECT_EQ(gold(effects), "0");
    EXPECT_EQ(gold(lineLabeled("WINDOW SCALE")), "2X") << "the scale shown is cut to what fits";
    EXPECT_EQ(gold(lineLabeled("FULLSCREEN")), "ON");
    EXPECT_EQ(gold(menu.line), "J") << "the chosen key of the chosen line";
    EXPECT_EQ(key(menu.line), "-");
    EXPECT_EQ(key(lineBinding(LogicalKey::Return)), "SPACEKEYPADENTERPADA");
    EXPECT_TRUE(has(page, hs::RowFrame, hl::kFrameX, hl::settingsLineY(menu.line)));
    EXPECT_TRUE(has(page, hs::Cursor, hl::kCursorX, hl::settingsLineY(menu.line) + hl::kPieceDown));
    menu.waitingForKey = true;
    EXPECT_EQ(
        spelled(helpScreenSprites(menu, s, 2), hs::TextColor::Gold, band(menu.line).first, band(menu.line).second),
        "PRESSAKEY(F1:KEEPIT)");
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
    };
    Settings nine;
    nine.musicVolume = 9;
    const int music = lineLabeled("MUSIC VOLUME"), effects = lineLabeled("EFFECTS VOLUME");
    const Case cases[] = {
        {"Down from the first line", {P::Choose, P::Down}, {}, true, effects},
        {"Up from the second line", {P::Choose, P::Down, P::Down, P::Up}, {}, true, effects},
        {"Up on the first line", {P::Choose, P::Up}, {}, false, music},
        {"Return steps music from 9 to 10", {P::Choose, P::Choose}, nine, false, music, 10},
        {"Right steps music from 9 to 10", {P::Choose, P::Right}, nine, false, music, 10},
    };
    for (const Case& c : cases) {
        const Presses run = press(c.presses, c.before);
        EXPECT_EQ(run.last.moved, c.moved) << c.what;
        EXPECT_EQ(run.last.changed, run.settings.musicVolume != c.before.musicVolume) << c.what;
        EXPECT_EQ(run.menu.line, c.line) << c.what;
        EXPECT_EQ(run.settings.musicVolume, c.musicVolume) << c.what;
    }
    // On How to play: moving between its choices, and pressing against either end.
    EXPECT_TRUE(press({P::Right}).last.moved);
    EXPECT_FALSE(press({P::Left}).last.moved);
    EXPECT_TRUE(press({P::Down, P::Up}).last.moved);
    EXPECT_TRUE(press({P::Down, P::Down}).last.moved);
    EXPECT_FALSE(press({P::Down, P::Down, P::Down}).last.moved);
}

// The Records page opened from the title chooses a game and asks for it to be watched; opened
// from the pause menu (or with no games) it only shows the table.
TEST(HelpMenu, TheRecordsPageChoosesAGameToWatchOnlyFromTheTitle) {
    struct Case {
        const char* what;
        bool canWatch;
        size_t games;
        std::vector<P> presses;  // from How to play; the last one is judged
        HelpPage page;
        int record;
        bool watch;
    };
    const std::vector<P> toRecords = {P::Right, P::Choose};
    auto then = [&toRecords](std::vector<P> more) {
        more.insert(more.begin(), toRecords.begin(), toRecords.end());
        return more;
    };
    const Case cases[] = {
        {"the best is chosen first and Return watches it", true, 3, then({P::Choose}), HelpPage::Records, 0, true},
        {"Down, Down: the third", true, 3, then({P::Down, P::Down, P::Choose}), HelpPage::Records, 2, true},
        {"Down stops at the last game", true, 3, then({P::Down, P::Down, P::Down, P::Down}), HelpPage::Records, 2,
         false},
        {"Up stops at the best", true, 3, then({P::Down, P::Up, P::Up}), HelpPage::Records, 0, false},
        {"Left goes back to How to play", true, 3, then({P::Down, P::Left}), HelpPage::HowToPlay, 1, false},
        {"from the pause menu Return goes back", false, 3, then({P::Choose}), HelpPage::HowToPlay, 0, false},
        {"from the pause menu Down chooses nothing", false, 3, then({P::Down}), HelpPage::Records, 0, false},
        {"no games: nothing to watch", true, 0, then({P::Choose}), HelpPage::HowToPlay, 0, false},
    };
    for (const Case& c : cases) {
        HelpMenu menu;
        openHelpMenu(menu, false);
        menu.canWatch = c.canWatch;
        menu.records.assign(c.games, GameRecord{});
        Settings settings;
        HelpOutcome last;
        for (P p : c.presses) last = pressHelp(menu, p, settings, 3);
        EXPECT_EQ(menu.page, c.page) << c.what;
        EXPECT_EQ(menu.record, c.record) << c.what;
        EXPECT_EQ(last.watch, c.watch) << c.what;
        EXPECT_FALSE(last.closes) << c.what;
    }
}

// The chosen game is framed on its own line, and a note saying why it cannot be watched goes
// when another game is chosen.
TEST(HelpMenu, TheChosenGameIsFramedAndItsNoteGoesWithAnotherChoice) {
    namespace hs = helpsheet;
    namespace hl = helplayout;
    HelpMenu menu;
    openHelpMenu(menu, false);
    menu.canWatch = true;
    menu.records.assign(2, GameRecord{});
    menu.page = HelpPage::Records;
    Settings settings;
    auto frames = [&] {
        std::vector<int> ys;
        for (const Sprite& s : helpScreenSprites(menu, settings, 2))
            if (s.rect.left == hs::RowFrame.left && s.rect.top == hs::RowFrame.top)
                ys.push_back(int(s.x + 0.5f) * 1000 + int(s.y));
        return ys;
    };
    EXPECT_EQ(frames(), std::vector<int>{hl::kFrameX * 1000 + hl::recordLineY(1) - hl::kTextDown});
    menu.recordNote = "MISSING";
    pressHelp(menu, P::Down, settings, 3);
    EXPECT_EQ(frames(), std::vector<int>{hl::kFrameX * 1000 + hl::recordLineY(2) - hl::kTextDown});
    EXPECT_EQ(menu.recordNote, "");
    menu.canWatch = false;
    EXPECT_TRUE(frames().empty());
}

}  // namespace
