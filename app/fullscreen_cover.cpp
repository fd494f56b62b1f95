// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/fullscreen_cover.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// A window manager of our time names its own window in this property of the root window.
bool windowManagerRuns(Display* display) {
    // With True as its last argument XInternAtom only looks the name up and gives None when no
    // client has ever made it, so no window manager can have set the property.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for at most one 32-bit item of type Window; the property counts only when the call
    // succeeds and names exactly one window.
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       type == XA_WINDOW && items == 1;
    // The buffer may be filled even when the check above fails, so it is freed in every case.
    if (data) XFree(data);
    return named;
}
#endif

}  // namespace

void coverDisplayWithoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    SDL_Rect bounds;
    // With a window manager running, or with the display's bounds unknown, the window is left
    // alone and SDL's own request stands.
    if (windowManagerRuns(display) || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, unsigned(bounds.w), unsigned(bounds.h));
    XFlush(display);
#else
    (void)window;
#endif
}
