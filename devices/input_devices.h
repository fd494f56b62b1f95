// The keyboard and the first joystick, read through SDL and handed to the input poll.
#pragma once

#include <SDL.h>

#include <cstdint>

struct InputDevices {
    SDL_Window* window = nullptr;  // keys are read only while it has the keyboard focus
    // Keys that went down since the last poll, so a tap between two polls is never lost.
    uint8_t pressedSincePoll[256] = {};
    SDL_Joystick* joystick = nullptr;
};

// Sets up the keyboard for the window and installs the poll's device hooks; negative on failure.
int32_t initInput(SDL_Window* window);
// Opens the first attached joystick that opens; negative when there is none (that is fine).
int32_t initJoystick();
// Closes the joystick and forgets the keyboard.
void releaseInput();

// The event pump hands every key event here.
void noteKeyEvent(const SDL_KeyboardEvent& event);

// The position in the game's 256-entry key state of an SDL scancode; 0 for keys the game does not know.
uint8_t keyCodeOf(SDL_Scancode scancode);

// An SDL axis value (-32768..32767) on the game's scale of -1000..1000.
int32_t scaleAxis(int16_t value);
