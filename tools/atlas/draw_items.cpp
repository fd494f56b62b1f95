// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Pickups, the color chart, life icons, the menu cursor and the window icon.
#include <cmath>
#include <vector>

#include "tools/atlas/art_palette.h"
#include "tools/atlas/atlas_art.h"
#include "tools/atlas/pixel_font.h"

namespace art {
namespace {

// Fills a mask with light-top / dark-bottom shading and rings it with ink.
void inkedShape(Canvas& c, int x0, int y0, const Mask& m, uint32_t light, uint32_t base, uint32_t dark) {
    paintMask(c, m.ring(false), x0, y0, pal::Ink);
    paintMask(c, m, x0, y0, [&](int x, int y) {
        if (!m.at(x, y + 1) || !m.at(x + 1, y + 1) || !m.at(x, y + 2)) return dark;
        if (!m.at(x, y - 1) || !m.at(x - 1, y) || !m.at(x, y - 2)) return light;
        return base;
    });
}

// A paint can of the pickup's color: metal can, colored label with the color's
// marking, paint brimming over the rim, a wire handle.
Canvas paintCan(int color) {
    const int n = 30;
    pal::Tones t = pal::tonesOf(color);
    Canvas can(n, n);
    const float cx = 16.5f, rimY = 11.5f, halfW = 9.0f;
    Mask handle = maskOf(n, n, [=](float x, float y) {
        float dx = x - cx, dy = y - rimY;
        float r = std::sqrt(dx * dx + dy * dy);
        return y < rimY && r > 7.4f && r < 9.0f;
    });
    paintMask(can, handle.ring(false), 0, 0, pal::Ink);
    paintMask(can, handle, 0, 0, pal::MetalLight);
    Mask body = maskOf(n, n, [=](float x, float y) {
        return inRect(x, y, cx - halfW, rimY, cx + halfW, 27) || inEllipse(x, y, cx, 27, halfW, 2.2f) ||
               inEllipse(x, y, cx, rimY, halfW, 2.6f);
    });
    Mask label = maskOf(n, n, [=](float x, float y) {
        return (inRect(x, y, cx - halfW, 13.5f, cx + halfW, 25) || inEllipse(x, y, cx, 25, halfW, 2.0f)) &&
               body.at(int(x), int(y));
    });
    Mask paint = maskOf(n, n, [=](float x, float y) {
        return inEllipse(x, y, cx, rimY, halfW - 1.5f, 1.8f) || inCapsule(x, y, 11, 12, 11, 15.5f, 1.1f) ||
               inCapsule(x, y, 20.5f, 12, 20.5f, 15.5f, 1.1f);
    });
    paintMask(can, body.ring(false), 0, 0, pal::Ink);
    paintMask(can, body, 0, 0, [&](int x, int) -> uint32_t {
        if (x <= 8) return pal::MetalLight;
        if (x >= 23) return pal::MetalDark;
        return pal::Metal;
    });
    // The rim of the can.
    paintMask(can,
              maskOf(n, n,
                     [=](float x, float y) {
                         return inEllipse(x, y, cx, rimY, halfW, 2.6f) &&
                                !inEllipse(x, y, cx, rimY, halfW - 1.5f, 1.8f);
                     }),
              0, 0, pal::MetalDark);
    paintMask(can, label, 0, 0, [&](int x, int y) { return bodyTone(color, label, x, y); });
    paintMask(can, paint, 0, 0, [&](int, int y) { return y <= 11 ? t.light : t.base; });
    // A twinkle so it reads as a prize.
    for (auto [x, y] : {std::pair{27, 2}, {27, 3}, {27, 4}, {26, 3}, {28, 3}}) can.set(x, y, pal::GoldLight);
    can.set(27, 3, pal::White);
    return can;
}

// The lower chart icons: a round blob of the color with its marking and eyes.
// The blob the player beats looks worried, the one that beats the player looks
// cross: the faces hint at the rule the arrows' words spell out.
enum class Mood { Worried, Cross };

Canvas chartBlob(int color, Mood mood) {
    const int n = 30;
    Canvas out(n, n);
    Mask blob = maskOf(n, n, [](float x, float y) { return inEllipse(x, y, 15, 16.5f, 13, 12.5f); });
    paintMask(out, blob.ring(false), 0, 0, pal::Ink);
    paintMask(out, blob, 0, 0, [&](int x, int y) { return bodyTone(color, blob, x, y); });
    for (int ex : {9, 17}) {
        for (int y = 11; y < 17; ++y)
            for (int x = ex; x < ex + 4; ++x) {
                bool corner = (x == ex || x == ex + 3) && (y == 11 || y == 16);
                if (!corner) out.set(x, y, pal::EyeWhite);
            }
        for (int y = 14; y < 16; ++y)
            for (int x = ex + 1; x < ex + 3; ++x) out.set(x, y, pal::Pupil);
    }
    // Brows over the eyes, raised toward the middle when worried and lowered
    // into a squint when cross; under them a mouth, turned down or set firm.
    const bool worried = mood == Mood::Worried;
    for (int i = 0; i < 4; ++i) {
        const int y = (i < 2) == worried ? 10 : 9;  // i counts from the outer end
        out.set(9 + i, y, pal::Ink);
        out.set(20 - i, y, pal::Ink);
    }
    if (!worried) out.set(12, 11, pal::Ink), out.set(17, 11, pal::Ink);
    for (int x = 13; x < 17; ++x) out.set(x, 21, pal::Ink);
    if (worried) out.set(12, 22, pal::Ink), out.set(17, 22, pal::Ink);
    return out;
}

// Quadratic curve sampled into points.
std::vector<std::pair<float, float>> curve(float x0, float y0, float cx, float cy, float x1, float y1) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i <= 48; ++i) {
        float t = i / 48.0f, u = 1 - t;
        pts.push_back({u * u * x0 + 2 * u * t * cx + t * t * x1, u * u * y0 + 2 * u * t * cy + t * t * y1});
    }
    return pts;
}

