// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/piece_time.h"

#include <cmath>
#include <limits>

// A note a file places centuries ahead is simply never due: the time is clamped before it
// becomes an integer.
int64_t pieceDueFrame(double origin, double pieceSample) {
    constexpr double kNever = 4.0e18;  // below INT64_MAX, and more than 3 million years of samples
    const double due = std::ceil(pieceSample + origin - 1e-9);
    if (!(due < kNever)) return std::numeric_limits<int64_t>::max();
    if (!(due > -kNever)) return -std::numeric_limits<int64_t>::max();
    return int64_t(due);
}
