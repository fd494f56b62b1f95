// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The creatures: for each species a body (the color layer, the same in every
// direction and frame) and a figure drawn around and over it (the pose layer):
// outline, eyes, feet, beaks, wings. Direction 1 (Left) is direction 0 mirrored,
// which works because every body is symmetric about the cell's middle.
#include <cmath>
#include <functional>
#include <vector>

#include "tools/atlas/art_palette.h"
#include "tools/atlas/atlas_art.h"

namespace art {
namespace {

constexpr int kCell = 30;
constexpr int Right = 0, Up = 2, Down = 3;
using Shape = std::function<bool(float, float)>;
using Paint = std::function<uint32_t(int, int)>;

Mask shape(const Shape& f) { return maskOf(kCell, kCell, f); }

// Light on top and left, dark at the bottom: enough to give a small part volume.
Paint shaded(const Mask& m, uint32_t light, uint32_t base, uint32_t dark) {
    // Pixels whose lower or lower-right neighbour falls outside the mask come out dark, and that
    // test runs first, so a part only one pixel tall is all dark. Otherwise a missing upper or
    // left neighbour makes the pixel light. The lambda holds its own copy of the mask, so the
    // Paint stays valid after the caller's mask goes away.
    return [m, light, base, dark](int x, int y) {
        if (!m.at(x, y + 1) || !m.at(x + 1, y + 1)) return dark;
        if (!m.at(x, y - 1) || !m.at(x - 1, y)) return light;
        return base;
    };
}

// Builds one pose cell: parts behind the body, the body's outline, parts in
// front, the silhouette outline, then details painted over the body.
class Figure {
  public:
    // all_ starts as the body alone and grows in finish as each part is merged in; it is the
    // silhouette that the outlines test against.
    explicit Figure(const Mask& body) : body_(body), all_(body), out_(kCell, kCell) {}

    // Parts are kept in call order and painted in that order, so a later part covers an earlier
    // one where they overlap.
    void behind(const Mask& m, const Paint& p) { behind_.push_back({m, p}); }
    // Wraps the three tones in shaded over the same mask.
    void behind(const Mask& m, uint32_t light, uint32_t base, uint32_t dark) {
        behind(m, shaded(m, light, base, dark));
    }
    void front(const Mask& m, const Paint& p) { front_.push_back({m, p}); }
    void front(const Mask& m, uint32_t light, uint32_t base, uint32_t dark) { front(m, shaded(m, light, base, dark)); }
    // Details are only queued here; finish sets them after every outline, so a detail pixel always
    // replaces ink or part color beneath it.
    void detail(int x, int y, uint32_t c) { details_.push_back({x, y, c}); }
    // Queues one detail for each set pixel of the mask.
    void detail(const Mask& m, uint32_t c) {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                if (m.at(x, y)) detail(x, y, c);
    }
    // An eye: white w x h with a 2 x 2 pupil placed toward (gx, gy) in -1..1.
    void eye(int x, int y, int w, int h, int gx, int gy) {
        // The four corner whites are left out only when w > 2 and h > 3. A 3 x 4 eye loses (0,0),
        // (2,0), (0,3) and (2,3) and keeps 8 whites, while a 3 x 3 eye stays square.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                bool corner = (i == 0 || i == w - 1) && (j == 0 || j == h - 1) && w > 2 && h > 3;
                if (!corner) detail(x + i, y + j, pal::EyeWhite);
            }
        // gx < 0 puts the pupil at the left edge, gx > 0 at column w - 2 and 0 centres it at (w -
        // 2) / 2. For w = 3, gx = 1 the pupil covers columns 1 and 2; for w = 2 it fills the whole
        // width.
        int px = x + (gx < 0 ? 0 : gx > 0 ? w - 2 : (w - 2) / 2);
        int py = y + (gy < 0 ? 0 : gy > 0 ? h - 2 : (h - 2) / 2);
        // The pupil is queued after the whites, so it covers them and also any corner that was
        // left out.
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) detail(px + i, py + j, pal::Pupil);
    }

