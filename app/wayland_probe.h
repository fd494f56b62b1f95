// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Whether a Wayland compositor is there to play on. SDL 2.26 crashes inside SDL_Init on a
// compositor that offers no input seat (a headless one, a kiosk, a test run), so the game asks
// the compositor itself before it lets SDL choose its Wayland driver.
#pragma once

#include <string>

enum class WaylandProbe { NoCompositor, NoSeat, Usable };

// Connects as SDL would (WAYLAND_DISPLAY, else wayland-0 in XDG_RUNTIME_DIR), reads the
// compositor's globals once and disconnects. Without either variable, nothing is tried (the
// library would only complain on stderr).
WaylandProbe probeWayland();

// The video drivers SDL may try, in order: those the user named (SDL_VIDEODRIVER), else X11 then
// Wayland; Wayland only where a compositor with an input seat answers. Empty when none is left,
// with the reason in `why`.
std::string chooseVideoDrivers(const char* named, std::string& why);
