// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/help_screen.h"

#include <cstdio>
#include <string>

#include "app/game_clock.h"
#include "app/game_window.h"
#include "app/help_menu.h"
#include "app/menu_events.h"
#include "app/options.h"
#include "app/record_watching.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "devices/input_devices.h"
#include "input/key_codes.h"
#include "render/graphics_device.h"

namespace {

// The screen's one state: `enabled` says whether the help image loaded, and `menu` is what presses
// change. `largestScale` is read as the screen opens and again after each settings change. `leans`
// remembers each stick axis, so a held lean moves only once.
struct HelpScreen {
    bool enabled = false;
    HelpMenu menu;
    int largestScale = 1;
    StickLeans leans;
};
HelpScreen help;

// This is a copy. Presses change the copy, and only `follow` passes it to changeSettings when a
// setting changed. With no main window, presses work on default settings.
Settings currentSettings() { return game.mainWindow ? game.mainWindow->settings : Settings{}; }

// The help screen is beside the game's menus, never over play or a fade.
bool gameAllowsHelp() {
    return game.fadeState == FadeState::NoFade && (game.scene == Scene::Title || game.scene == Scene::Pause);
}

// The records are read again on each opening. The game clock is held here until closeScreen
// releases it, so each open needs its close. The leans start at rest, so a lean remembered from
// before cannot hide the first move here.
void openScreen(bool firstStart) {
    openHelpMenu(help.menu, firstStart);
    help.menu.records = loadRecords();
    // From the title a record may be watched; a paused game is never disturbed.
    help.menu.canWatch = !firstStart && game.scene == Scene::Title;
    help.largestScale = largestWindowScale();
    help.leans = {};
    holdGameClock();
}

// Back to the game: its clock goes on where it stopped, and whatever is still held from here
// (the Return that chose Back, a pad button) acts on nothing there.
void closeScreen() {
    help.menu.open = false;
    holdBackHeldInput();
    releaseGameClock();
    invalidatePresentedFrame();
}

void follow(const HelpOutcome& outcome, const Settings& settings);

// The same copy that pressHelp may change is handed to follow, so what gets applied is what the
// press wrote.
void press(HelpPress what) {
    Settings settings = currentSettings();
    follow(pressHelp(help.menu, what, settings, help.largestScale), settings);
}

// These keys alone never close the first-start page, so a Shift held or Caps Lock toggled does not
// skip it.
bool isModifier(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR: return true;
        default: return false;
    }
}

// Outcomes of a press: the settings applied and kept, the cursor's sound, the screen closed.
void follow(const HelpOutcome& outcome, const Settings& settings) {
    // A changed setting may change the window's scale, so the largest scale that fits is asked for
    // again.
    if (outcome.changed) {
        changeSettings(settings);
        help.largestScale = largestWindowScale();
    }
    if (outcome.moved || outcome.changed) playCue(SoundCue::CursorMove);
    // The text startWatchingRecord returns is what helpRecordNote later reports.
    if (outcome.watch) help.menu.recordNote = startWatchingRecord(help.menu.records[help.menu.record]);
    // Closing comes last, after the settings, the cue and the watching, so the input still held is
    // set aside only once everything else is done.
    if (outcome.closes) closeScreen();
}

void bindKey(const SDL_Keysym& key) {
    Settings settings = currentSettings();
    follow(pressKeyToBind(help.menu, key.sym, key.mod, settings), settings);
}

// Only key-downs count. The order of the checks matters: the first start comes first, then F1 or
// Backspace to close, then binding, then moving.
void takeKey(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN) return;
    // On the first start only Left and Right move. Any other key that is neither a repeat nor a
    // modifier closes the page.
    if (help.menu.firstStart) {
        const int code = keyCodeOf(key.keysym.sym, currentSettings().keys);
        if (key.repeat || isModifier(key.keysym.sym)) return;
        if (code == KeyCode::Left) press(HelpPress::Left);
        else if (code == KeyCode::Right) press(HelpPress::Right);
        else press(HelpPress::Close);
        return;
    }
    // Moving may repeat while a key is held; choosing, binding and closing may not.
    if (key.keysym.sym == SDLK_F1 || (key.keysym.sym == SDLK_BACKSPACE && !help.menu.waitingForKey)) {
        if (!key.repeat) press(HelpPress::Close);
        return;
    }
    // While a line waits, every other key goes to binding, even the keys bound to moving.
    if (help.menu.waitingForKey) {
        if (!key.repeat) bindKey(key.keysym);
        return;
    }
    switch (keyCodeOf(key.keysym.sym, currentSettings().keys)) {
        case KeyCode::Up: press(HelpPress::Up); break;
        case KeyCode::Down: press(HelpPress::Down); break;
        case KeyCode::Left: press(HelpPress::Left); break;
        case KeyCode::Right: press(HelpPress::Right); break;
        case KeyCode::Return:
            if (!key.repeat) press(HelpPress::Choose);
            break;
        default: break;
    }
}

