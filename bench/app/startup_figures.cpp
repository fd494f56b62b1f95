// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// How soon the game shows its title and plays its first note with a given sound font, and how
// much memory it then holds. Starts the game itself (so the clock starts at exec), watches its
// window's pixels through the X server and its sound through SDL's disk audio driver, then reads
// its resident memory. The music's cache is a directory of its own: emptied before every run
// (`empty`, the default) or filled by a first run that is not counted (`filled`). A benchmark,
// not a test: it prints figures.
//   startup_figures GAME DATA_DIR FONT [RUNS] [empty|filled]   (inside an X server)
// With --first-frame it starts any program and says when its first frame shows (for
// bench/app/light_figures.sh, which compares the game with others).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double titleMs = -1, noteMs = -1;
    long rssKb = -1, peakKb = -1;
};

Window findWindow(Display* display, Window under, const char* name) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
        if (!found) found = findWindow(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

// A top window of the process `pid` (SDL names its windows' process).
Window findWindowOfPid(Display* display, Window under, pid_t pid) {
    static const Atom wmPid = XInternAtom(display, "_NET_WM_PID", True);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (wmPid == None || !XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &value) == Success &&
            value) {
            if (items == 1 && pid_t(*reinterpret_cast<unsigned long*>(value)) == pid) found = children[i];
            XFree(value);
        }
        if (!found) found = findWindowOfPid(display, children[i], pid);
    }
    if (children) XFree(children);
    return found;
}

// The share of a window's pixels that are not black, 0 when it shows nothing yet.
double litShare(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return 0;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    long lit = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) lit += (XGetPixel(image, x, y) & 0xffffff) != 0;
    XDestroyImage(image);
    return double(lit) / (double(attributes.width) * attributes.height);
}

// Starts COMMAND in a session of its own and prints the milliseconds from exec until a window of
// it shows a picture (1 % of its pixels lit), then its process id; the program goes on running.
int firstFrame(Display* display, char** command) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        execvp(command[0], command);
        _exit(127);
    }
    auto since = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    Window window = 0;
    while (since() < 60000) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        if (!window) window = findWindowOfPid(display, DefaultRootWindow(display), pid);
        if (window && litShare(display, window) >= 0.01) {
            std::printf("%.0f %d\n", since(), int(pid));
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("-1 %d\n", int(pid));
    return 1;
}

// The title screen fills most of the window; before the first frame it is black.
bool showsAPicture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return false;
    long lit = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) lit += (XGetPixel(image, x, y) & 0xffffff) != 0;
    XDestroyImage(image);
    return lit * 5 > long(attributes.width) * attributes.height;
}

// True once the file holds a sample that is not silence.
bool heardSomething(const std::string& path, std::streamoff& checked) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(checked);
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i)
            if (buffer[i] != 0) return true;
        checked += got;
        if (got < std::streamsize(sizeof buffer)) break;
    }
    return false;
}

long statusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// The four pieces' files all in place in the cache, none still being written.
bool musicCached(const std::string& runDir) {
    std::error_code error;
    int whole = 0;
    for (const auto& entry : fs::directory_iterator(runDir + "/cache/pimbleroo/music", error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pcm") == 0) ++whole;
        else return false;
    }
    return !error && whole == 4;
}

// With `untilCached` the game runs on until its music is all in the cache (up to two minutes).
Figures measure(Display* display, const std::string& game, const std::string& runDir, const std::string& font,
                bool untilCached = false) {
    const std::string audio = runDir + "/audio.raw";
    fs::remove(audio);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
        // Settings from the run's directory, so the music's cache is the desktop's, here.
        setenv("XDG_CACHE_HOME", (runDir + "/cache").c_str(), 1);
        if (chdir(runDir.c_str()) != 0) _exit(127);
        if (!freopen("game.err", "w", stderr)) _exit(127);
        // An empty FONT: the one the game finds itself.
        if (font.empty())
            execl(game.c_str(), game.c_str(), "--settings-dir", runDir.c_str(), static_cast<char*>(nullptr));
        execl(game.c_str(), game.c_str(), "--sound-font", font.c_str(), "--settings-dir", runDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    Figures figures;
    auto since = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    Window window = 0;
    std::streamoff checked = 0;
    while (since() < (untilCached ? 125000 : 60000)) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return figures;  // it ended by itself
        if (!window) window = findWindow(display, DefaultRootWindow(display), "Pimbleroo");
        if (window && figures.titleMs < 0 && showsAPicture(display, window)) figures.titleMs = since();
        if (figures.noteMs < 0 && heardSomething(audio, checked)) figures.noteMs = since();
        // The memory once the music has played a second.
        if (figures.titleMs >= 0 && figures.noteMs >= 0 && since() > figures.noteMs + 1000 &&
            (!untilCached || musicCached(runDir) || since() > 120000))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    figures.rssKb = statusKb(pid, "VmRSS:");
    figures.peakKb = statusKb(pid, "VmHWM:");
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--first-frame") == 0) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return 1;
        const int status = firstFrame(display, argv + 2);
        XCloseDisplay(display);
        return status;
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: startup_figures GAME DATA_DIR FONT [RUNS] [empty|filled]\n"
                     "       startup_figures --first-frame COMMAND [ARGUMENT]...\n");
        return 2;
    }
    const std::string game = fs::absolute(argv[1]).string(), data = fs::absolute(argv[2]).string(),
                      font = *argv[3] ? fs::absolute(argv[3]).string() : "";
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    const bool filledCache = argc > 5 && std::strcmp(argv[5], "filled") == 0;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_figures: no X display\n");
        return 1;
    }
    char pattern[] = "/tmp/pimble-startup-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string runDir = pattern;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".png") != std::string::npos || name.find(".mid") != std::string::npos ||
            name.find(".wav") != std::string::npos)
            fs::create_symlink(entry.path(), runDir + "/" + name);
    }
    // An empty settings file: the defaults, and not a first start (that shows How to play, with
    // no music, before the title).
    std::ofstream(runDir + "/settings.txt").close();
    std::printf("%-28s %9s %13s %8s %9s  (%s cache)\n", "font", "title ms", "first note ms", "RSS MB", "peak MB",
                filledCache ? "filled" : "empty");
    if (filledCache) measure(display, game, runDir, font, true);  // fills it
    for (int run = 0; run < runs; ++run) {
        if (!filledCache) fs::remove_all(runDir + "/cache");
        const Figures f = measure(display, game, runDir, font);
        std::printf("%-28s %9.0f %13.0f %8.1f %9.1f\n",
                    font.empty() ? "(the game's)" : fs::path(font).filename().c_str(), f.titleMs, f.noteMs,
                    f.rssKb / 1024.0, f.peakKb / 1024.0);
        std::fflush(stdout);
    }
    fs::remove_all(runDir);
    XCloseDisplay(display);
    return 0;
}
