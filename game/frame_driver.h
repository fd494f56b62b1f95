// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The spine of the program: one main-loop pass, the frame clock, scenes and fades.
#pragma once

// One pass of the main loop; false once the quit message has been taken.
bool runLoopPass();

// Runs the scene update or the fade, then measures the frame interval.
void updateFrame();
