// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The fixed maze layouts and the cells where released creatures enter them.
#pragma once

#include "core/game_state.h"

// Layouts 0..9 serve the stages by stage % 10; layout 10 is the title layout.
constexpr int kLayoutCount = 11;
constexpr int kTitleLayout = 10;

// Writes all 180 interior wall flags of the layout; the outer border is left alone.
void writeLayout(int layout);

// Entry cell of layouts 0..9 for entry slot 0..3.
int entryCellColumn(int layout, int slot);
int entryCellRow(int layout, int slot);
