// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Checks that must hold after every pass of any game.
#pragma once

#include <string>
#include <vector>

// Appends one line per broken invariant.
void checkInvariants(std::vector<std::string>& problems);

// Creatures 1..15 Active, FadingIn, KnockedOut or Rising.
int creaturesOutOfTheQueue();
