#include "devices/input_devices.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/platform.h"
#include "input/key_codes.h"

namespace {

bool readKeyboard(uint8_t keys[256]) {
    InputDevices* devices = game.inputDevices;
    std::fill(keys, keys + 256, 0);
    // Like a foreground-only device: a window in the background reads no keys.
    if (!devices || SDL_GetKeyboardFocus() != devices->window) {
        if (devices) std::fill(devices->pressedSincePoll, devices->pressedSincePoll + 256, 0);
        return false;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode)
        if (state[scancode]) keys[keyCodeOf(static_cast<SDL_Scancode>(scancode))] = 1;
    keys[0] = 0;
    for (int i = 1; i < 256; ++i)
        if (devices->pressedSincePoll[i]) keys[i] = 1;
    std::fill(devices->pressedSincePoll, devices->pressedSincePoll + 256, 0);
    return true;
}

JoystickRead readJoystick(JoystickState& out) {
    InputDevices* devices = game.inputDevices;
    if (!devices || !devices->joystick) return JoystickRead::NoJoystick;
    if (!SDL_JoystickGetAttached(devices->joystick)) return JoystickRead::Failed;
    out.x = scaleAxis(SDL_JoystickGetAxis(devices->joystick, 0));
    out.y = scaleAxis(SDL_JoystickGetAxis(devices->joystick, 1));
    out.button0 = SDL_JoystickGetButton(devices->joystick, 0) ? 0x80 : 0;
    return JoystickRead::Ok;
}

}  // namespace

uint8_t keyCodeOf(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LEFT: return KeyCode::Left;
        case SDL_SCANCODE_RIGHT: return KeyCode::Right;
        case SDL_SCANCODE_UP: return KeyCode::Up;
        case SDL_SCANCODE_DOWN: return KeyCode::Down;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        default: return 0;
    }
}

int32_t scaleAxis(int16_t value) {
    const int32_t scaled = static_cast<int32_t>(value) * 1000 / 32767;
    return std::clamp(scaled, -1000, 1000);
}

int32_t initInput(SDL_Window* window) {
    if (!window || SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return -1;
    InputDevices* devices = new InputDevices;
    devices->window = window;
    game.inputDevices = devices;
    platform.readKeyboard = readKeyboard;
    platform.readJoystick = readJoystick;
    return 0;
}

int32_t initJoystick() {
    InputDevices* devices = game.inputDevices;
    if (!devices || SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        devices->joystick = SDL_JoystickOpen(i);
        if (devices->joystick) return 0;
    }
    return -1;
}

void releaseInput() {
    InputDevices* devices = game.inputDevices;
    if (!devices) return;
    platform.readKeyboard = [](uint8_t keys[256]) {
        std::fill(keys, keys + 256, 0);
        return false;
    };
    platform.readJoystick = [](JoystickState&) { return JoystickRead::NoJoystick; };
    if (devices->joystick) SDL_JoystickClose(devices->joystick);
    delete devices;
    game.inputDevices = nullptr;
}

void noteKeyEvent(const SDL_KeyboardEvent& event) {
    InputDevices* devices = game.inputDevices;
    if (!devices || event.type != SDL_KEYDOWN) return;
    const uint8_t code = keyCodeOf(event.keysym.scancode);
    if (code != 0) devices->pressedSincePoll[code] = 1;
}
