// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Which keys and pad button stand for each of the five logical inputs. The player binds them on
// the Settings page; the keyboard poll, the help screen and the help text all read them here,
// and the game and its recordings go on seeing only the logical keys.
#pragma once

#include <SDL.h>

#include <string>

#include "input/key_codes.h"

constexpr int kKeysPerInput = 2;

struct KeyBindings {
    SDL_Keycode keys[LogicalKey::Count][kKeysPerInput] = {};  // SDLK_UNKNOWN: no key
    SDL_GameControllerButton padConfirm = SDL_CONTROLLER_BUTTON_A;
};

// The five inputs: the name the page shows and their keys by default.
struct InputSpec {
    const char* label;
    SDL_Keycode defaults[kKeysPerInput];
};
extern const InputSpec kInputTable[LogicalKey::Count];

// Whole layouts of the four directions (left, right, up, down): the help text names a set of
// keys by its layout, and settings.txt's old `wasd_keys 1` takes the W/A/S/D one as second keys.
struct KeyLayout {
    const char* name;
    SDL_Keycode directions[4];
};
extern const KeyLayout kKeyLayouts[];
extern const int kKeyLayoutCount;
const KeyLayout* findKeyLayout(const char* name);

// Keys that always belong to the window and its screens, never to an input.
bool isReservedKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);

KeyBindings defaultKeyBindings();
// The input a key stands for, or -1.
int inputOfKey(const KeyBindings& bindings, SDL_Keycode key);
// Binds `key` to slot 0 or 1 of `input`, in place of the key there. A key bound to another input
// moves here; one bound to the input's other slot changes places with it. A slot 0 left empty
// takes its input's second key. False (nothing changed) for a reserved or unknown key.
bool bindKey(KeyBindings& bindings, int input, int slot, SDL_Keycode key);
// Takes the layout's keys as the directions' second keys.
void addLayoutAsSecondKeys(KeyBindings& bindings, const KeyLayout& layout);

// The directions' keys of one slot as the help text shows them: a layout's name when they are
// its keys, else their names; "" when the slot holds none.
std::string directionKeysText(const KeyBindings& bindings, int slot);
// "Left", "Left A": the input's keys by SDL's names; "NONE" when it has none.
std::string keyNames(const KeyBindings& bindings, int input);
// Reads "KEY [KEY]" for an input; false, with the input at its default, when a name is unknown,
// reserved or missing.
bool readKeyNames(KeyBindings& bindings, int input, const std::string& text);
// SDL's name of a pad button ("a", "start"), and back; false for a name SDL does not know.
std::string padButtonName(SDL_GameControllerButton button);
bool readPadButtonName(const std::string& text, SDL_GameControllerButton& button);