    // Runs the layering once: it grows all_ as it goes, so the order of the steps below decides
    // which edges get ink.
    Canvas finish() {
        // Behind parts are painted first and merged into the silhouette, so the body outline that
        // follows can cross them.
        for (auto& [m, p] : behind_) {
            paintMask(out_, m, 0, 0, p);
            all_ |= m;
        }
        // The body's ring becomes ink only where it lands on the body or a behind part gathered so
        // far, and kClear everywhere else. The body's own color is not painted here; it lives in
        // the separate color layer.
        paintMask(out_, body_.ring(false), 0, 0, [&](int x, int y) { return all_.at(x, y) ? pal::Ink : kClear; });
        // Each front part is painted, then its own ring is inked wherever that ring lies over
        // earlier shapes. It is merged only afterwards, so parts queued after it are outlined
        // against it in turn.
        for (auto& [m, p] : front_) {
            paintMask(out_, m, 0, 0, p);
            Mask edge = m.ring(false);
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x)
                    if (edge.at(x, y) && all_.at(x, y)) out_.set(x, y, pal::Ink);
            all_ |= m;
        }
        // The last ink ring goes round the full silhouette of body and parts.
        paintMask(out_, all_.ring(false), 0, 0, pal::Ink);
        for (auto& d : details_) out_.set(d.x, d.y, d.c);
        return out_;
    }

  private:
    struct Part {
        Mask m;
        Paint p;
    };
    struct Dot {
        int x, y;
        uint32_t c;
    };
    Mask body_, all_;
    Canvas out_;
    std::vector<Part> behind_, front_;
    std::vector<Dot> details_;
};

// Two feet: side by side seen from front or back, near and far seen from the
// side. Frames 1 and 2 are the two steps.
void feet(Figure& fig, int d, int f, float y, float spread, float rx, float ry, uint32_t light, uint32_t base,
          uint32_t dark) {
    // Direction 1 never arrives here, since creaturePose passes Right for it. In the side view
    // frame 1 moves the near foot forward to 21.5 and up one pixel while the far foot goes back to
    // 9. Frame 2 sends the near foot back and the far foot forward and up.
    if (d == Right) {
        float nearX = 17.5f, farX = 12.0f, nearY = y, farY = y;
        if (f == 1) nearX = 21.5f, nearY = y - 1, farX = 9.0f;
        if (f == 2) nearX = 11.0f, farX = 19.5f, farY = y - 1;
        // The far foot is drawn behind in muted tones: its light is halfway between light and
        // dark, and its base and dark are both dark.
        fig.behind(shape([=](float x, float yy) { return inEllipse(x, yy, farX, farY, rx, ry); }),
                   mix(light, dark, 0.5f), dark, dark);
        fig.front(shape([=](float x, float yy) { return inEllipse(x, yy, nearX, nearY, rx, ry); }), light, base, dark);
        return;
    }
    // In front and back views the feet sit at 15 ± spread. Frame 1 lifts the left foot (side -1)
    // by 2 px and frame 2 the right; frame 0 stands on both.
    for (int side = -1; side <= 1; side += 2) {
        bool lifted = (f == 1 && side < 0) || (f == 2 && side > 0);
        float cx = 15 + side * spread, cy = lifted ? y - 2 : y;
        fig.front(shape([=](float x, float yy) { return inEllipse(x, yy, cx, cy, rx, ry); }), light, base, dark);
    }
}

// A pair of eyes for the views that show a face.
void eyes(Figure& fig, int d, int y, int apart, int w, int h) {
    // The back view shows no face.
    if (d == Up) return;
    // Facing down, the eyes sit evenly about 15 with their pupils low. For apart 4 and w 3 they
    // span x 10 to 12 and 17 to 19, leaving a four-pixel gap.
    if (d == Down) {
        fig.eye(15 - apart / 2 - w, y, w, h, 0, 1);
        fig.eye(15 + apart / 2 + (apart % 2), y, w, h, 0, 1);
        return;
    }
    // In the side view both eyes sit right of centre, the second one pixel narrower and w + 2
    // further along, with pupils toward the right. With w 3 they span 16 to 18 and 21 to 22.
    fig.eye(15 + 1, y, w, h, 1, 0);
    fig.eye(15 + 1 + w + 2, y, w - 1, h, 1, 0);
}

// Clears one pixel at each corner, found by truncating the edges to int. roundedRect(6, 8, 24, 24)
// clears (6,8), (23,8), (6,23) and (23,23).
Mask roundedRect(float l, float t, float r, float b) {
    Mask m = shape([=](float x, float y) { return inRect(x, y, l, t, r, b); });
    int il = int(l), it = int(t), ir = int(r) - 1, ib = int(b) - 1;
    m.put(il, it, false), m.put(ir, it, false), m.put(il, ib, false), m.put(ir, ib, false);
    return m;
}

