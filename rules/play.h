// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// One pass of the play scene.
#pragma once

void updatePlay();

// Adds points and keeps the score within 0..65535.
void addScore(int points);
