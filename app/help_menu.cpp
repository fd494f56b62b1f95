// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/help_menu.h"

#include <algorithm>

#include "render/help_sheet.h"

namespace {

constexpr int kMostVolume = 10;

// One step along a range; `wrap` goes round from one end to the other (Return steps on).
int step(int value, int delta, int low, int high, bool wrap) {
    const int next = value + delta;
    if (next > high) return wrap ? low : high;
    if (next < low) return wrap ? high : low;
    return next;
}

// Changes the value of a settings line by one step: Left down or off, Right up or on, Return
// (`wrap`) on round; false for a line without a value. A held key repeats harmlessly.
bool changeLine(int line, int delta, bool wrap, Settings& s, int largestScale) {
    switch (line) {
        case SettingsLine::MusicVolume: s.musicVolume = step(s.musicVolume, delta, 0, kMostVolume, wrap); return true;
        case SettingsLine::EffectsVolume:
            s.effectsVolume = step(s.effectsVolume, delta, 0, kMostVolume, wrap);
            return true;
        case SettingsLine::WindowScale:
            s.scale = step(shownScale(s, largestScale), delta, 1, largestScale, wrap);
            return true;
        case SettingsLine::Fullscreen: s.fullscreen = wrap ? !s.fullscreen : delta > 0; return true;
        case SettingsLine::Keys: s.wasdKeys = wrap ? !s.wasdKeys : delta > 0; return true;
        default: return false;
    }
}

HelpOutcome pressHowToPlay(HelpMenu& menu, HelpPress press) {
    HelpOutcome out;
    const int before = menu.choice;
    switch (press) {
        case HelpPress::Up:
        case HelpPress::Left: menu.choice = HowToChoice::Settings; break;
        case HelpPress::Down:
        case HelpPress::Right: menu.choice = HowToChoice::Back; break;
        case HelpPress::Choose:
            if (menu.choice == HowToChoice::Back) {
                out.closes = true;
                return out;
            }
            menu.page = HelpPage::Settings;
            menu.line = SettingsLine::MusicVolume;
            out.moved = true;
            return out;
        default: break;
    }
    out.moved = menu.choice != before;
    return out;
}

HelpOutcome pressSettings(HelpMenu& menu, HelpPress press, Settings& settings, int largestScale) {
    HelpOutcome out;
    const Settings before = settings;
    const int line = menu.line;
    switch (press) {
        case HelpPress::Up: menu.line = std::max(0, line - 1); break;
        case HelpPress::Down: menu.line = std::min(SettingsLine::Count - 1, line + 1); break;
        case HelpPress::Left:
        case HelpPress::Right:
            changeLine(line, press == HelpPress::Left ? -1 : 1, false, settings, largestScale);
            break;
        case HelpPress::Choose:
            if (line == SettingsLine::Back) {
                out.closes = true;
                return out;
            }
            if (line == SettingsLine::HowToPlay) {
                menu.page = HelpPage::HowToPlay;
                menu.choice = HowToChoice::Settings;
                out.moved = true;
                return out;
            }
            changeLine(line, 1, true, settings, largestScale);
            break;
        default: break;
    }
    out.moved = menu.line != line;
    out.changed = settings.musicVolume != before.musicVolume || settings.effectsVolume != before.effectsVolume ||
                  settings.scale != before.scale || settings.fullscreen != before.fullscreen ||
                  settings.wasdKeys != before.wasdKeys;
    return out;
}

}  // namespace

void openHelpMenu(HelpMenu& menu, bool firstStart) {
    menu = HelpMenu{};
    menu.open = true;
    menu.firstStart = firstStart;
}

HelpOutcome pressHelp(HelpMenu& menu, HelpPress press, Settings& settings, int largestScale) {
    if (!menu.open) return {};
    HelpOutcome out;
    if (menu.firstStart && (press == HelpPress::Left || press == HelpPress::Right)) {
        // The tabs work on the first start too, so the volumes can be set before the first
        // game; from there on the screen is the one F1 opens.
        menu.firstStart = false;
        menu.page = HelpPage::Settings;
        menu.line = SettingsLine::MusicVolume;
        out.moved = true;
    } else if (press == HelpPress::Close || menu.firstStart) out.closes = true;
    else if (menu.page == HelpPage::HowToPlay) out = pressHowToPlay(menu, press);
    else out = pressSettings(menu, press, settings, std::max(1, largestScale));
    if (out.closes) menu.open = false;
    return out;
}

int shownScale(const Settings& settings, int largestScale) {
    return std::clamp(settings.scale, 1, std::max(1, largestScale));
}

std::vector<Sprite> helpScreenSprites(const HelpMenu& menu, const Settings& settings, int largestScale) {
    namespace hl = helplayout;
    namespace hs = helpsheet;
    std::vector<Sprite> sprites;
    if (!menu.open) return sprites;
    auto draw = [&sprites](const AtlasRect& rect, int x, int y) {
        sprites.push_back(Sprite{rect, float(x), float(y), kOpaqueWhite});
    };
    if (menu.page == HelpPage::HowToPlay) {
        draw(hs::HowToPlayPage, 0, 0);
        if (menu.firstStart) {
            draw(hs::FirstStartBand, hl::kFirstStartBandX, hl::kBandY);
        } else {
            const int x = hl::kHowToChoiceX[menu.choice];
            draw(hs::ItemFrame, x, hl::kHowToChoiceY);
            draw(hs::Cursor, x + 10, hl::kHowToChoiceY + 6);
        }
        return sprites;
    }
    draw(hs::SettingsPage, 0, 0);
    const int* lineY = hl::kSettingsLineY;
    const int volumes[2] = {settings.musicVolume, settings.effectsVolume};
    for (int v = 0; v < 2; ++v) {
        const int volume = std::clamp(volumes[v], 0, kMostVolume);
        for (int n = 0; n < kMostVolume; ++n)
            draw(hs::BarStep(n < volume), hl::kValueX + hl::kBarStepWidth * n, lineY[v] + 7);
        draw(hs::VolumeNumber(volume), hl::kVolumeNumberX, lineY[v] + 6);
    }
    const int scale = std::min(shownScale(settings, largestScale), hs::kLargestScaleNumber);
    draw(hs::ScaleNumber(scale), hl::kValueX, lineY[SettingsLine::WindowScale] + 6);
    draw(hs::OnOff(settings.fullscreen), hl::kValueX, lineY[SettingsLine::Fullscreen] + 6);
    draw(hs::KeyLayout(settings.wasdKeys), hl::kValueX, lineY[SettingsLine::Keys] + 6);
    draw(hs::RowFrame, hl::kFrameX, lineY[menu.line]);
    draw(hs::Cursor, hl::kCursorX, lineY[menu.line] + 7);
    return sprites;
}
