// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The one place where the window's events are taken: each goes to the window, the help screen or
// the input devices, whichever screen is showing.
#pragma once

#include "core/platform.h"

// One waiting event, handled the way the window procedure handles its messages. Quit once the
// window closes, an end signal came or a late start-up step failed, and from then on.
PumpResult pumpOneEvent();
