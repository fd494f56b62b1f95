// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/startup_messages.h"

#include <SDL.h>

#include <cstdio>

void showStartupFailure(const char* text) {
    std::fprintf(stderr, "%s: %s\n", StartupMessage::Caption, text);
    std::fflush(stderr);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, StartupMessage::Caption, text, nullptr);
}
