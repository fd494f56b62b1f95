// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/help_menu.h"

#include <algorithm>
#include <cctype>

#include "app/results_card.h"
#include "render/help_sheet.h"

namespace {

namespace hl = helplayout;
namespace hs = helpsheet;

// One step along a range; `wrap` goes round from one end to the other (Return steps on).
int step(int value, int delta, int low, int high, bool wrap) {
    // For example value 3, delta 1 and range 1 to 3: 4 passes the top, so wrapping gives 1 and not
    // wrapping stays at 3.
    const int next = value + delta;
    if (next > high) return wrap ? low : high;
    if (next < low) return wrap ? high : low;
    return next;
}

// Changes the value of a settings line by one step: Left down or off, Right up or on, Return
// (`wrap`) on round. A held key repeats harmlessly.
void changeLine(const SettingSpec& line, int delta, bool wrap, Settings& s, int largestScale) {
    // A number line steps between its low and the highest it allows now, which lineHigh works out
    // from the largest scale; an on/off line flips when wrapping, else takes 1 for a positive
    // delta and 0 otherwise. Other kinds stay as they are.
    if (line.kind == LineKind::Number)
        line.set(s, step(lineValue(line, s, largestScale), delta, line.low, lineHigh(line, largestScale), wrap));
    else if (line.kind == LineKind::OnOff) line.set(s, wrap ? 1 - lineValue(line, s, largestScale) : delta > 0 ? 1 : 0);
}

// Up and Left move the choice back, Down and Right forward, held within the choices; `moved` tells
// whether the choice changed, so a press at either end redraws nothing.
HelpOutcome pressHowToPlay(HelpMenu& menu, HelpPress press) {
    HelpOutcome out;
    const int before = menu.choice;
    switch (press) {
        case HelpPress::Up:
        case HelpPress::Left: menu.choice = std::max(0, menu.choice - 1); break;
        case HelpPress::Down:
        case HelpPress::Right: menu.choice = std::min(HowToChoice::Count - 1, menu.choice + 1); break;
        case HelpPress::Choose:
            if (menu.choice == HowToChoice::Back) {
                out.closes = true;
                return out;
            }
            // Any choice other than Back or Records opens Settings; the new page starts on its
            // first line and first key slot.
            menu.page = menu.choice == HowToChoice::Records ? HelpPage::Records : HelpPage::Settings;
            menu.line = 0;
            menu.slot = 0;
            out.moved = true;
            return out;
        default: break;
    }
    out.moved = menu.choice != before;
    return out;
}

// Opened from the title, Up and Down choose a game and Return watches it; otherwise the page
// only shows the table. Left, and Return with nothing to watch, go back to How to play.
HelpOutcome pressRecords(HelpMenu& menu, HelpPress press) {
    HelpOutcome out;
    // When games can be watched, Up and Down move the chosen row within the rows shown (at most
    // kRecordCount), Choose only sets `watch` for the caller, and Left alone falls through to
    // going back.
    if (recordsCanBeWatched(menu)) {
        // recordsCanBeWatched requires records, so `last` is at least 0 here.
        const int before = menu.record, last = int(std::min(menu.records.size(), kRecordCount)) - 1;
        if (press == HelpPress::Up) menu.record = std::max(0, menu.record - 1);
        if (press == HelpPress::Down) menu.record = std::min(last, menu.record + 1);
        if (menu.record != before) {
            // The note is cleared whenever the chosen row moves.
            menu.recordNote.clear();
            out.moved = true;
        }
        out.watch = press == HelpPress::Choose;
        if (press != HelpPress::Left) return out;
    }
    // Otherwise Choose and Left both return to How to play with Records chosen, so the player
    // lands where they came from.
    if (press != HelpPress::Choose && press != HelpPress::Left) return out;
    menu.recordNote.clear();
    menu.page = HelpPage::HowToPlay;
    menu.choice = HowToChoice::Records;
    out.moved = true;
    return out;
}

// Action lines act at once: Back closes, HowToPlay returns with Settings chosen, ResetKeys puts
// the default bindings back. A keys line starts waiting for a key; any other line steps round as
// Return does.
HelpOutcome chooseLine(HelpMenu& menu, const SettingSpec& line, Settings& settings, int largestScale) {
    HelpOutcome out;
    switch (line.action) {
        case LineAction::Back: out.closes = true; return out;
        case LineAction::HowToPlay:
            menu.page = HelpPage::HowToPlay;
            menu.choice = HowToChoice::Settings;
            out.moved = true;
            return out;
        // `moved` stays false here; pressHelp sets `changed` from comparing the settings before
        // and after.
        case LineAction::ResetKeys: settings.keys = defaultKeyBindings(); return out;
        case LineAction::None: break;
    }
    // Sets both the wait and `moved`, so the prompt is drawn at once.
    if (line.kind == LineKind::Keys) menu.waitingForKey = out.moved = true;
    else changeLine(line, 1, true, settings, largestScale);
    return out;
}

HelpOutcome pressSettings(HelpMenu& menu, HelpPress press, Settings& settings, int largestScale) {
    HelpOutcome out;
    const int line = menu.line, slot = menu.slot;
    // The spec is taken for the line the press starts on, before Up or Down move it.
    const SettingSpec& spec = kSettingsLines[line];
    switch (press) {
        case HelpPress::Up: menu.line = std::max(0, line - 1); break;
        case HelpPress::Down: menu.line = std::min(kSettingsLineCount - 1, line + 1); break;
        case HelpPress::Left:
        case HelpPress::Right:
            // On a keys line Left and Right pick the first or last key slot instead of changing a
            // value, and without wrapping.
            if (spec.kind == LineKind::Keys) menu.slot = press == HelpPress::Left ? 0 : kKeysPerInput - 1;
            else changeLine(spec, press == HelpPress::Left ? -1 : 1, false, settings, largestScale);
            break;
        case HelpPress::Choose: out = chooseLine(menu, spec, settings, largestScale); break;
        default: break;
    }
    // A newly chosen line starts at its first key slot.
    if (menu.line != line) menu.slot = 0;
    // Keeps a `moved` already set by chooseLine and adds any change of line or slot.
    out.moved = out.moved || menu.line != line || menu.slot != slot;
    return out;
}

// Whatever settings.txt would keep differently.
bool differ(const Settings& a, const Settings& b) { return formatSettings(a) != formatSettings(b); }

std::string upper(std::string text) {
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Every text is upper-cased and cut to `width` before it is drawn in the strip of its colour.
void write(std::vector<Sprite>& sprites, hs::TextColor color, const std::string& text, int x, int y, int width) {
    drawText(sprites, hs::TextStrip(color), fitText(upper(text), width), x, y);
}

void drawValue(std::vector<Sprite>& sprites, const HelpMenu& menu, int index, const Settings& settings,
               int largestScale) {
    const SettingSpec& line = kSettingsLines[index];
    const int y = hl::settingsLineY(index), textY = y + hl::kTextDown;
    const int value = lineValue(line, settings, largestScale);
    const int valueWidth = hl::kValueRight - hl::kValueX;
    switch (line.form) {
        case ValueForm::None: break;
        case ValueForm::Bar: {
            // One bar step per unit up to the line's current high, lit while below the value:
            // value 3 of 5 gives three lit steps and two unlit, then the number 12 pixels to their
            // right.
            const int steps = lineHigh(line, largestScale);
            for (int n = 0; n < steps; ++n)
                sprites.push_back(Sprite{hs::BarStep(n < value), float(hl::kValueX + hl::kBarStepWidth * n),
                                         float(y + hl::kPieceDown), kOpaqueWhite});
            const int numberX = hl::kValueX + hl::kBarStepWidth * steps + 12;
            write(sprites, hs::TextColor::Gold, std::to_string(value), numberX, textY, hl::kValueRight - numberX);
            break;
        }
        case ValueForm::Times:
            write(sprites, hs::TextColor::Gold, std::to_string(value) + "X", hl::kValueX, textY, valueWidth);
            break;
        case ValueForm::OnOff:
            write(sprites, hs::TextColor::Gold, value ? "ON" : "OFF", hl::kValueX, textY, valueWidth);
            break;
        case ValueForm::KeyNames: {
            const bool chosen = menu.line == index;
            // While this line waits for a key the prompt takes the place of the key slots.
            if (chosen && menu.waitingForKey) {
                write(sprites, hs::TextColor::Gold, "PRESS A KEY (F1: KEEP IT)", hl::kValueX, textY, valueWidth);
                break;
            }
            for (int slot = 0; slot < kKeysPerInput; ++slot) {
                const std::vector<Sprite> key = keySlotSprites(menu, index, slot, settings.keys.keys[line.input][slot]);
                sprites.insert(sprites.end(), key.begin(), key.end());
            }
            // Only the Return line also shows the pad's confirm button, right-aligned against the
            // value column's edge after the key slots.
            if (line.input == LogicalKey::Return) {
                const int padX = hl::keySlotX(kKeysPerInput), padWidth = hl::kValueRight - padX;
                const std::string pad = fitText(upper("PAD " + padButtonName(settings.keys.padConfirm)), padWidth);
                write(sprites, hs::TextColor::Key, pad, hl::kValueRight - textWidth(pad), textY, padWidth);
            }
            break;
        }
    }
}

// The keys column of How to play: walking, then choosing, as they are bound.
void drawBoundKeys(std::vector<Sprite>& sprites, const Settings& settings) {
    // The two direction groups are joined with a comma; an empty second group adds nothing, and a
    // row with nothing bound shows a dash.
    std::string walk = directionKeysText(settings.keys, 0);
    const std::string second = directionKeysText(settings.keys, 1);
    if (!second.empty()) walk += ", " + second;
    std::string choose;
    // Empty slots, SDLK_UNKNOWN, are left out of the list.
    for (SDL_Keycode key : settings.keys.keys[LogicalKey::Return])
        if (key != SDLK_UNKNOWN) choose += (choose.empty() ? "" : ", ") + std::string(SDL_GetKeyName(key));
    const int y = hl::kHowToFirstKeyRowY;
    write(sprites, hs::TextColor::Key, walk.empty() ? "-" : walk, hl::kHowToKeysX, y, hl::kHowToKeysWidth);
    write(sprites, hs::TextColor::Key, choose.empty() ? "-" : choose, hl::kHowToKeysX, y + hl::kHowToRowPitch,
          hl::kHowToKeysWidth);
    // The pad column runs to 16 pixels short of the 640-wide screen.
    write(sprites, hs::TextColor::Key, padButtonName(settings.keys.padConfirm) + ", START", hl::kHowToPadX,
          y + hl::kHowToRowPitch, 640 - 16 - hl::kHowToPadX);
}

}  // namespace

void openHelpMenu(HelpMenu& menu, bool firstStart) {
    // Starting from a fresh HelpMenu drops the page, line, slot and wait of any earlier opening;
    // the caller fills in records and watching afterwards.
    menu = HelpMenu{};
    menu.open = true;
    menu.firstStart = firstStart;
}

bool recordsCanBeWatched(const HelpMenu& menu) { return menu.canWatch && !menu.records.empty(); }

// A closed menu ignores every press and reports nothing.
HelpOutcome pressHelp(HelpMenu& menu, HelpPress press, Settings& settings, int largestScale) {
    if (!menu.open) return {};
    HelpOutcome out;
    const Settings before = settings;
    // While waiting for a key, every press but Close keeps the wait; the key itself arrives
    // through pressKeyToBind or pressPadButtonToBind. Close ends the wait and leaves the binding
    // as it was.
    if (menu.waitingForKey) {
        menu.waitingForKey = press != HelpPress::Close;
        out.moved = !menu.waitingForKey;
        return out;
    }
    if (menu.firstStart && (press == HelpPress::Left || press == HelpPress::Right)) {
        // The tabs work on the first start too, so the volumes can be set before the first
        // game; from there on the screen is the one F1 opens.
        menu.firstStart = false;
        menu.page = HelpPage::Settings;
        menu.line = 0;
        out.moved = true;
    } else if (press == HelpPress::Close || menu.firstStart) out.closes = true;
    else if (menu.page == HelpPage::HowToPlay) out = pressHowToPlay(menu, press);
    else if (menu.page == HelpPage::Records) out = pressRecords(menu, press);
    else out = pressSettings(menu, press, settings, std::max(1, largestScale));
    // The comparison is of what the settings file would hold, so a press clamped at the end of a
    // range reports no change.
    out.changed = differ(before, settings);
    if (out.closes) menu.open = false;
    return out;
}

HelpOutcome pressKeyToBind(HelpMenu& menu, SDL_Keycode key, Uint16 modifiers, Settings& settings) {
    HelpOutcome out;
    if (!menu.open || !menu.waitingForKey) return out;
    const Settings before = settings;
    const int input = kSettingsLines[menu.line].input;
    // Backspace clears any slot but the first, so every input keeps its first key; in the first
    // slot it goes on to the checks below like any key.
    if (key == SDLK_BACKSPACE && menu.slot > 0) {
        settings.keys.keys[input][menu.slot] = SDLK_UNKNOWN;
    } else if (isReservedKey(key, modifiers) || !bindKey(settings.keys, input, menu.slot, key)) {
        // A reserved key, or one bindKey does not take, returns early and the menu keeps waiting
        // for another key.
        return out;
    }
    menu.waitingForKey = false;
    out.moved = true;
    out.changed = differ(before, settings);
    return out;
}

HelpOutcome pressPadButtonToBind(HelpMenu& menu, SDL_GameControllerButton button, Settings& settings) {
    HelpOutcome out;
    if (!menu.open || !menu.waitingForKey) return out;
    const Settings before = settings;
    // Any button ends the wait, but only the Return line takes it as the pad's confirm button; on
    // other lines the settings stay as they were and `changed` is false.
    if (kSettingsLines[menu.line].input == LogicalKey::Return) settings.keys.padConfirm = button;
    menu.waitingForKey = false;
    out.moved = true;
    out.changed = differ(before, settings);
    return out;
}

int shownScale(const Settings& settings, int largestScale) {
    // For example scale 4 on a desktop that fits only 2 shows 2; a largest scale of 0 or less
    // counts as 1.
    return std::clamp(settings.scale, 1, std::max(1, largestScale));
}

std::vector<Sprite> recordLineSprites(int place, const GameRecord& game) {
    return recordLineSprites(place, game, hl::recordLineY(place));
}

std::vector<Sprite> recordLineSprites(int place, const GameRecord& game, int y) {
    std::vector<Sprite> sprites;
    const std::string texts[hl::RecordColumnCount] = {std::to_string(place) + ".", game.initials,
                                                      scoreText(game.score),       std::to_string(game.stage),
                                                      recordDateText(game),        playedTimeText(game.seconds)};
    for (int column = 0; column < hl::RecordColumnCount; ++column) {
        const int x = hl::kRecordColumnX[column];
        // Each cell may run to 8 pixels before the next column starts; the last runs to 16 pixels
        // short of the right edge. Initials and score are drawn in gold.
        const int right = column + 1 < hl::RecordColumnCount ? hl::kRecordColumnX[column + 1] - 8 : 640 - 16;
        write(sprites, column == hl::Initials || column == hl::Score ? hs::TextColor::Gold : hs::TextColor::Body,
              texts[column], x, y, right - x);
    }
    return sprites;
}

std::vector<Sprite> keySlotSprites(const HelpMenu& menu, int line, int slot, SDL_Keycode key) {
    std::vector<Sprite> sprites;
    const char* name = key == SDLK_UNKNOWN ? "-" : SDL_GetKeyName(key);
    // A slot is gold only on the Settings page and only on the chosen line and slot.
    const bool chosen = menu.page == HelpPage::Settings && menu.line == line && menu.slot == slot;
    // The name may take the slot's width less 6 pixels, which keeps neighbouring key names apart.
    write(sprites, chosen ? hs::TextColor::Gold : hs::TextColor::Key, name, hl::keySlotX(slot),
          hl::settingsLineY(line) + hl::kTextDown, hl::kKeySlotWidth - 6);
    return sprites;
}

std::vector<Sprite> settingsLineSprites(const HelpMenu& menu, int line, const Settings& settings, int largestScale) {
    std::vector<Sprite> sprites;
    // A line outside the table gives no sprites instead of reading past kSettingsLines.
    if (line < 0 || line >= kSettingsLineCount) return sprites;
    const SettingSpec& spec = kSettingsLines[line];
    const int y = hl::settingsLineY(line);
    write(sprites, spec.kind == LineKind::Action ? hs::TextColor::Gold : hs::TextColor::Body, spec.label, hl::kLabelX,
          y + hl::kTextDown, hl::kValueX - 8 - hl::kLabelX);
    drawValue(sprites, menu, line, settings, std::max(1, largestScale));
    // The chosen line gets the row frame and the cursor over its label and value.
    if (menu.line == line) {
        sprites.push_back(Sprite{hs::RowFrame, float(hl::kFrameX), float(y), kOpaqueWhite});
        sprites.push_back(Sprite{hs::Cursor, float(hl::kCursorX), float(y + hl::kPieceDown), kOpaqueWhite});
    }
    return sprites;
}

std::vector<Sprite> helpScreenSprites(const HelpMenu& menu, const Settings& settings, int largestScale) {
    std::vector<Sprite> sprites;
    if (!menu.open) return sprites;
    auto draw = [&sprites](const AtlasRect& rect, int x, int y) {
        sprites.push_back(Sprite{rect, float(x), float(y), kOpaqueWhite});
    };
    if (menu.page == HelpPage::HowToPlay) {
        draw(hs::HowToPlayPage, 0, 0);
        drawBoundKeys(sprites, settings);
        // On the first start the band replaces the choice frame, as no choice can be made there.
        if (menu.firstStart) {
            draw(hs::FirstStartBand, hl::kFirstStartBandX, hl::kBandY);
        } else {
            const int x = hl::kHowToChoiceX[menu.choice];
            draw(hs::ItemFrame, x, hl::kHowToChoiceY);
            draw(hs::Cursor, x + hl::kChoiceCursorX, hl::kHowToChoiceY + 6);
        }
        return sprites;
    }
    if (menu.page == HelpPage::Records) {
        draw(hs::RecordsPage, 0, 0);
        // At most kRecordCount rows are drawn, their places counted from 1.
        for (size_t i = 0; i < menu.records.size() && i < kRecordCount; ++i) {
            const std::vector<Sprite> more = recordLineSprites(int(i) + 1, menu.records[i]);
            sprites.insert(sprites.end(), more.begin(), more.end());
        }
        if (menu.records.empty())
            write(sprites, hs::TextColor::Body, kNoRecordsYet, hl::kRecordColumnX[0], hl::recordLineY(1),
                  640 - 16 - hl::kRecordColumnX[0]);
        const int noteX = hl::kFrameX, noteWidth = 640 - 2 * hl::kFrameX;
        if (recordsCanBeWatched(menu)) {
            // The chosen record's place is record + 1; its frame sits kTextDown above that row's
            // text.
            const int y = hl::recordLineY(menu.record + 1) - hl::kTextDown;
            draw(hs::RowFrame, hl::kFrameX, y);
            write(sprites, hs::TextColor::Body, "UP, DOWN: CHOOSE A GAME. RETURN: WATCH IT. LEFT: BACK.", noteX,
                  hl::recordsNoteY(1), noteWidth);
            write(sprites, hs::TextColor::Key, "WATCHING: SPACE 4X OR 1X. RETURN, F1 OR BACK: STOP.", noteX,
                  hl::recordsNoteY(3), noteWidth);
        } else {
            write(sprites, hs::TextColor::Body, "RETURN OR LEFT: BACK TO HOW TO PLAY.", noteX, hl::recordsNoteY(1),
                  noteWidth);
            if (!menu.records.empty())
                write(sprites, hs::TextColor::Key, "THE GAMES CAN BE WATCHED FROM THE TITLE'S F1.", noteX,
                      hl::recordsNoteY(3), noteWidth);
        }
        // The note is drawn only when one is set, on its own line below the table.
        if (!menu.recordNote.empty())
            write(sprites, hs::TextColor::Gold, menu.recordNote, hl::kRecordColumnX[0], hl::kRecordNoteY,
                  640 - 16 - hl::kRecordColumnX[0]);
        return sprites;
    }
    // Any page other than How to play or Records draws as Settings, each line built by
    // settingsLineSprites.
    draw(hs::SettingsPage, 0, 0);
    for (int line = 0; line < kSettingsLineCount; ++line) {
        const std::vector<Sprite> more = settingsLineSprites(menu, line, settings, largestScale);
        sprites.insert(sprites.end(), more.begin(), more.end());
    }
    return sprites;
}
