// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The title menu (Start, Quit) and the pause menu (Resume, Quit).
#pragma once

void updateTitleMenu();
void updatePauseMenu();
