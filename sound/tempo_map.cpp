#include "sound/tempo_map.h"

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
    size_t i = map.size() - 1;
    while (i > 0 && map[i].tick > tick) --i;
    return map[i].seconds + (tick - map[i].tick) * map[i].secondsPerTick;
}
