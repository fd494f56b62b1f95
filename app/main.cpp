// Pimbleroo: start-up, the main loop until the window closes, and shutdown.
#include <cstdio>

#include "app/options.h"
#include "app/startup.h"
#include "game/frame_driver.h"
#include "rules/high_score.h"

int main(int argc, char** argv) {
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "pimbleroo: %s\n%s", error.c_str(), usageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("pimbleroo %s\n", PIMBLE_VERSION);
        return 0;
    }
    // A failed start-up has shown its message; like every other end, it is a normal exit.
    if (!startUp()) return 0;
    while (runLoopPass()) {
    }
    // Escape, the window's close and the title's Quit all end here.
    saveHighScoreAtExit();
    releaseAll();
    return 0;
}