// A thick curved arrow from (x0, y0) bending toward (cx, cy) to its head at (x1, y1).
void drawArrow(Canvas& c, const AtlasRect& r, float x0, float y0, float cx, float cy, float x1, float y1) {
    auto pts = curve(x0, y0, cx, cy, x1, y1);
    const float headLen = 14, headHalf = 9, shaft = 3.6f;
    // Where the head's base sits along the curve.
    float total = 0;
    std::vector<float> at{0};
    for (size_t i = 1; i < pts.size(); ++i) {
        total += std::hypot(pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second);
        at.push_back(total);
    }
    size_t base = 0;
    while (base + 1 < pts.size() && at[base + 1] < total - headLen) ++base;
    float bx = pts[base].first, by = pts[base].second;
    float dx = x1 - bx, dy = y1 - by, len = std::hypot(dx, dy);
    dx /= len, dy /= len;
    Mask m = maskOf(r.width(), r.height(), [&](float x, float y) {
        for (size_t i = 1; i <= base; ++i)
            if (inCapsule(x, y, pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, shaft)) return true;
        return inTriangle(x, y, x1, y1, bx - dy * headHalf, by + dx * headHalf, bx + dy * headHalf, by - dx * headHalf);
    });
    paintMask(c, m.dilated(1).minus(m), r.left, r.top, pal::Ink);
    paintMask(c, m, r.left, r.top, [&](int x, int y) {
        if (!m.at(x + 1, y + 1) || !m.at(x + 1, y + 2)) return pal::GoldDark;
        if (!m.at(x - 1, y - 1) || !m.at(x - 1, y)) return pal::GoldLight;
        return pal::Gold;
    });
}

// Color c beats the color after it; the chart's lower left shows whom the
// player's color beats, the lower right who beats it.
int beatenBy(int c) { return c % 3 + 1; }
int beaterOf(int c) { return (c + 1) % 3 + 1; }

// A small head of the player for the lives row and the window icon.
Canvas playerHead(int size) {
    float k = size / 24.0f;
    Mask head = maskOf(size, size, [k](float x, float y) {
        x /= k, y /= k;
        return inEllipse(x, y, 12, 14.5f, 8.5f, 7.5f) || inEllipse(x, y, 8, 6, 2.3f, 5) ||
               inEllipse(x, y, 16, 6, 2.3f, 5);
    });
    Canvas out(size, size);
    paintMask(out, head.ring(false), 0, 0, pal::Ink);
    paintMask(out, head, 0, 0, [&](int x, int y) { return bodyTone(0, head, x, y); });
    auto px = [&](float x, float y, uint32_t col) { out.set(int(x * k), int(y * k), col); };
    for (float y = 2.5f; y < 9; y += 1 / k) px(8, y, pal::Pink), px(16, y, pal::Pink);
    for (int ex : {8, 14})
        for (int y = 11; y < 15; ++y)
            for (int x = ex; x < ex + 3; ++x) out.set(int(x * k), int(y * k), pal::EyeWhite);
    for (int ex : {9, 15})
        for (int y = 13; y < 15; ++y) out.set(int(ex * k), int(y * k), pal::Pupil);
    Mask snout = maskOf(size, size, [k](float x, float y) { return inEllipse(x / k, y / k, 12, 18, 3, 2.2f); });
    paintMask(out, snout, 0, 0, pal::Cream);
    px(11.5f, 17, pal::Ink), px(12.5f, 17, pal::Ink);
    return out;
}

}  // namespace

