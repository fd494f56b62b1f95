// Turns the keyboard and joystick into the logical buttons and releases their latches.
#pragma once

void pollInput();
