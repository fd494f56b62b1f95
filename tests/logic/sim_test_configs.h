// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The simulated games the simulator tests play.
#pragma once

#include "sim/simulator.h"

// Random intervals of 0 to 0.5 s, and now and then one of several seconds.
inline SimConfig manyGames(Policy policy, uint64_t seed, int games) {
    SimConfig config;
    config.seed = seed;
    config.policy = policy;
    config.games = games;
    config.interval = {0, 500, 0.002, 2000, 6000};
    return config;
}
