// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "devices/key_bindings.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

// Indexed by logical input: left, right, up, down, the order kKeyLayouts' directions use, then
// Confirm. Slot 1 is SDLK_UNKNOWN where an input has one default key.
const InputSpec kInputTable[LogicalKey::Count] = {
    {"LEFT", {SDLK_LEFT, SDLK_UNKNOWN}},  // the ARROWS layout
    {"RIGHT", {SDLK_RIGHT, SDLK_UNKNOWN}}, {"UP", {SDLK_UP, SDLK_UNKNOWN}},
    {"DOWN", {SDLK_DOWN, SDLK_UNKNOWN}},   {"CONFIRM", {SDLK_RETURN, SDLK_KP_ENTER}},
};

const KeyLayout kKeyLayouts[] = {
    {"ARROWS", {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}},
    {"WASD", {SDLK_a, SDLK_d, SDLK_w, SDLK_s}},
};
// Derived from the array, so a new layout needs no other change.
const int kKeyLayoutCount = sizeof kKeyLayouts / sizeof kKeyLayouts[0];

namespace {

// F1 opens and closes the help screen, Backspace closes it, F11 and Alt+Enter switch the window
// mode and Escape quits: none of them may walk.
constexpr SDL_Keycode kReservedKeys[] = {SDLK_F1, SDLK_F11, SDLK_ESCAPE, SDLK_BACKSPACE};

// Written for an input with no keys, and read back by readKeyNames as clearing it.
constexpr const char* kNoKeyName = "NONE";

bool validInput(int input) { return input >= 0 && input < LogicalKey::Count; }

// Keeps the rule that an input with one key holds it in slot 0: an empty slot 0 takes slot 1's
// key.
void closeGap(KeyBindings& bindings, int input) {
    SDL_Keycode* keys = bindings.keys[input];
    if (keys[0] == SDLK_UNKNOWN) std::swap(keys[0], keys[1]);
}

}  // namespace

bool isReservedKey(SDL_Keycode key, Uint16 modifiers) {
    for (SDL_Keycode reserved : kReservedKeys)
        if (key == reserved) return true;
    // Return and keypad Enter are reserved only with Alt held; alone they stay bindable.
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return enter && (modifiers & KMOD_ALT) != 0;
}

KeyBindings defaultKeyBindings() {
    KeyBindings bindings;
    for (int input = 0; input < LogicalKey::Count; ++input)
        for (int slot = 0; slot < kKeysPerInput; ++slot) bindings.keys[input][slot] = kInputTable[input].defaults[slot];
    return bindings;
}

int inputOfKey(const KeyBindings& bindings, SDL_Keycode key) {
    // SDLK_UNKNOWN marks empty slots, so it must never match one.
    if (key == SDLK_UNKNOWN) return -1;
    for (int input = 0; input < LogicalKey::Count; ++input)
        for (SDL_Keycode bound : bindings.keys[input])
            if (bound == key) return input;
    return -1;
}

// Example: LEFT holds {Left, A}; binding A to LEFT slot 0 swaps them to {A, Left}. Binding A to UP
// slot 1 instead takes it off LEFT, leaving LEFT {Left, none} and UP {Up, A}.
bool bindKey(KeyBindings& bindings, int input, int slot, SDL_Keycode key) {
    if (!validInput(input) || slot < 0 || slot >= kKeysPerInput || key == SDLK_UNKNOWN || isReservedKey(key))
        return false;
    // Onto its own input's other slot: the two keys change places.
    SDL_Keycode* keys = bindings.keys[input];
    for (int other = 0; other < kKeysPerInput; ++other)
        if (other != slot && keys[other] == key) {
            std::swap(keys[other], keys[slot]);
            closeGap(bindings, input);
            return true;
        }
    // Clearing the key everywhere before placing it keeps each key on one input, which lets
    // inputOfKey stop at the first match.
    for (int other = 0; other < LogicalKey::Count; ++other)
        for (SDL_Keycode& bound : bindings.keys[other])
            if (bound == key) bound = SDLK_UNKNOWN;
    bindings.keys[input][slot] = key;
    for (int other = 0; other < LogicalKey::Count; ++other) closeGap(bindings, other);
    return true;
}

