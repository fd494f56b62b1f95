// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The board: stage background patterns, floor tile, wall slots, posts and the
// side-panel boxes.
#include <algorithm>

#include "tools/atlas/art_palette.h"
#include "tools/atlas/atlas_art.h"

namespace art {
namespace {

// The patterns are laid at screen offsets that are multiples of 2 px and cut at
// four sizes, so each one repeats every 2 px; sparse low-contrast speckles give
// texture without showing where one cut meets the next.
enum class Weave { Checker, Rows, Columns, Dots };
struct PatternLook {
    Weave weave;
    uint32_t a, b;   // the two tones of the 2 x 2 weave
    uint32_t fleck;  // the speckle tone
};
// Each pattern's mean color sits at least 20 CIE76 from every other's, so a
// new stage always looks new: they differ in lightness as well as in hue.
const PatternLook kPatterns[10] = {
    {Weave::Checker, 0xFF2A2A6Bu, 0xFF333381u, 0xFF3D3D9Bu},  // 0 title: indigo
    {Weave::Rows, 0xFF126363u, 0xFF167777u, 0xFF1A8F8Fu},     // 1 teal
    {Weave::Checker, 0xFF205B32u, 0xFF276D3Cu, 0xFF2F8349u},  // 2 green
    {Weave::Dots, 0xFF3C113Au, 0xFF4D164Au, 0xFF531751u},     // 3 aubergine
    {Weave::Columns, 0xFF6E3419u, 0xFF843F1Eu, 0xFF9F4B24u},  // 4 rust
    {Weave::Checker, 0xFF651C32u, 0xFF79213Bu, 0xFF922848u},  // 5 crimson
    {Weave::Rows, 0xFF1C538Cu, 0xFF2163A8u, 0xFF2878CBu},     // 6 ocean
    {Weave::Dots, 0xFF525B66u, 0xFF6A7684u, 0xFF727F8Fu},     // 7 slate
    {Weave::Columns, 0xFF4C5319u, 0xFF5B631Eu, 0xFF6D7824u},  // 8 olive
    {Weave::Checker, 0xFF852B71u, 0xFFA03488u, 0xFFC03EA4u},  // 9 magenta
};

uint32_t patternPixel(int k, int u, int v) {
    const PatternLook& p = kPatterns[k];
    bool second = false;
    switch (p.weave) {
        case Weave::Checker: second = ((u + v) & 1) != 0; break;
        case Weave::Rows: second = (v & 1) != 0; break;
        case Weave::Columns: second = (u & 1) != 0; break;
        case Weave::Dots: second = (u & 1) == 0 && (v & 1) == 0; break;
    }
    uint32_t c = second ? p.b : p.a;
    float n = hashNoise(u, v, 101 + k);
    if (n < 0.07f) c = p.fleck;
    else if (n > 0.95f) c = mix(c, 0xFF000000u, 0.18f);
    return c;
}

// Horizontal wall art, 36 x 4; the vertical one is the same turned. A wall is
// a dark bar, lit along its top (or left) edge, so it reads at a glance against
// the pale floor; an open slot is a faint groove a little darker than the floor,
// there only to show the grid.
struct WallLook {
    uint32_t light, base, dark;
    bool studs;
};
const WallLook kPlainWall{0xFF606C98u, 0xFF38426Cu, 0xFF1E2444u, false};
const WallLook kStyledWall{0xFF7A56CCu, 0xFF48289Au, 0xFF26124Eu, true};
const WallLook kOpenSlot{0xFFE9E1CEu, 0xFFDDD3BCu, 0xFFE6DDC8u, false};

uint32_t wallPixel(int along, int across, const WallLook& w) {
    if (across == 0) return w.light;
    if (across == 3) return w.dark;
    if (w.studs && (along % 6) == 3) return across == 1 ? mix(w.base, w.light, 0.5f) : mix(w.base, w.dark, 0.35f);
    return w.base;
}

void drawHWall(Canvas& c, const AtlasRect& r, const WallLook& w) {
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 36; ++x) c.set(r.left + x, r.top + y, wallPixel(x, y, w));
}

void drawVWall(Canvas& c, const AtlasRect& r, const WallLook& w) {
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 4; ++x) c.set(r.left + x, r.top + y, wallPixel(y, x, w));
}

// A post fills only the 4 x 4 crossing of two slots (nothing else is drawn
// there); its one-pixel rim over the slot ends and floor corners stays clear, so
// the slots show as drawn. Lit on its top and left like the walls, it carries a
// run of walls straight through the crossing, and an open crossing shows a dot
// no longer than it is wide.
void drawPost(Canvas& c, const AtlasRect& r, const WallLook& w) {
    static const char* kRows[4] = {"LLLL", "LbbD", "LbbD", "DDDD"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            char ch = kRows[y][x];
            c.set(r.left + 1 + x, r.top + 1 + y, ch == 'L' ? w.light : ch == 'D' ? w.dark : w.base);
        }
}

void drawFloorTile(Canvas& c, const AtlasRect& r) {
    const uint32_t base = 0xFFF8F2E4u, light = 0xFFFFFCF4u, dark = 0xFFDCCEB0u;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) {
            uint32_t col = base;
            // A soft raised square with a faint inset diamond in its middle.
            int dx = std::abs(2 * x - 35), dy = std::abs(2 * y - 35);
            if ((dx + dy) / 2 == 10) col = mix(base, dark, 0.35f);
            if ((dx + dy) / 2 == 9) col = mix(base, light, 0.6f);
            if (hashNoise(x, y, 7) < 0.05f) col = mix(col, dark, 0.3f);
            if (y == 0 || x == 0) col = light;
            if (y == 35 || x == 35) col = dark;
            if ((x == 0 && y == 35) || (x == 35 && y == 0)) col = base;
            c.set(r.left + x, r.top + y, col);
        }
}