// ---- species 0: the player, a round hopper with two tall ears -------------
Mask bodyRoo() {
    // Two ears at x 10.5 and 19.5, each 4.5 from 15, keep the body even on both sides so the
    // mirrored Left view matches.
    return shape([](float x, float y) {
        return inEllipse(x, y, 15, 18.5f, 9.5f, 8.5f) || inEllipse(x, y, 10.5f, 7, 2.6f, 6) ||
               inEllipse(x, y, 19.5f, 7, 2.6f, 6);
    });
}
void poseRoo(Figure& fig, int d, int f) {
    // One cream set of tones serves the feet, tail and snout.
    const pal::Tones feetTone{0xFFFFF4DCu, pal::Cream, pal::CreamDark};
    if (d == Right)  // tail puff at the back
        fig.behind(shape([](float x, float y) { return inEllipse(x, y, 5.0f, 21, 2.6f, 2.4f); }), feetTone.light,
                   feetTone.base, feetTone.dark);
    feet(fig, d, f, 27.2f, 4.5f, 3.4f, 1.7f, feetTone.light, feetTone.base, feetTone.dark);
    // Pink inner-ear columns at x 10 and 19, rows 3 to 9, are left off the back view.
    if (d != Up) {  // inner ears
        for (int y = 3; y <= 9; ++y) fig.detail(10, y, pal::Pink), fig.detail(19, y, pal::Pink);
    }
    if (d == Down) {
        Mask snout = shape([](float x, float y) { return inEllipse(x, y, 15, 21.5f, 3.6f, 2.6f); });
        fig.front(snout, feetTone.light, feetTone.base, feetTone.dark);
        fig.detail(14, 20, pal::Ink), fig.detail(15, 20, pal::Ink);
    } else if (d == Right) {
        Mask snout = shape([](float x, float y) { return inEllipse(x, y, 23.5f, 20.5f, 3.4f, 2.4f); });
        fig.front(snout, feetTone.light, feetTone.base, feetTone.dark);
        fig.detail(26, 19, pal::Ink);
    } else {  // back: the tail on the body
        Mask tail = shape([](float x, float y) { return inEllipse(x, y, 15, 23.5f, 2.8f, 2.4f); });
        fig.front(tail, feetTone.light, feetTone.base, feetTone.dark);
    }
    // The eyes sit at row 14, four pixels apart, each 3 x 4.
    eyes(fig, d, 14, 4, 3, 4);
}

// ---- species 1: slime, a pear-shaped blob with a wide foot ------------------
Mask bodySlime() {
    return shape([](float x, float y) {
        // A head disc over a wide foot ellipse cut off below y 27.
        return inEllipse(x, y, 15, 14, 8, 8.5f) || (inEllipse(x, y, 15, 21.5f, 12, 6) && y < 27);
    });
}
void poseSlime(Figure& fig, int d, int f) {
    // Little splashes that wobble at the foot as it slides.
    float lx = f == 1 ? 2.5f : 3.5f, rx = f == 2 ? 27.5f : 26.5f;
    // Frame 1 moves the left splash one pixel outward and up, and frame 2 does the same to the
    // right one; the side view then shifts the pair right by -0.5 and +1.
    float ly = f == 1 ? 25.5f : 26.5f, ry = f == 2 ? 25.5f : 26.5f;
    if (d == Right) lx -= 0.5f, rx += 1.0f;
    fig.front(shape([=](float x, float y) { return inEllipse(x, y, lx, ly, 1.6f, 1.6f); }), 0xFFE8F0FFu, 0xFFB8C8E8u,
              0xFF8090B8u);
    fig.front(shape([=](float x, float y) { return inEllipse(x, y, rx, ry, 1.6f, 1.6f); }), 0xFFE8F0FFu, 0xFFB8C8E8u,
              0xFF8090B8u);
    // Glossy highlight.
    fig.detail(11, 8, pal::White), fig.detail(10, 9, pal::White), fig.detail(10, 10, pal::White);
    // Facing down, the 4 x 5 eyes span x 10 to 13 and 16 to 19. The mouth is a row at y 21 from x
    // 13 to 16, with its ends raised at x 12 and 17.
    if (d == Down) {
        fig.eye(10, 13, 4, 5, 0, 1);
        fig.eye(16, 13, 4, 5, 0, 1);
        for (int x = 13; x <= 16; ++x) fig.detail(x, 21, pal::Ink);
        fig.detail(12, 20, pal::Ink), fig.detail(17, 20, pal::Ink);
    } else if (d == Right) {
        fig.eye(16, 13, 4, 5, 1, 0);
        fig.eye(21, 13, 3, 5, 1, 0);
        fig.detail(21, 21, pal::Ink), fig.detail(22, 21, pal::Ink), fig.detail(23, 20, pal::Ink);
    }
}

