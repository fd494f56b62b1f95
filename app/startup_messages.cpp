// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/startup_messages.h"

#include <SDL.h>

#include <cstdio>

#include "app/end_signals.h"

void showStartupFailure(const char* text) {
    std::fprintf(stderr, "%s: %s\n", StartupMessage::Caption, text);
    std::fflush(stderr);
    // SDL's box blocks its caller and passes signals over: in a process of its own, an end
    // signal ends it with us.
    runInChildUntilEndSignal(
        [text] { SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, StartupMessage::Caption, text, nullptr); });
}
