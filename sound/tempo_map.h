// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Converts file ticks to seconds through a file's tempo changes. Before the
// first tempo event a file plays at 120 beats per minute.
#pragma once

#include <vector>

#include "sound/midi_file.h"

struct TempoPoint {
    double tick = 0;
    double seconds = 0;         // time of `tick` from the file start
    double secondsPerTick = 0;  // in force from `tick` on
};

std::vector<TempoPoint> buildTempoMap(const MidiFile& file);
// A binary search of the map: O(log n) per tick.
double tickToSeconds(const std::vector<TempoPoint>& map, double tick);