// ---- species 2: box robot with an antenna and treads ------------------------
Mask bodyBot() { return roundedRect(6, 8, 24, 24); }
void poseBot(Figure& fig, int d, int f) {
    // The antenna stem sits behind the body so the body outline crosses its base.
    fig.behind(shape([](float x, float y) { return inRect(x, y, 14, 3, 16, 8); }), pal::MetalLight, pal::Metal,
               pal::MetalDark);
    // The bulb is red in frame 0 and yellow in frames 1 and 2; its light and dark tones are mixed
    // from the bulb color with white and ink.
    uint32_t bulb = f == 0 ? 0xFFFF5A5Au : 0xFFFFD040u;
    fig.behind(shape([](float x, float y) { return inEllipse(x, y, 15, 2.5f, 2.2f, 2.0f); }),
               mix(bulb, pal::White, 0.6f), bulb, mix(bulb, pal::Ink, 0.4f));
    // Treads: teeth roll by one step per frame.
    Mask tread = roundedRect(d == Right ? 7 : 5, 23, d == Right ? 23 : 25, 29);
    int phase = f;
    fig.front(tread, [phase](int x, int y) {
        // Rows 23 and 28 are solid. Between them the teeth are 2 px bands in a 4 px period shifted
        // by 2 * frame: at x = 5, frame 0 gives 5 % 4 = 1 (light) and frame 1 gives 7 % 4 = 3
        // (dark).
        if (y == 23 || y == 28) return 0xFF3A3A48u;
        return ((x + phase * 2) % 4 < 2) ? 0xFF5A5A6Cu : 0xFF2A2A36u;
    });
    // The back shows three vent rows at y 12, 15 and 18 and returns before any face is added.
    if (d == Up) {  // vents on the back
        for (int y = 12; y <= 18; y += 3)
            for (int x = 10; x <= 19; ++x) fig.detail(x, y, mix(pal::Ink, pal::MetalDark, 0.3f));
        return;
    }
    // The dark visor spans x 8 to 21 facing down and 13 to 23 from the side, rows 12 to 17.
    int l = d == Down ? 8 : 13, r = d == Down ? 22 : 24;
    for (int y = 12; y <= 17; ++y)
        for (int x = l; x < r; ++x) fig.detail(x, y, 0xFF202030u);
    uint32_t glow = 0xFF8CFFF0u;
    // Each eye is a 3 x 3 glow with a white glint at its top-left pixel. Facing down they cover x
    // 10 to 12 and 17 to 19.
    int e1 = d == Down ? 10 : 16, e2 = d == Down ? 17 : 21;
    for (int y = 13; y <= 15; ++y)
        for (int x = 0; x < 3; ++x) fig.detail(e1 + x, y, glow), fig.detail(e2 + x, y, glow);
    fig.detail(e1, 13, pal::White), fig.detail(e2, 13, pal::White);
    // The grille mouth alternates ink on odd x and metal dark on even x along row 20.
    if (d == Down)
        for (int x = 12; x <= 17; ++x) fig.detail(x, 20, (x % 2) ? pal::Ink : pal::MetalDark);
}

