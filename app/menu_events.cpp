// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/menu_events.h"

namespace {

// Half way out, the game's own threshold (500 of 1000) on SDL's scale.
constexpr int kStickPushed = 16384;

// Turns an axis value into a lean of -1, 0 or 1, and calls stickLeans only when the lean changes
// to one that is not 0. For example, 20000 gives 1 and one call; 30000 next stays 1 with no call;
// 5000 resets the lean to 0; 17000 then calls again.
void takeStick(int axis, int value, const MenuEventHandlers& handlers, StickLeans& leans) {
    const int lean = value <= -kStickPushed ? -1 : value >= kStickPushed ? 1 : 0;
    if (lean == leans.lean[axis]) return;
    leans.lean[axis] = lean;
    if (lean != 0) handlers.stickLeans(axis, lean);
}

// A joystick that SDL also opened as a game controller sends controller events, so its raw
// joystick events are passed over here, which keeps it from moving twice.
bool plainJoystick(SDL_JoystickID id) { return SDL_GameControllerFromInstanceID(id) == nullptr; }

}  // namespace

bool takeMenuEvent(const SDL_Event& event, const MenuEventHandlers& handlers, StickLeans& leans) {
    switch (event.type) {
        case SDL_KEYDOWN: handlers.key(event.key); return true;
        case SDL_CONTROLLERBUTTONDOWN: handlers.padButton(event.cbutton.button); return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) takeStick(0, event.caxis.value, handlers, leans);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) takeStick(1, event.caxis.value, handlers, leans);
            return true;
        case SDL_JOYAXISMOTION:
            // Only axes 0 and 1 are taken, as horizontal and vertical.
            if (plainJoystick(event.jaxis.which) && event.jaxis.axis < 2)
                takeStick(event.jaxis.axis, event.jaxis.value, handlers, leans);
            return true;
        // Hat directions become full pushes on the two axes, so the hat shares the stick's lean
        // memory. Up-left gives -16384 on both axes: one Left, then one Up.
        case SDL_JOYHATMOTION: {
            if (!plainJoystick(event.jhat.which) || event.jhat.hat != 0) return true;
            const Uint8 hat = event.jhat.value;
            takeStick(0,
                      (hat & SDL_HAT_LEFT)    ? -kStickPushed
                      : (hat & SDL_HAT_RIGHT) ? kStickPushed
                                              : 0,
                      handlers, leans);
            takeStick(1, (hat & SDL_HAT_UP) ? -kStickPushed : (hat & SDL_HAT_DOWN) ? kStickPushed : 0, handlers, leans);
            return true;
        }
        case SDL_JOYBUTTONDOWN:
            if (plainJoystick(event.jbutton.which)) handlers.plainButton(event.jbutton.button);
            return true;
        // False for events the menus do not use.
        default: return false;
    }
}
