// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/late_failure.h"

#include <cstdio>
#include <string>

#include "app/startup_messages.h"
#include "sound/sound_system.h"

// Only the sound font's load is checked: a failure text that is not empty marks it failed.
bool startupFailedLate() { return !soundFontFailure().empty(); }

// Does nothing while no failure is known.
void reportLateStartupFailure() {
    const std::string why = soundFontFailure();
    if (why.empty()) return;
    std::fprintf(stderr, "sound: %s\n", why.c_str());
    showStartupFailure(StartupMessage::Sound);
}
