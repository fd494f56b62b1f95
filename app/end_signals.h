// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game ended from outside: SIGHUP (its terminal closed, a logout), SIGTERM (kill, a
// service manager) and SIGINT (Ctrl+C) each ask for the end Escape gives: the loop ends, a
// new best is saved, the recording is finished, and everything is released in order.
#pragma once

#include <functional>

// Installs the handlers (before SDL starts, whose own handlers stay off). A handler only
// notes the signal; the event pump reads the note.
void catchEndSignals();
// Whether one of the signals has come.
bool endRequested();

// Runs `task` in a child process, in a process group of its own, and waits for it. When an
// end signal comes meanwhile, the child and everything it started are ended at once, and so
// they are when this process dies, however it dies. False when the task was cut off.
bool runInChildUntilEndSignal(const std::function<void()>& task);
