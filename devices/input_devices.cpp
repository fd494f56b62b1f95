// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "devices/input_devices.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/platform.h"
#include "input/input_mapping.h"
#include "input/key_codes.h"

namespace {

// Bindings name keys by what they type, as SDL's key names do; the key state is by place.
uint8_t keyCodeOfScancode(int scancode, const KeyBindings& bindings) {
    // Finds the key SDL's current layout types at this physical place, then its position in the
    // key state through keyCodeOf; 0 when that key is bound to nothing.
    return keyCodeOf(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)), bindings);
}

// Either Return key may be the Return of an Alt+Return, so the swallow lasts until both are up.
bool returnKeyDown(const Uint8* state) { return state[SDL_SCANCODE_RETURN] || state[SDL_SCANCODE_KP_ENTER]; }

// Installed as platform.readKeyboard, it builds one poll's 256-entry key state from the keys held
// now and the taps since the last poll, less the held-back keys and a swallowed Return. It gives
// false, with every key 0, when there are no devices or the window lacks focus.
bool readKeyboard(uint8_t keys[256]) {
    InputDevices* devices = game.inputDevices;
    std::fill(keys, keys + 256, 0);
    // Like a foreground-only device: a window in the background reads no keys.
    if (!devices || SDL_GetKeyboardFocus() != devices->window) {
        // Taps made while unfocused are dropped as well, so they do not show up once focus comes
        // back.
        if (devices) std::fill(devices->pressedSincePoll, devices->pressedSincePoll + 256, 0);
        return false;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode)
        if (state[scancode]) keys[keyCodeOfScancode(scancode, devices->bindings)] = 1;
    // Every unbound key lands on position 0, so it is cleared and never reads as pressed.
    keys[0] = 0;
    for (int i = 1; i < 256; ++i)
        if (devices->pressedSincePoll[i]) keys[i] = 1;
    // Cleared right after merging, so each tap reaches exactly one poll.
    std::fill(devices->pressedSincePoll, devices->pressedSincePoll + 256, 0);
    // A held-back key stays masked while down; the first poll that finds it up clears its mark, so
    // the next press reads normally. A tap merged above also counts as down and keeps the mask.
    for (int i = 1; i < 256; ++i) {
        if (!devices->heldBack[i]) continue;
        if (keys[i]) keys[i] = 0;
        else devices->heldBack[i] = 0;
    }
    // The swallow ends only on a poll that finds both Return keys up.
    if (devices->returnSwallowed && !returnKeyDown(state)) devices->returnSwallowed = false;
    // Alt+Return switches the window mode; it must not also choose a menu item.
    if (devices->returnSwallowed || (SDL_GetModState() & KMOD_ALT))
        for (SDL_Keycode enter : {SDLK_RETURN, SDLK_KP_ENTER}) keys[keyCodeOf(enter, devices->bindings)] = 0;
    return true;
}

// A D-pad direction is the end of its axis; otherwise the stick decides.
int32_t padAxis(SDL_GameController* pad, SDL_GameControllerAxis stick, SDL_GameControllerButton minus,
                SDL_GameControllerButton plus) {
    // The D-pad wins over the stick, and minus is checked first, so holding both ends of an axis
    // reads -1000.
    if (SDL_GameControllerGetButton(pad, minus)) return -1000;
    if (SDL_GameControllerGetButton(pad, plus)) return 1000;
    return scaleAxis(SDL_GameControllerGetAxis(pad, stick));
}

// A controller gives its left stick or D-pad and padConfirm or Start; a plain joystick gives axes
// 0 and 1 and button 0. Bit 0x80 of button0 marks the button down.
JoystickRead readPad(InputDevices* devices, JoystickState& out) {
    if (SDL_GameController* pad = devices->controller) {
        out.x =
            padAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        out.y = padAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        const bool first = SDL_GameControllerGetButton(pad, devices->bindings.padConfirm) ||
                           SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START);
        out.button0 = first ? 0x80 : 0;
        return JoystickRead::Ok;
    }
    out.x = scaleAxis(SDL_JoystickGetAxis(devices->joystick, 0));
    out.y = scaleAxis(SDL_JoystickGetAxis(devices->joystick, 1));
    out.button0 = SDL_JoystickGetButton(devices->joystick, 0) ? 0x80 : 0;
    return JoystickRead::Ok;
}

JoystickRead readJoystick(JoystickState& out) {
    InputDevices* devices = game.inputDevices;
    // No pad open gives NoJoystick; a pad that was opened and is no longer attached gives Failed.
    if (!devices || !devices->joystick) return JoystickRead::NoJoystick;
    if (!SDL_JoystickGetAttached(devices->joystick)) return JoystickRead::Failed;
    const JoystickRead read = readPad(devices, out);
    // While held back, any axis past kAxisPressed or the button blanks the whole state; the first
    // read with everything released ends the hold.
    if (devices->padHeldBack) {
        const bool held = out.x <= -kAxisPressed || out.x >= kAxisPressed || out.y <= -kAxisPressed ||
                          out.y >= kAxisPressed || (out.button0 & 0x80);
        if (held) out = JoystickState{};
        else devices->padHeldBack = false;
    }
    return read;
}

void closePad(InputDevices& devices) {
    if (devices.controller) SDL_GameControllerClose(devices.controller);  // closes its joystick too
    else if (devices.joystick) SDL_JoystickClose(devices.joystick);
    // All three fields go back to none, so openPad and noteJoystickDeviceEvent see no pad and
    // joystickId, at -1, matches no removal.
    devices.controller = nullptr;
    devices.joystick = nullptr;
    devices.joystickId = -1;
}

