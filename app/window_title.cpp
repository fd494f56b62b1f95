// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/window_title.h"

#include <SDL.h>

#include "app/game_window.h"
#include "core/game_state.h"
#include "core/save_failures.h"

namespace {

void retitle() {
    // Before the main window exists there is nothing to retitle.
    if (game.mainWindow) SDL_SetWindowTitle(game.mainWindow->window, windowTitle().c_str());
}

}  // namespace

std::string windowTitle() {
    const std::string notice = saveFailureNotice();
    return notice.empty() ? kWindowName : std::string(kWindowName) + ": " + notice;
}

void showSaveFailuresInTitle() {
    // Registered before the first retitle, so a save that already failed shows at once and later
    // failures follow.
    watchSaveFailures(retitle);
    retitle();
}