void drawPickups(Canvas& c) {
    for (int p = 0; p < 3; ++p) {
        AtlasRect r = atlas::PickupIcon(p);
        c.paste(paintCan(p + 1), r.left, r.top);
    }
}

void drawChart(Canvas& c) {
    for (int color = 1; color <= 3; ++color) {
        AtlasRect top = atlas::ChartIconTop(color);
        c.paste(creatureColor(0, color), top.left + 1, top.top + 1);
        c.blendOver(creaturePose(0, 3, 0), top.left + 1, top.top + 1);
        // Left and right share their two middle columns; both keep them clear.
        AtlasRect left = atlas::ChartIconLeft(color), right = atlas::ChartIconRight(color);
        c.paste(chartBlob(beatenBy(color), Mood::Worried), left.left, left.top + 1);
        c.paste(chartBlob(beaterOf(color), Mood::Cross), right.left + 2, right.top + 1);
    }
    // The top icon beats the lower left; the lower right beats the top. Each
    // arrow hugs the outside of the chart and says its part of the rule inside
    // its bend: "you beat" on the way down from the player to the lower left,
    // "beats you" low on the right, where the other arrow leaves its blob. The
    // two lines sit at different heights so they are not read across.
    TextStyle words;
    words.scaleX = words.scaleY = 1, words.spacing = 1, words.outline = 1;
    words.top = pal::White, words.bottom = 0xFFFFF0C8u;
    const AtlasRect& al = atlas::ChartArrowLeft;
    drawArrow(c, al, 53, 9, 15, 9, 15, 79);
    AtlasRect youBeat{al.left + 28, al.top + 26, al.right, al.top + 48};
    placeText(c, youBeat, "YOU", words, Align::Center, 0, -5);
    placeText(c, youBeat, "BEAT", words, Align::Center, 0, 5);
    const AtlasRect& ar = atlas::ChartArrowRight;
    drawArrow(c, ar, 40, 79, 40, 9, 2, 9);
    AtlasRect beatsYou{ar.left, ar.top + 57, ar.left + 34, ar.top + 79};
    placeText(c, beatsYou, "BEATS", words, Align::Center, 0, -5);
    placeText(c, beatsYou, "YOU", words, Align::Center, 0, 5);
}

void drawLifeIcons(Canvas& c) {
    Canvas head = playerHead(24);
    AtlasRect row = atlas::LifeIcons(atlas::kMaxLifeIcons);
    for (int i = 0; i < atlas::kMaxLifeIcons; ++i) c.paste(head, row.left + 24 * i, row.top);
}

void drawMenuCursor(Canvas& c) {
    const AtlasRect& r = atlas::MenuCursor;
    Mask tri =
        maskOf(r.width(), r.height(), [](float x, float y) { return inTriangle(x, y, 2, 1.5f, 14.5f, 8, 2, 14.5f); });
    inkedShape(c, r.left, r.top, tri, pal::GoldLight, pal::Gold, pal::GoldDark);
}

Canvas drawWindowIcon() {
    Canvas icon(32, 32);
    Mask badge = maskOf(32, 32, [](float x, float y) { return inEllipse(x, y, 16, 16, 15.8f, 15.8f); });
    Mask inner = maskOf(32, 32, [](float x, float y) { return inEllipse(x, y, 16, 16, 14, 14); });
    paintMask(icon, badge, 0, 0, pal::Gold);
    paintMask(icon, inner, 0, 0, [](int, int y) { return mix(0xFF3A3A9Au, 0xFF22225Cu, y / 31.0f); });
    icon.blendOver(creatureColor(0, 0), 1, 2);
    icon.blendOver(creaturePose(0, 3, 0), 1, 2);
    return icon;
}

}  // namespace art
