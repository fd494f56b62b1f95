// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/end_signals.h"

#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGTERM};
volatile sig_atomic_t endSignal = 0;

void noteEndSignal(int number) { endSignal = number; }

// In the child: whatever ends it ends its whole group, the processes the task started too.
void endWholeGroup(int) { kill(0, SIGKILL); }

void handle(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls under way go on; the loop sees the note at its next pump, a wait in its next
    // round, and sleeps are cut short whatever the flag says.
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

[[noreturn]] void runChild(const std::function<void()>& task, pid_t parent) {
    setpgid(0, 0);
    for (int number : kEndSignals) handle(number, endWholeGroup);
    // Our parent gone, by any signal, SIGKILL too: end with it (and mind a parent already gone).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) endWholeGroup(0);
    // A group of its own is not the terminal's foreground: writing there must not stop it.
    signal(SIGTTOU, SIG_IGN);
    task();
    _exit(0);
}

}  // namespace

void catchEndSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (int number : kEndSignals) handle(number, noteEndSignal);
}

bool endRequested() { return endSignal != 0; }

bool runInChildUntilEndSignal(const std::function<void()>& task) {
    if (endRequested()) return false;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        task();  // no process to spare: run it here, as a plain call would
        return true;
    }
    if (child == 0) runChild(task, parent);
    setpgid(child, child);  // here too, so the group exists before any signal below
    for (;;) {
        if (endRequested()) {
            // Before the child is reaped, so its number still names its group.
            kill(-child, SIGKILL);
            while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        const pid_t done = waitpid(child, nullptr, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) return true;
        // A signal cuts the wait short; else look again within a twentieth of a second.
        const timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}