// On the first start, only D-pad Left and Right go on past this check. Back is kept out of
// binding, so it reaches the switch below as Close, which stops the waiting. The bound confirm
// button is checked before the switch, so it chooses even if it is B or Back.
void takePadButton(uint8_t button) {
    if (help.menu.firstStart && button != SDL_CONTROLLER_BUTTON_DPAD_LEFT && button != SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        return press(HelpPress::Close);
    if (help.menu.waitingForKey && button != SDL_CONTROLLER_BUTTON_BACK) {
        Settings settings = currentSettings();
        return follow(pressPadButtonToBind(help.menu, SDL_GameControllerButton(button), settings), settings);
    }
    if (button == currentSettings().keys.padConfirm) return press(HelpPress::Choose);
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return press(HelpPress::Up);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return press(HelpPress::Down);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return press(HelpPress::Left);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return press(HelpPress::Right);
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START: return press(HelpPress::Choose);
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return press(HelpPress::Close);
        default: break;
    }
}

// Axis 0 is the horizontal one. takeStick calls this only with a lean of -1 or 1.
void takeStickLean(int axis, int lean) {
    if (help.menu.firstStart) return;
    if (axis == 0) press(lean < 0 ? HelpPress::Left : HelpPress::Right);
    else press(lean < 0 ? HelpPress::Up : HelpPress::Down);
}

// A plain joystick's first button chooses; on a first start any of its buttons closes.
void takePlainButton(uint8_t button) {
    if (help.menu.firstStart) press(HelpPress::Close);
    else if (button == 0) press(HelpPress::Choose);
}

const MenuEventHandlers kHelpHands = {takeKey, takePadButton, takeStickLean, takePlainButton};

// A mouse button only closes the first-start page. Every event, even one takeMenuEvent ignores, is
// still claimed by helpScreenTakesEvent while the screen is open.
void takeEventWhileOpen(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (help.menu.firstStart) press(HelpPress::Close);
        return;
    }
    takeMenuEvent(event, kHelpHands, help.leans);
}

}  // namespace

// The menu is reset here, so a screen left open at the last exit is not shown again. loadHelpSheet
// fills `why` when the image fails to load.
void enableHelpScreen() {
    help.menu = HelpMenu{};
    std::string why;
    help.enabled = loadHelpSheet(dataPath("help.png").c_str(), &why);
    if (!help.enabled) std::fprintf(stderr, "pimbleroo: no help screen (F1): %s\n", why.c_str());
}

bool helpScreenOpen() { return help.menu.open; }

std::string helpRecordNote() { return help.menu.recordNote; }

// While the screen is open it claims every event. While it is closed it still claims F1 and the
// pad's Back when the scene does not allow help, so the game never sees them.
bool helpScreenTakesEvent(const SDL_Event& event) {
    if (!help.enabled) return false;
    if (help.menu.open) {
        takeEventWhileOpen(event);
        return true;
    }
    const bool f1 = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat;
    const bool back = event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
    if (!f1 && !back) return false;
    if (gameAllowsHelp()) openScreen(false);
    return true;
}

void showHelpScreenFrame() {
    if (!help.menu.open) return;
    renderHelpFrame(helpScreenSprites(help.menu, currentSettings(), help.largestScale));
    restoreDevice();
}

// With no main window there is no first start.
bool firstStartDue() { return game.mainWindow && !game.mainWindow->settingsFound; }

bool openFirstStartHelp() {
    if (!help.enabled || !firstStartDue()) return false;
    openScreen(true);
    return true;
}

void noteFirstStartHelpSeen() {
    if (game.mainWindow) writeSettings(settingsPath(), game.mainWindow->settings);
}
