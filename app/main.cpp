// Pimbleroo: start-up, the main loop until the window closes, and shutdown.
#include "app/startup.h"
#include "game/frame_driver.h"

int main(int, char**) {
    // A failed start-up has shown its message; like every other end, it is a normal exit.
    if (!startUp()) return 0;
    while (runLoopPass()) {
    }
    releaseAll();
    return 0;
}
