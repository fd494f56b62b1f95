// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A page gets no signals and starts no processes: closing the tab is its only end.
#include "app/end_signals.h"

void catchEndSignals() {}
bool endRequested() { return false; }
bool runInChildUntilEndSignal(const std::function<void()>& task) {
    task();
    return true;
}