// ---- species 3: spiky, a round body with eight spikes ----------------------
Mask bodySpiky() {
    return shape([](float x, float y) {
        const float cx = 15, cy = 15.5f;
        if (inEllipse(x, y, cx, cy, 8, 8)) return true;
        // Spikes point at 22.5 + 45k degrees, clockwise from up, since ux = sin and uy = -cos in
        // y-down space. No spike points straight along an axis, and the angles pair as k and 7 -
        // k, which keeps the body even on both sides.
        for (int k = 0; k < 8; ++k) {
            float a = (22.5f + 45.0f * k) * 3.14159265f / 180.0f;
            float ux = std::sin(a), uy = -std::cos(a);
            // The tip lies 13.2 out and the base centre 6.5 out, inside the radius-8 disc, so each
            // spike joins the body without a gap. For k = 0 the tip is about (20.05, 3.3).
            float tipX = cx + 13.2f * ux, tipY = cy + 13.2f * uy;
            float bx = cx + 6.5f * ux, by = cy + 6.5f * uy;
            // The base corners lie 3.4 either side along (-uy, ux), which is perpendicular to the
            // spike.
            if (inTriangle(x, y, tipX, tipY, bx - 3.4f * uy, by + 3.4f * ux, bx + 3.4f * uy, by - 3.4f * ux))
                return true;
        }
        return false;
    });
}
void poseSpiky(Figure& fig, int d, int f) {
    feet(fig, d, f, 27.0f, 3.5f, 2.4f, 1.5f, 0xFF8A7A9Au, 0xFF5A4A6Au, 0xFF3A2A4Au);
    eyes(fig, d, 14, 4, 3, 4);
    // The brows slope down toward the middle over the eyes at x 10 to 12 and 17 to 19.
    if (d == Down) {  // cross brows
        fig.detail(11, 12, pal::Ink), fig.detail(12, 12, pal::Ink), fig.detail(13, 13, pal::Ink);
        fig.detail(18, 12, pal::Ink), fig.detail(17, 12, pal::Ink), fig.detail(16, 13, pal::Ink);
        for (int x = 13; x <= 16; ++x) fig.detail(x, 20, pal::Ink);
    } else if (d == Right) {
        // The side-view brows run over the eye columns at 16 to 18 and 21 to 22.
        for (int x = 16; x <= 19; ++x) fig.detail(x, 12, pal::Ink);
        fig.detail(20, 13, pal::Ink), fig.detail(22, 12, pal::Ink), fig.detail(23, 12, pal::Ink);
    }
}

// ---- species 4: bird, a tall egg with a crest, beak and wings ----------------
Mask bodyBird() {
    return shape(
        [](float x, float y) { return inEllipse(x, y, 15, 17, 8.5f, 10) || inTriangle(x, y, 12, 9, 15, 2.5f, 18, 9); });
}
void poseBird(Figure& fig, int d, int f) {
    // Thin legs with toes.
    auto leg = [&](float cx, float lift) {
        // A 1 px stem from y 26 ends in a 3 px toe bar; lift 1 raises both the stem's end and the
        // bar by one row.
        fig.front(shape([=](float x, float y) {
                      return inRect(x, y, cx - 0.5f, 26, cx + 0.5f, 28 - lift) ||
                             inRect(x, y, cx - 1.5f, 28 - lift, cx + 1.5f, 29 - lift);
                  }),
                  pal::Beak, pal::Beak, pal::BeakDark);
    };
    if (d == Right) {
        // From the side, frame 1 steps the near leg forward to 19.5 and lifts it, and frame 2
        // moves the far leg back to 11.5 and lifts it.
        leg(f == 1 ? 19.5f : 16.5f, f == 1 ? 1 : 0);
        leg(f == 2 ? 11.5f : 13.5f, f == 2 ? 1 : 0);
    } else {
        leg(12.5f, f == 1 ? 1 : 0);
        leg(17.5f, f == 2 ? 1 : 0);
    }
    // The AND of the two constants gives 0xFFFEFEF0 for the wing's light tone.
    const uint32_t wl = 0xFFFFFFF0u & 0xFFFEFEF0u, wb = 0xFFE8E4F4u, wd = 0xFFA8A0C8u;
    // The flap is -2 in frame 1, +2 in frame 2 and 0 otherwise; the side wing moves by half of it,
    // one pixel.
    float flap = f == 1 ? -2.0f : f == 2 ? 2.0f : 0.0f;
    if (d == Right) {
        Mask wing = shape([=](float x, float y) { return inEllipse(x, y, 12.5f, 18.5f + flap * 0.5f, 4.2f, 3.2f); });
        fig.front(wing, wl, wb, wd);
        Mask beak = shape([](float x, float y) { return inTriangle(x, y, 21, 12.5f, 28.5f, 15.5f, 21, 18.5f); });
        fig.front(beak, pal::Beak, pal::Beak, pal::BeakDark);
        fig.eye(17, 11, 3, 4, 1, 0);
        return;
    }
    // The wing roots sit at 5.5 and 24.5. Each tip points 4 px outward and moves 1.5 times as far
    // as the top, and the bottom corner stays fixed at y 22.
    for (int side = -1; side <= 1; side += 2) {
        float cx = 15 + side * 9.5f;
        Mask wing = shape([=](float x, float y) {
            return inTriangle(x, y, cx - side * 1.5f, 14 + flap, cx + side * 4.0f, 18 + flap * 1.5f, cx - side * 1.5f,
                              22);
        });
        fig.front(wing, wl, wb, wd);
    }
    if (d == Down) {
        fig.eye(10, 12, 3, 4, 0, 1);
        fig.eye(17, 12, 3, 4, 0, 1);
        Mask beak = shape([](float x, float y) { return inTriangle(x, y, 12.5f, 16.5f, 17.5f, 16.5f, 15, 21); });
        fig.front(beak, pal::Beak, pal::Beak, pal::BeakDark);
    } else {  // tail feathers on the back
        fig.front(shape([](float x, float y) { return inTriangle(x, y, 12, 22, 18, 22, 15, 28); }), wl, wb, wd);
    }
}

