// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/wayland_probe.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Set by onGlobal during the one round trip; both start false, so a compositor that announces
// nothing counts as absent.
struct Globals {
    bool compositor = false;
    bool seat = false;
};

// Only the interface name matters; a global announced twice just sets its flag again.
void onGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    Globals* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) globals->compositor = true;
    if (std::strcmp(interface, wl_seat_interface.name) == 0) globals->seat = true;
}

// Removals are ignored: the registry lives only for the one round trip.
void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

}  // namespace

WaylandProbe probeWayland() {
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    // Without the runtime directory only an absolute socket path can be reached, so nothing is
    // tried.
    if (!std::getenv("XDG_RUNTIME_DIR") && !(socket && socket[0] == '/')) return WaylandProbe::NoCompositor;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return WaylandProbe::NoCompositor;
    static const wl_registry_listener listener = {onGlobal, onGlobalRemoved};
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &globals);
    // One round trip: the compositor has then announced every global it has.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    // A failed round trip counts as no compositor, whatever globals had been seen before it.
    if (!answered || !globals.compositor) return WaylandProbe::NoCompositor;
    return globals.seat ? WaylandProbe::Usable : WaylandProbe::NoSeat;
}

std::string chooseVideoDrivers(const char* named, std::string& why) {
    // A null or empty name means the default list; "wayland,x11" with a seatless compositor gives
    // "x11" and sets why.
    std::istringstream wanted(named && *named ? named : "x11,wayland");
    std::string drivers, driver;
    while (std::getline(wanted, driver, ',')) {
        if (driver == "wayland") {
            const WaylandProbe probe = probeWayland();
            if (probe == WaylandProbe::NoSeat) why = "the Wayland compositor offers no input seat";
            if (probe != WaylandProbe::Usable) continue;
        }
        drivers += (drivers.empty() ? "" : ",") + driver;
    }
    // A reason already in why, such as the seat one, is kept; only otherwise is the general one
    // given.
    if (drivers.empty() && why.empty()) why = "no video driver left to try";
    return drivers;
}
