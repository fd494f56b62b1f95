// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/atlas/color_readings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace art::readings {

bool visible(uint32_t p) { return p != kAtlasColorKey && (p >> 24) != 0; }

namespace {

std::map<uint32_t, int> histogram(const Canvas& atlas, const AtlasRect& r) {
    std::map<uint32_t, int> count;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (visible(atlas.get(x, y))) count[atlas.get(x, y)]++;
    return count;
}

std::vector<std::pair<uint32_t, int>> byCount(const std::map<uint32_t, int>& count) {
    std::vector<std::pair<uint32_t, int>> v(count.begin(), count.end());
    // Ties go to the lower value, so the reading never depends on map order.
    std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return v;
}

}  // namespace

uint32_t mostCommon(const Canvas& atlas, const AtlasRect& r) {
    auto v = byCount(histogram(atlas, r));
    return v.empty() ? 0 : v.front().first;
}

BodyPaint bodyPaint(const Canvas& atlas, int color) {
    std::map<uint32_t, int> inside;
    int total = 0;
    for (int s = 0; s < 8; ++s) {
        AtlasRect r = atlas::CreatureColorLayer(s, color);
        auto body = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < r.width() && y < r.height() && visible(atlas.get(r.left + x, r.top + y));
        };
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                bool deep = true;
                for (int dy = -2; dy <= 2 && deep; ++dy)
                    for (int dx = -2; dx <= 2 && deep; ++dx) deep = body(x + dx, y + dy);
                if (!deep) continue;
                inside[atlas.get(r.left + x, r.top + y)]++;
                ++total;
            }
    }
    BodyPaint paint;
    auto v = byCount(inside);
    if (!v.empty()) paint.fill = v[0].first;
    if (v.size() > 1) {
        paint.marking = v[1].first;
        paint.markingShare = double(v[1].second) / total;
    }
    return paint;
}

uint32_t floorTone(const Canvas& atlas) { return mostCommon(atlas, atlas::FloorTile); }

uint32_t patternBorder(const Canvas& atlas, int pattern) {
    AtlasRect r = atlas::StagePattern(pattern, 20, 20);
    long sum[3] = {0, 0, 0};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            for (int i = 0; i < 3; ++i) sum[i] += (atlas.get(x, y) >> (16 - 8 * i)) & 0xFF;
    const long n = long(r.width()) * r.height();
    uint32_t out = 0xFF000000u;
    for (int i = 0; i < 3; ++i) out |= uint32_t((sum[i] + n / 2) / n) << (16 - 8 * i);
    return out;
}

ColorShare colorShare(const Canvas& atlas, int species, int color, int direction, int frame) {
    AtlasRect c = atlas::CreatureColorLayer(species, color), p = atlas::CreaturePoseLayer(species, direction, frame);
    ColorShare share;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            bool body = visible(atlas.get(c.left + x, c.top + y));
            bool figure = visible(atlas.get(p.left + x, p.top + y));
            share.visible += body || figure;
            share.shown += body && !figure;
        }
    return share;
}

ColorShare leastColorShare(const Canvas& atlas, int species, int color) {
    ColorShare least = colorShare(atlas, species, color, 0, 0);
    for (int d = 0; d < 4; ++d)
        for (int f = 0; f < 3; ++f) {
            ColorShare s = colorShare(atlas, species, color, d, f);
            if (s.share() < least.share()) least = s;
        }
    return least;
}

int countTone(const Canvas& atlas, const AtlasRect& r, uint32_t tone) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += atlas.get(x, y) == tone;
    return n;
}

std::vector<std::pair<uint32_t, int>> poseTones(const Canvas& atlas, int species) {
    std::map<uint32_t, int> count;
    for (int d = 0; d < 4; ++d)
        for (int f = 0; f < 3; ++f)
            for (auto [tone, n] : histogram(atlas, atlas::CreaturePoseLayer(species, d, f)))
                if ((tone >> 24) == 255) count[tone] += n;
    return byCount(count);
}

uint32_t chartTone(const Canvas& atlas, const AtlasRect& icon) {
    std::map<uint32_t, int> figure;
    for (auto [tone, n] : poseTones(atlas, 0)) figure[tone] = n;
    for (auto [tone, n] : byCount(histogram(atlas, icon)))
        if (!figure.count(tone)) return tone;
    return 0;
}

std::string hex(uint32_t argb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", argb & 0xFFFFFFu);
    return buf;
}

}  // namespace art::readings