bool openPad(InputDevices& devices, int deviceIndex) {
    // The controller path comes first; when it opens, the joystick is the controller's own, so
    // closePad closes just the controller.
    if (SDL_IsGameController(deviceIndex)) {
        devices.controller = SDL_GameControllerOpen(deviceIndex);
        if (devices.controller) devices.joystick = SDL_GameControllerGetJoystick(devices.controller);
    }
    // A pad whose mapping does not open is still a joystick.
    if (!devices.joystick) devices.joystick = SDL_JoystickOpen(deviceIndex);
    // Nothing opened: closePad clears whatever half-open state remains and leaves every field at
    // none.
    if (!devices.joystick) {
        closePad(devices);
        return false;
    }
    // Kept so a removal event, which carries the instance id, can be matched to this pad.
    devices.joystickId = SDL_JoystickInstanceID(devices.joystick);
    return true;
}

// The first attached pad that opens, other than the one just removed.
bool takeFirstPad(InputDevices& devices, SDL_JoystickID skip) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == skip) continue;
        if (openPad(devices, i)) return true;
    }
    return false;
}

}  // namespace

// inputOfKey gives the logical input or -1; kLogicalKeyCode turns the input into its key-state
// position, and -1 becomes 0.
uint8_t keyCodeOf(SDL_Keycode key, const KeyBindings& bindings) {
    const int input = inputOfKey(bindings, key);
    return input < 0 ? 0 : kLogicalKeyCode[input];
}

// Without devices the bindings are dropped; a new InputDevices starts from defaultKeyBindings.
void setKeyBindings(const KeyBindings& bindings) {
    if (game.inputDevices) game.inputDevices->bindings = bindings;
}

// Pending taps are cleared first so a press already queued is not read either; every key down now
// is then marked, and the pad is marked as a whole whenever one is open.
void holdBackHeldInput() {
    InputDevices* devices = game.inputDevices;
    if (!devices) return;
    std::fill(devices->pressedSincePoll, devices->pressedSincePoll + 256, 0);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode)
        if (state[scancode]) devices->heldBack[keyCodeOfScancode(scancode, devices->bindings)] = 1;
    devices->heldBack[0] = 0;
    devices->padHeldBack = devices->joystick != nullptr;
}

int32_t scaleAxis(int16_t value) {
    // Example: 32767 gives 1000, 16384 gives 500, and -32768 gives -1000, the integer division
    // truncating toward zero.
    const int32_t scaled = static_cast<int32_t>(value) * 1000 / 32767;
    return std::clamp(scaled, -1000, 1000);
}

int32_t initInput(SDL_Window* window) {
    // On failure nothing is set up: game.inputDevices and the platform hooks stay as they were.
    if (!window || SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return -1;
    InputDevices* devices = new InputDevices;
    devices->window = window;
    game.inputDevices = devices;
    platform.readKeyboard = readKeyboard;
    platform.readJoystick = readJoystick;
    return 0;
}

// Needs initInput first; when a pad is already open, one taken from an added event, it gives 0
// without looking further.
int32_t initJoystick() {
    InputDevices* devices = game.inputDevices;
    // The game controller subsystem brings the joystick one with it, and SDL's built-in
    // mappings plus any from SDL_GAMECONTROLLERCONFIG.
    if (!devices || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return -1;
    if (devices->joystick) return 0;
    return takeFirstPad(*devices, -1) ? 0 : -1;
}

void releaseInput() {
    InputDevices* devices = game.inputDevices;
    if (!devices) return;
    // The hooks are replaced before devices is freed, so a poll after release reads no keys and no
    // pad.
    platform.readKeyboard = [](uint8_t keys[256]) {
        std::fill(keys, keys + 256, 0);
        return false;
    };
    platform.readJoystick = [](JoystickState&) { return JoystickRead::NoJoystick; };
    closePad(*devices);
    delete devices;
    game.inputDevices = nullptr;
}

void noteKeyEvent(const SDL_KeyboardEvent& event) {
    InputDevices* devices = game.inputDevices;
    // Only key-down events matter; the held state comes from SDL_GetKeyboardState, so key-ups need
    // nothing here.
    if (!devices || event.type != SDL_KEYDOWN) return;
    const uint8_t code = keyCodeOf(event.keysym.sym, devices->bindings);
    if (code != 0) devices->pressedSincePoll[code] = 1;
}

void noteJoystickDeviceEvent(const SDL_JoyDeviceEvent& event) {
    InputDevices* devices = game.inputDevices;
    if (!devices) return;
    if (event.type == SDL_JOYDEVICEADDED) {
        // An added pad is taken only while none is in use; otherwise it waits until the current
        // one goes.
        if (!devices->joystick) openPad(*devices, event.which);
    } else if (event.type == SDL_JOYDEVICEREMOVED && event.which == devices->joystickId) {
        // The id is saved because closePad resets joystickId to -1, and takeFirstPad must skip
        // that pad.
        const SDL_JoystickID gone = devices->joystickId;
        closePad(*devices);
        takeFirstPad(*devices, gone);
    }
}

void swallowReturn() {
    if (game.inputDevices) {
        // Pending Return taps are dropped too, or the press that switched the window mode would
        // still reach the next poll.
        game.inputDevices->returnSwallowed = true;
        for (SDL_Keycode enter : {SDLK_RETURN, SDLK_KP_ENTER})
            game.inputDevices->pressedSincePoll[keyCodeOf(enter, game.inputDevices->bindings)] = 0;
    }
}
