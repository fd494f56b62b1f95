// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// On the page there is one video driver, the browser's canvas.
#include "app/wayland_probe.h"

WaylandProbe probeWayland() { return WaylandProbe::NoCompositor; }

std::string chooseVideoDrivers(const char*, std::string&) { return "emscripten"; }
