// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The state the program starts in: the title with its music, its maze and the best score.
#pragma once

// Runs once at start-up, after the platform is set up and the random generator seeded.
void initGameState();
