// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Where a piece's times fall on the output: the arithmetic the sequencer sends events and turns
// loops by, and rendered music turns its passes by, so both turn on the same frame.
#pragma once

#include <cstdint>

constexpr int32_t kOutputRate = 44100;

// The first output frame at or after piece time `pieceSample` when the piece's sample 0 lies at
// output frame `origin` (both may carry a fraction). A time absurdly far away is never due.
int64_t pieceDueFrame(double origin, double pieceSample);