// ---- species 5: mushroom, a wide cap on a pale stem ----------------------------
Mask bodyMushroom() {
    // Only the cap is body, cut off above y 16, so only the cap takes the species color; the stem
    // is a cream front part in the pose layer.
    return shape([](float x, float y) { return inEllipse(x, y, 15, 15.5f, 14, 12.5f) && y < 16; });
}
void poseMushroom(Figure& fig, int d, int f) {
    feet(fig, d, f, 27.5f, 3.8f, 2.6f, 1.5f, 0xFFB08860u, 0xFF8A6440u, 0xFF5C4028u);
    Mask stem = shape([](float x, float y) { return inEllipse(x, y, 15, 20.5f, 6.8f, 6.5f) && y > 15.5f; });
    Paint stemShade = shaded(stem, 0xFFFFF8E8u, pal::Cream, pal::CreamDark);
    fig.front(stem, [stemShade](int x, int y) {
        // Row 16 is the first stem row, just under the cap's last row 15.
        if (y == 16) return pal::CreamDark;  // the cap's shadow on the stem
        return stemShade(x, y);
    });
    if (d == Down) {
        fig.eye(11, 18, 3, 4, 0, 1);
        fig.eye(16, 18, 3, 4, 0, 1);
        fig.detail(15, 23, pal::Ink), fig.detail(14, 23, pal::Ink);
    } else if (d == Right) {
        fig.eye(15, 18, 3, 4, 1, 0);
        // A 2-px-wide eye leaves no room to move the pupil, so the pupil fills it.
        fig.eye(19, 18, 2, 4, 1, 0);
    }
    // Gills under the cap.
    if (d != Up)
        for (int x = 4; x <= 25; x += 3) fig.detail(x, 15, mix(pal::Ink, pal::Cream, 0.35f));
}

// ---- species 6: one-eyed bat, a ball with wings, floating --------------------
Mask bodyBat() {
    return shape([](float x, float y) { return inEllipse(x, y, 15, 14, 8.5f, 8.5f); });
}
void poseBat(Figure& fig, int d, int f) {
    // Pale grey wings: a hue of their own would read as a contest color with
    // some color blindness, and a dark grey looks like the red fill to protans.
    const uint32_t ml = 0xFFDAD6E0u, mb = 0xFFB4B0BCu, md = 0xFF908C9Au;
    // Frame 1 raises the wing tips by 3 and frame 2 lowers them by 3; the lower outer corner moves
    // half as far.
    float lift = f == 1 ? -3.0f : f == 2 ? 3.0f : 0.0f;
    auto wing = [&](int side) {
        // For side +1 in frame 1 the tip corner is at (29.5, 3) and the lower outer corner at
        // (28.5, 16.5).
        float root = 15 + side * 6.0f, tip = 15 + side * 14.5f;
        return shape([=](float x, float y) {
            return inTriangle(x, y, root, 10, tip, 6 + lift, tip - side * 1.0f, 18 + lift * 0.5f) ||
                   inTriangle(x, y, root, 10, tip - side * 1.0f, 18 + lift * 0.5f, root, 19);
        });
    };
    // From the side the far wing stays behind, a separate near wing goes in front, and one 5 x 6
    // eye looks right.
    if (d == Right) {
        fig.behind(wing(-1), ml, mb, md);
        Mask near = shape([=](float x, float y) {
            return inTriangle(x, y, 12, 12, 5, 8 + lift, 7, 19 + lift * 0.4f) ||
                   inTriangle(x, y, 12, 12, 7, 19, 13, 18);
        });
        fig.front(near, ml, mb, md);
        fig.eye(17, 10, 5, 6, 1, 0);
    } else {
        fig.behind(wing(-1), ml, mb, md);
        fig.behind(wing(1), ml, mb, md);
        if (d == Down) {
            // Facing down, the one 6 x 6 eye covers x 12 to 17 with its pupil at 14 to 15. The
            // mouth runs along row 17, with white fangs just below it at x 13 and 17.
            fig.eye(12, 9, 6, 6, 0, 1);
            fig.detail(13, 18, pal::White), fig.detail(17, 18, pal::White);
            for (int x = 12; x <= 18; ++x) fig.detail(x, 17, pal::Ink);
        }
    }
    // Small ears and the shadow it floats over.
    fig.behind(shape([](float x, float y) { return inTriangle(x, y, 9, 8, 10, 3, 13, 6.5f); }), ml, mb, md);
    fig.behind(shape([](float x, float y) { return inTriangle(x, y, 21, 8, 20, 3, 17, 6.5f); }), ml, mb, md);
    Mask shadow = shape([](float x, float y) { return inEllipse(x, y, 15, 27.5f, 6.5f, 1.6f); });
    // The shadow goes in as details, so no outline forms around it. Its color's top byte is 0x70,
    // where every other tone here has 0xFF.
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (shadow.at(x, y)) fig.detail(x, y, 0x70201838u);
}

