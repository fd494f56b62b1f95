// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/tempo_map.h"

#include <algorithm>

std::vector<TempoPoint> buildTempoMap(const MidiFile& file) {
    const double division = file.division > 0 ? file.division : 1;
    std::vector<TempoPoint> map = {{0, 0, 0.5 / division}};
    for (const MidiEvent& event : file.events) {
        if (event.type != MidiEventType::Tempo || event.value <= 0) continue;
        TempoPoint& last = map.back();
        double tick = double(event.tick);
        double perTick = event.value * 1e-6 / division;
        if (tick == last.tick) {
            last.secondsPerTick = perTick;
            continue;
        }
        map.push_back({tick, last.seconds + (tick - last.tick) * last.secondsPerTick, perTick});
    }
    return map;
}

double tickToSeconds(const std::vector<TempoPoint>& map, double tick) {
    // The last point at or before the tick (the first when the tick lies before every point).
    auto after = std::upper_bound(map.begin() + 1, map.end(), tick,
                                  [](double t, const TempoPoint& point) { return t < point.tick; });
    const TempoPoint& point = *(after - 1);
    return point.seconds + (tick - point.tick) * point.secondsPerTick;
}
