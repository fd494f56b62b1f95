// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/x_session_end.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

#include "core/save_failures.h"

namespace {

std::function<void()> finishing;
pid_t owner = 0;

// Xlib exits when this returns, so it never does. SDL opens libX11 itself: it is the same
// library, and so the same handler, as ours.
int onConnectionLost(Display*) {
    // A child of ours (the failure box's) has nothing to save and ends as Xlib would end it.
    if (getpid() != owner) _exit(1);
    // The window's title follows failed saves: not any more, it is gone with the display.
    watchSaveFailures(nullptr);
    if (finishing) finishing();
    std::fflush(nullptr);
    // At once, past every atexit and destructor: SDL's and the sound's would speak to the
    // display or wait for threads.
    _exit(0);
}

}  // namespace

void endQuietlyWhenXGoes(std::function<void()> finish) {
    finishing = std::move(finish);
    owner = getpid();
    XSetIOErrorHandler(onConnectionLost);
}
