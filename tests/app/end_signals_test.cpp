// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A task run in a child of its own (the failure box's): the call ends when the child does, and
// an end signal meanwhile takes the child down at once and says so.
#include "app/end_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

// Each case in a process of its own: a noted end signal stays for the rest of the process,
// and a call that never returns is ended by the alarm instead of holding up the tests.
TEST(EndSignals, ATaskInAChildEndsTheCallWhenItEndsOrAtAnEndSignal) {
    ScratchDir scratch("pimble-end-signals");
    const std::string marker = scratch.file("done");
    EXPECT_EXIT(
        {
            alarm(60);
            const bool ended = runInChildUntilEndSignal([&] { std::ofstream(marker) << "done"; });
            std::exit(ended && std::ifstream(marker).good() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << "the task ran to its end and the call returned true";
    EXPECT_EXIT(
        {
            alarm(60);
            catchEndSignals();
            const bool ended = runInChildUntilEndSignal([] {
                kill(getppid(), SIGTERM);
                for (;;) pause();
            });
            std::exit(!ended && endRequested() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << "an end signal cut the task off and the call returned false";
}

}  // namespace