// Framed panel over any shape: outer ink line, bevel, then a dark inset floor.
void drawFramedPanel(Canvas& c, int x0, int y0, const Mask& shape, const std::function<uint32_t(int, int)>& inside) {
    const uint32_t bevelLight = 0xFF9CAAF0u, bevelDark = 0xFF1C2150u, frame = 0xFF5564B8u;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            if (!shape.at(x, y)) continue;
            int d = 99;  // chessboard distance to the outside
            for (int r = 1; r <= 4 && d == 99; ++r)
                for (int dy = -r; dy <= r && d == 99; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        if (!shape.at(x + dx, y + dy)) {
                            d = r;
                            break;
                        }
            uint32_t col;
            if (d == 1) {
                col = pal::Ink;
            } else if (d == 2 || d == 3) {
                bool litSide = !shape.at(x - d, y) || !shape.at(x, y - d) || !shape.at(x - d, y - d);
                bool shadeSide = !shape.at(x + d, y) || !shape.at(x, y + d);
                if (d == 3) col = frame;
                else col = (litSide && !shadeSide) ? bevelLight : (shadeSide && !litSide) ? bevelDark : frame;
            } else if (d == 4) {
                col = pal::Ink;  // the inset's shadow line
            } else {
                col = inside(x, y);
            }
            c.set(x0 + x, y0 + y, col);
        }
}

// The inset floor of a panel, darkening gently toward its bottom.
std::function<uint32_t(int, int)> panelFloor(int height) {
    return [height](int x, int y) {
        uint32_t col = mix(0xFF2C3A72u, 0xFF222C5Cu, float(y) / float(height));
        if (((x + y) & 1) == 0) col = mix(col, 0xFF000000u, 0.06f);
        return col;
    };
}

}  // namespace

void drawStagePatterns(Canvas& c) {
    for (int k = 0; k < 10; ++k) {
        AtlasRect r = atlas::StagePattern(k, 20, 20);
        for (int v = 0; v < 20; ++v)
            for (int u = 0; u < 20; ++u) c.set(r.left + u, r.top + v, patternPixel(k, u, v));
    }
}

void drawFloorAndWalls(Canvas& c) {
    drawFloorTile(c, atlas::FloorTile);
    drawHWall(c, atlas::HWallOpen, kOpenSlot);
    drawVWall(c, atlas::VWallOpen, kOpenSlot);
    drawHWall(c, atlas::HWallPlain, kPlainWall);
    drawVWall(c, atlas::VWallPlain, kPlainWall);
    drawHWall(c, atlas::HWallStyled(1), kStyledWall);
    drawVWall(c, atlas::VWallStyled(1), kStyledWall);
    drawPost(c, atlas::PostPlain, kPlainWall);
    // The title's inner ring of posts takes a bluer tint of the same weight.
    drawPost(c, atlas::PostInner, {0xFF5A80ACu, 0xFF2E5482u, 0xFF183050u, false});
    drawPost(c, atlas::PostStyled(1), kStyledWall);
}

void drawPanelBoxes(Canvas& c) {
    // The small box and the queue box meet edge to edge on screen as in the
    // atlas, so they are drawn as one piece: the small box is the queue's exit.
    const AtlasRect& top = atlas::PanelBoxTop;
    const AtlasRect& queue = atlas::PanelBoxQueue;
    int w = queue.right - top.left, h = queue.bottom - top.top;
    Mask exitAndQueue = maskOf(w, h, [&](float x, float y) {
        float ax = x + top.left, ay = y + top.top;
        return inRect(ax, ay, top.left, top.top, top.right, top.bottom) ||
               inRect(ax, ay, queue.left, queue.top, queue.right, queue.bottom);
    });
    int slotTop = queue.top - top.top;
    auto floorOf = panelFloor(h);
    drawFramedPanel(c, top.left, top.top, exitAndQueue, [&](int x, int y) {
        uint32_t col = floorOf(x, y);
        // Up chevrons in the exit.
        if (y < slotTop) {
            int cx = std::abs(x - (top.width() - 1) / 2 - 0);
            int v = (y - cx + 64) % 8;
            if (cx < 10 && v < 2 && y > 5) col = mix(col, 0xFF6A78C8u, 0.55f);
            return col;
        }
        // Five pads in each of the three queue rows, under the waiting creatures.
        int qx = x - (queue.left - top.left), qy = y - slotTop;
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 5; ++i) {
                int px = qx - (5 + 36 * i), py = qy - (5 + 36 * row);
                if (px < 0 || py < 0 || px >= 32 || py >= 32) continue;
                bool corner = (px == 0 || px == 31) && (py == 0 || py == 31);
                if (corner) continue;
                if (px == 31 || py == 31) return mix(col, 0xFF000000u, 0.3f);
                if (px == 0 || py == 0) return mix(col, 0xFF8898E0u, 0.35f);
                return mix(col, 0xFF5062A8u, 0.35f);
            }
        return col;
    });
    for (const AtlasRect* r : {&atlas::PanelBoxLives, &atlas::PanelBoxChart}) {
        Mask box(r->width(), r->height());
        for (int y = 0; y < r->height(); ++y)
            for (int x = 0; x < r->width(); ++x) box.put(x, y);
        drawFramedPanel(c, r->left, r->top, box, panelFloor(r->height()));
    }
}

}  // namespace art