// ---- species 7: beetle, a wide shell with a head and six legs ----------------
Mask bodyBeetle() {
    return shape([](float x, float y) { return inEllipse(x, y, 15, 18, 11.5f, 8); });
}
void poseBeetle(Figure& fig, int d, int f) {
    // Head, antennae and legs share these dark tones, which do not change with the species color.
    const uint32_t hl = 0xFF6A5A80u, hb = 0xFF433654u, hd = 0xFF261C34u;
    // Legs, three a side, shuffling by frame; seen from the side, three in a row.
    auto leg = [&](float bx, float by, float tx, float ty) {
        fig.behind(shape([=](float x, float y) { return inCapsule(x, y, bx, by, tx, ty, 0.8f); }), hl, hb, hd);
    };
    // The side-view leg bases are at x 9, 15 and 21. In frames 1 and 2 the tips sway ±1.5 by
    // parity: frame 1 gives +1.5, -1.5, +1.5, and frame 2 flips every sign.
    if (d == Right) {
        for (int k = 0; k < 3; ++k) {
            float sway = f == 0 ? 0.0f : ((k + f) % 2 ? 1.5f : -1.5f);
            float bx = 9.0f + 6.0f * k;
            leg(bx, 24.0f, bx + 1.0f + sway, 28.2f);
        }
    } else {
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k) {
                // The side > 0 term flips the parity for the right side, so the two legs of a pair
                // swing opposite ways. In frame 1 at k = 0 the left tip moves -1 and the right +1.
                float sway = f == 0 ? 0.0f : ((k + (side > 0 ? 1 : 0) + f) % 2 == 0 ? 1.0f : -1.0f);
                // Leg bases lie at x 5 and 25, rows 15.5, 19.5 and 23.5; tips reach 3.5 outward
                // and 2.5 lower.
                float by = 15.5f + 4.0f * k, bx = 15 + side * 10.0f;
                leg(bx, by, bx + side * 3.5f, by + 2.5f + sway);
            }
    }
    // From the back the head peeks out behind the shell, and a seam runs down x 15 over rows 11 to
    // 25.
    if (d == Up) {
        fig.behind(shape([](float x, float y) { return inEllipse(x, y, 15, 9.5f, 4.5f, 3); }), hl, hb, hd);
        for (int y = 11; y <= 25; ++y) fig.detail(15, y, pal::Ink);
        fig.detail(11, 14, pal::White), fig.detail(12, 13, pal::White);
        return;
    }
    if (d == Down) {
        Mask head = shape([](float x, float y) { return inEllipse(x, y, 15, 10.5f, 5.5f, 3.8f); });
        fig.front(head, hl, hb, hd);
        fig.behind(shape([](float x, float y) {
                       return inCapsule(x, y, 12, 8, 9, 3, 0.7f) || inCapsule(x, y, 18, 8, 21, 3, 0.7f);
                   }),
                   hl, hb, hd);
        // 3-pixel-tall eyes stay square, since corners are dropped only when h > 3.
        fig.eye(11, 9, 3, 3, 0, 1);
        fig.eye(16, 9, 3, 3, 0, 1);
        for (int y = 15; y <= 25; ++y) fig.detail(15, y, pal::Ink);
    } else {
        // From the side the head sits at the right end and the seam turns horizontal along row 15.
        Mask head = shape([](float x, float y) { return inEllipse(x, y, 25, 16.5f, 3.8f, 4.5f); });
        fig.front(head, hl, hb, hd);
        fig.behind(shape([](float x, float y) { return inCapsule(x, y, 26, 13, 29, 7, 0.7f); }), hl, hb, hd);
        fig.eye(24, 14, 3, 3, 1, 0);
        for (int x = 5; x <= 21; ++x) fig.detail(x, 15, mix(pal::Ink, 0xFF000000u, 0.0f));
    }
}

