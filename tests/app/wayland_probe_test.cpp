// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Which video drivers the game lets SDL try, against a tiny Wayland server of our own that
// announces a compositor with or without an input seat, and against none at all.
#include "app/wayland_probe.h"

#include <gtest/gtest.h>
#include <wayland-server.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

void bindNothing(wl_client*, void*, uint32_t, uint32_t) {}

// Announces the globals and answers round trips on its own thread until it goes away.
class TinyCompositor {
  public:
    TinyCompositor(const std::string& runtimeDir, const char* socket, bool seat) {
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        display_ = wl_display_create();
        wl_global_create(display_, &wl_compositor_interface, 4, nullptr, bindNothing);
        if (seat) wl_global_create(display_, &wl_seat_interface, 5, nullptr, bindNothing);
        listening_ = wl_display_add_socket(display_, socket) == 0;
        thread_ = std::thread([this] { wl_display_run(display_); });
    }
    ~TinyCompositor() {
        wl_display_terminate(display_);
        thread_.join();
        wl_display_destroy(display_);
    }
    bool listening() const { return listening_; }

  private:
    wl_display* display_ = nullptr;
    bool listening_ = false;
    std::thread thread_;
};

struct Environment {
    const char* runtimeDir;  // null: unset
    const char* display;
};

void setEnvironment(const Environment& e) {
    if (e.runtimeDir) setenv("XDG_RUNTIME_DIR", e.runtimeDir, 1);
    else unsetenv("XDG_RUNTIME_DIR");
    if (e.display) setenv("WAYLAND_DISPLAY", e.display, 1);
    else unsetenv("WAYLAND_DISPLAY");
}

struct Case {
    const char* named;  // SDL_VIDEODRIVER, or null
    std::string drivers;
    std::string why;  // a part of the reason given, when it must say one
};

void checkChoices(const char* what, WaylandProbe probe, const std::vector<Case>& cases) {
    EXPECT_EQ(probeWayland(), probe) << what;
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(chooseVideoDrivers(c.named, why), c.drivers) << what << ", named " << (c.named ? c.named : "none");
        EXPECT_NE(why.find(c.why), std::string::npos) << what << ": " << why;
        if (c.why.empty()) {
            EXPECT_EQ(why, "") << what;
        }
    }
}

TEST(WaylandProbe, WaylandIsTriedOnlyWhereACompositorWithASeatAnswers) {
    ScratchDir runtime("pimble-wayland");
    const std::string dir = runtime.path();

    setEnvironment({nullptr, nullptr});
    checkChoices("no Wayland variables", WaylandProbe::NoCompositor,
                 {{nullptr, "x11", ""}, {"wayland", "", "no video driver left"}, {"x11,dummy", "x11,dummy", ""}});
    setEnvironment({dir.c_str(), "nobody-here"});
    checkChoices("a socket nobody listens on", WaylandProbe::NoCompositor,
                 {{nullptr, "x11", ""}, {"wayland,x11", "x11", ""}});
    {
        TinyCompositor compositor(dir, "with-seat", true);
        ASSERT_TRUE(compositor.listening());
        setEnvironment({dir.c_str(), "with-seat"});
        checkChoices("a compositor with a seat", WaylandProbe::Usable,
                     {{nullptr, "x11,wayland", ""}, {"wayland", "wayland", ""}, {"wayland,x11", "wayland,x11", ""}});
        // The socket's full path in WAYLAND_DISPLAY needs no runtime directory.
        const std::string path = dir + "/with-seat";
        setEnvironment({nullptr, path.c_str()});
        checkChoices("a compositor by its full path", WaylandProbe::Usable, {{nullptr, "x11,wayland", ""}});
    }
    {
        TinyCompositor compositor(dir, "no-seat", false);
        ASSERT_TRUE(compositor.listening());
        setEnvironment({dir.c_str(), "no-seat"});
        checkChoices("a compositor without a seat", WaylandProbe::NoSeat,
                     {{nullptr, "x11", "no input seat"}, {"wayland", "", "no input seat"}});
    }
    setEnvironment({nullptr, nullptr});
}

}  // namespace