void addLayoutAsSecondKeys(KeyBindings& bindings, const KeyLayout& layout) {
    // Directions are inputs 0 to 3; a key bindKey refuses leaves that direction as it was.
    for (int direction = 0; direction < 4; ++direction) bindKey(bindings, direction, 1, layout.directions[direction]);
}

const KeyLayout* findKeyLayout(const char* name) {
    for (const KeyLayout& layout : kKeyLayouts)
        if (std::strcmp(layout.name, name) == 0) return &layout;
    return nullptr;
}

std::string directionKeysText(const KeyBindings& bindings, int slot) {
    // A layout's name is used only when all four directions hold exactly its keys in this slot.
    for (const KeyLayout& layout : kKeyLayouts)
        if (std::equal(std::begin(layout.directions), std::end(layout.directions), std::begin(bindings.keys),
                       [slot](SDL_Keycode key, const SDL_Keycode(&keys)[kKeysPerInput]) { return keys[slot] == key; }))
            return layout.name;
    std::string text;
    for (int direction = 0; direction < 4; ++direction) {
        const SDL_Keycode key = bindings.keys[direction][slot];
        if (key == SDLK_UNKNOWN) continue;
        if (!text.empty()) text += ' ';
        text += SDL_GetKeyName(key);
    }
    return text;
}

std::string keyNames(const KeyBindings& bindings, int input) {
    std::string names;
    if (!validInput(input)) return names;
    for (SDL_Keycode key : bindings.keys[input]) {
        if (key == SDLK_UNKNOWN) continue;
        if (!names.empty()) names += ' ';
        names += SDL_GetKeyName(key);
    }
    return names.empty() ? kNoKeyName : names;
}

// SDL's key names may hold spaces ("Keypad Enter"), so the line is matched greedily: the
// longest run of words that names a key, then the rest.
bool readKeyNames(KeyBindings& bindings, int input, const std::string& text) {
    if (!validInput(input)) return false;
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<SDL_Keycode> keys;
    size_t at = 0;
    // Example: for "Keypad Enter Left", all three words are tried first, then "Keypad Enter",
    // which names a key, and the scan goes on at "Left".
    while (at < words.size()) {
        SDL_Keycode found = SDLK_UNKNOWN;
        size_t end = words.size();
        for (; end > at; --end) {
            std::string name = words[at];
            for (size_t w = at + 1; w < end; ++w) name += ' ' + words[w];
            found = SDL_GetKeyFromName(name.c_str());
            if (found != SDLK_UNKNOWN) break;
        }
        // An unknown or reserved name stops the scan short of the end, which marks the text bad.
        if (found == SDLK_UNKNOWN || isReservedKey(found)) break;
        keys.push_back(found);
        at = end;
    }
    // "NONE" alone leaves keys empty and so clears the input; any other bad text falls back to the
    // defaults.
    const bool none = words.size() == 1 && words[0] == kNoKeyName;
    const bool good = none || (at == words.size() && !keys.empty() && keys.size() <= kKeysPerInput);
    if (!good) keys.assign(std::begin(kInputTable[input].defaults), std::end(kInputTable[input].defaults));
    // Slots are emptied first, so bindKey starts from a clear input and keys bound to other inputs
    // move here.
    for (int slot = 0; slot < kKeysPerInput; ++slot) bindings.keys[input][slot] = SDLK_UNKNOWN;
    for (size_t slot = 0; slot < keys.size(); ++slot) bindKey(bindings, input, int(slot), keys[slot]);
    return good;
}

std::string padButtonName(SDL_GameControllerButton button) {
    const char* name = SDL_GameControllerGetStringForButton(button);
    // SDL gives null for a button it has no name for; that becomes "".
    return name ? name : "";
}

bool readPadButtonName(const std::string& text, SDL_GameControllerButton& button) {
    const SDL_GameControllerButton found = SDL_GameControllerGetButtonFromString(text.c_str());
    if (found == SDL_CONTROLLER_BUTTON_INVALID) return false;
    button = found;
    return true;
}