using PoseFn = void (*)(Figure&, int, int);
using BodyFn = Mask (*)();
// Both tables share species order 0 to 7. No bounds check is made, so the species must be in that
// range.
const BodyFn kBodies[8] = {bodyRoo, bodySlime, bodyBot, bodySpiky, bodyBird, bodyMushroom, bodyBat, bodyBeetle};
const PoseFn kPoses[8] = {poseRoo, poseSlime, poseBot, poseSpiky, poseBird, poseMushroom, poseBat, poseBeetle};

}  // namespace

Mask creatureBody(int species) { return kBodies[species](); }

uint32_t bodyTone(int color, const Mask& body, int x, int y) {
    // Dark is tested first: a missing lower-right neighbour or a missing pixel two rows down
    // shades the rim, so the bottom two rows of a flat edge turn dark.
    pal::Tones t = pal::tonesOf(color);
    // A rim of light at the top left and of shade at the bottom right.
    bool rimDark = !body.at(x + 1, y + 1) || !body.at(x, y + 2);
    bool rimLight = !body.at(x - 1, y - 1) || !body.at(x, y - 2);
    if (rimDark) return t.dark;
    if (rimLight) return t.light;
    bool mark = false;
    switch (color) {
        case 1:  // diagonal stripes
            // Bands 2 px wide, repeating every 6 along x + y; at (4, 2) the sum is 6, and 6 % 6 =
            // 0 marks it.
            mark = ((x + y) % 6) < 2;
            break;
        case 2: {  // staggered dots
            // 3 x 3 dots on a 6 px grid, with every other band of six rows shifted 3 px. At y = 7
            // the offset is 3, so x = 0 is not marked.
            int ox = ((y / 6) % 2) * 3;
            mark = (x + ox) % 6 < 3 && (y % 6) < 3;
            break;
        }
        case 3: {  // zigzag bands
            // tri runs 3, 2, 1, 0, 1, 2 across each 6 px, raising and lowering the band into a
            // zigzag. At x = 3 rows with y % 6 < 2 are marked; at x = 0 rows 3 and 4 are.
            int tri = std::abs((x % 6) - 3);
            mark = ((y + tri) % 6) < 2;
            break;
        }
        default: break;
    }
    return mark ? pal::markingOf(color) : t.base;
}

// The color layer is the bare body shaded by bodyTone, with no outline; outlines belong to the
// pose layer.
Canvas creatureColor(int species, int color) {
    Mask body = creatureBody(species);
    Canvas out(kCell, kCell);
    paintMask(out, body, 0, 0, [&](int x, int y) { return bodyTone(color, body, x, y); });
    return out;
}

Canvas creaturePose(int species, int direction, int frame) {
    // Direction 1 is drawn as Right and then mirrored, so the pose functions only see 0, 2 and 3.
    bool mirror = direction == 1;
    Figure fig(creatureBody(species));
    kPoses[species](fig, mirror ? Right : direction, frame);
    Canvas pose = fig.finish();
    return mirror ? pose.mirrored() : pose;
}

void drawCreatures(Canvas& c) {
    for (int s = 0; s < 8; ++s) {
        // Color layers are drawn only for colors 1, 2, 3 and 5; color 5 falls to the unmarked
        // default in bodyTone.
        for (int color : {1, 2, 3, 5}) {
            AtlasRect r = atlas::CreatureColorLayer(s, color);
            c.paste(creatureColor(s, color), r.left, r.top);
        }
        // Four directions by three frames give 12 pose cells per species, 96 in all, each pasted
        // at its rect's top-left corner.
        for (int d = 0; d < 4; ++d)
            for (int f = 0; f < 3; ++f) {
                AtlasRect r = atlas::CreaturePoseLayer(s, d, f);
                c.paste(creaturePose(s, d, f), r.left, r.top);
            }
    }
}

}  // namespace art
