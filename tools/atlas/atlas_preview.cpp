// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Preview of the atlas for eyes and for the README: a contact sheet (the atlas
// at 2x, every region outlined and named) and mock screens composed from the
// atlas file exactly where the game draws each sprite.
//   atlas_preview PATH/bitmap.png OUTPUT_DIR
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render/atlas_table.h"
#include "tools/atlas/art_canvas.h"
#include "tools/atlas/pixel_font.h"
#include "tools/atlas/png_io.h"

using art::Canvas;

namespace {

// ---- the tiny compositor: the game's drawing model on a CPU frame ----------
struct Frame {
    // Held by reference, so the atlas canvas must outlive the Frame; every draw reads from it.
    const Canvas& atlasImage;
    // draw indexes px with a fixed stride of 640, which ties the screen width to this value.
    Canvas screen{640, 480};

    explicit Frame(const Canvas& a) : atlasImage(a) { screen.fill(0, 0, 640, 480, 0xFF0000FFu); }

    // Copies atlas rectangle r to (x, y), scaling the source alpha by alpha/255 and mixing each
    // channel in integers as (cs*a + cd*(255-a))/255. Example: source alpha 255 with alpha 128
    // gives a = 128, so a channel of 200 over 0 becomes 25600/255 = 100.
    void draw(const AtlasRect& r, float x, float y, uint32_t alpha = 255) {
        // int() truncates toward zero, so a position of 12.9 lands on pixel 12.
        int x0 = int(x), y0 = int(y);
        for (int v = 0; v < r.height(); ++v)
            for (int u = 0; u < r.width(); ++u) {
                uint32_t t = atlasImage.get(r.left + u, r.top + v);
                uint32_t a = (art::alphaOf(t) * alpha) / 255;
                // Pixels that end up fully transparent leave the screen untouched.
                if (a == 0) continue;
                int sx = x0 + u, sy = y0 + v;
                if (!screen.inside(sx, sy)) continue;
                uint32_t d = screen.get(sx, sy);
                // Alpha is written as 255: the screen starts opaque and only ever receives opaque
                // pixels, so only the colors are mixed.
                uint32_t out = 0xFF000000u;
                for (int sh = 0; sh < 24; sh += 8) {
                    uint32_t cs = (t >> sh) & 0xFF, cd = (d >> sh) & 0xFF;
                    out |= ((cs * a + cd * (255 - a)) / 255) << sh;
                }
                screen.px[size_t(sy) * 640 + sx] = out;
            }
    }
};

// ---- maze layouts as the game's text form ----------------------------------
const char* kTitleLayout[21] = {
    "+---+---+---+---+---+---+---+---+---+---+", "|                                       |",
    "+   +   +   +   +   +   +   +   +   +   +", "|                                       |",
    "+   +   +---+---+---+---+---+---+   +   +", "|       |           |           |       |",
    "+   +   +   +---+   +   +---+   +   +   +", "|       |   |       |       |   |       |",
    "+   +   +   +   +   +   +   +   +   +   +", "|       |                       |       |",
    "+   +   +   +   +   +   +   +   +   +   +", "|       |                       |       |",
    "+   +   +   +   +   +   +   +   +   +   +", "|       |   |       |       |   |       |",
    "+   +   +   +---+   +   +---+   +   +   +", "|       |           |           |       |",
    "+   +   +---+---+---+---+---+---+   +   +", "|                                       |",
    "+   +   +   +   +   +   +   +   +   +   +", "|                                       |",
    "+---+---+---+---+---+---+---+---+---+---+"};
// Same text form as kTitleLayout, with 21 rows of 41 characters for 10 x 10 cells. Even rows hold
// '+' corners, with '-' runs marking horizontal walls; odd rows hold '|' for vertical walls.
const char* kLayout1[21] = {"+---+---+---+---+---+---+---+---+---+---+", "|                                       |",
                            "+   +---+---+---+   +   +---+---+---+   +", "|   |               |               |   |",
                            "+   +   +---+---+   +   +---+---+   +   +", "|   |   |       |   |   |       |   |   |",
                            "+   +   +   +   +   +   +   +   +   +   +", "|   |   |   |   |   |   |   |   |   |   |",
                            "+   +   +   +---+   +   +---+   +   +   +", "|                                       |",
                            "+   +---+---+---+   +   +---+---+---+   +", "|                                       |",
                            "+   +   +   +---+   +   +---+   +   +   +", "|   |   |   |   |   |   |   |   |   |   |",
                            "+   +   +   +   +   +   +   +   +   +   +", "|   |   |       |   |   |       |   |   |",
                            "+   +   +---+---+   +   +---+---+   +   +", "|   |               |               |   |",
                            "+   +---+---+---+   +   +---+---+---+   +", "|                                       |",
                            "+---+---+---+---+---+---+---+---+---+---+"};

// j from 1 to 11 is the horizontal line, at row 2j-2; column 4c-2 is the middle of cell c's dash
// run. Example: c = 1 and j = 1 read row 0, column 2, the '-' of the top border.
bool hWall(const char* const* L, int c, int j) { return L[2 * j - 2][4 * c - 2] == '-'; }
// i from 0 to 10 is the vertical line, at column 4i; row 2r-1 is cell row r. Example: i = 0 and r
// = 1 read row 1, column 0, the left border '|'.
bool vWall(const char* const* L, int i, int r) { return L[2 * r - 1][4 * i] == '|'; }

// title switches the walls and posts to their plain pieces, pattern selects the StagePattern
// tiles, and layout is the maze text that hWall and vWall read.
struct Mock {
    bool title = false;
    int pattern = 0;
    const char* const* layout = kTitleLayout;
};

// Layers 1 to 6: background, floor, walls, posts, panel boxes.
void drawBoard(Frame& f, const Mock& m) {
    int k = m.pattern;
    // Three columns of 26 tiles of 16 x 16 each, starting at y = 54 and ending at 454, at x = 0,
    // 420 and 624.
    for (int i = 0; i <= 25; ++i) {
        f.draw(atlas::StagePattern(k, 16, 16), 0, 54 + 16 * i);
        f.draw(atlas::StagePattern(k, 16, 16), 420, 54 + 16 * i);
        f.draw(atlas::StagePattern(k, 16, 16), 624, 54 + 16 * i);
    }
    // Four rows of 32 tiles of 20 x 20 each, spanning the full 640 px: three rows at the top and
    // one at y = 460.
    for (int i = 0; i <= 31; ++i)
        for (int y : {0, 20, 40, 460}) f.draw(atlas::StagePattern(k, 20, 20), 20 * i, y);
    // These strips are drawn before the panel boxes, which come last and so cover them wherever
    // they overlap.
    for (int i = 0; i <= 8; ++i)
        for (int y : {60, 72}) f.draw(atlas::StagePattern(k, 16, 12), 480 + 16 * i, y);
    for (int i = 0; i <= 11; ++i)
        for (int y : {200, 260}) f.draw(atlas::StagePattern(k, 16, 16), 434 + 16 * i, y);
    // Cell (c, r) starts at x = 20 + 40(c-1) and y = 64 + 40(r-1). Cell (1, 1) is at (20, 64) and
    // cell (10, 10) at (380, 424).
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r) f.draw(atlas::FloorTile, 20 + 40 * (c - 1), 64 + 40 * (r - 1));
    // Every one of the 11 lines above each column gets a piece, with an open one where the layout
    // has no wall. The title uses the plain wall, the other mocks styled variant 1. Pieces sit 4
    // px above their cell row.
    for (int c = 1; c <= 10; ++c)
        for (int j = 1; j <= 11; ++j)
            f.draw(hWall(m.layout, c, j) ? (m.title ? atlas::HWallPlain : atlas::HWallStyled(1)) : atlas::HWallOpen,
                   20 + 40 * (c - 1), 60 + 40 * (j - 1));
    // Vertical pieces sit at x = 16 + 40i, 4 px left of the cell whose left side they form.
    for (int i = 0; i <= 10; ++i)
        for (int r = 1; r <= 10; ++r)
            f.draw(vWall(m.layout, i, r) ? (m.title ? atlas::VWallPlain : atlas::VWallStyled(1)) : atlas::VWallOpen,
                   16 + 40 * i, 64 + 40 * (r - 1));
    // A post at each of the 11 x 11 crossings, at (15 + 40a, 59 + 40b). On the title, the ring one
    // step in from the border, where a or b is 1 or 9 but not on the border, takes the inner post;
    // every other crossing takes the plain one.
    for (int a = 0; a <= 10; ++a)
        for (int b = 0; b <= 10; ++b) {
            AtlasRect post = atlas::PostStyled(1);
            if (m.title) {
                bool outer = a == 0 || a == 10 || b == 0 || b == 10;
                bool inner = a == 1 || a == 9 || b == 1 || b == 9;
                post = (!outer && inner) ? atlas::PostInner : atlas::PostPlain;
            }
            f.draw(post, 15 + 40 * a, 59 + 40 * b);
        }
    f.draw(atlas::PanelBoxTop, 436, 60);
    f.draw(atlas::PanelBoxQueue, 436, 84);
    f.draw(atlas::PanelBoxLives, 436, 216);
    f.draw(atlas::PanelBoxChart, 436, 276);
}

// Digits are drawn right to left from the least significant one, padded with zeros. Example: value
// 87 with count 3 and step 16 draws 0, 8 and 7 at x, x+16 and x+32. Digits beyond count are
// dropped.
void drawDigits(Frame& f, int value, int count, int x, int y, int step) {
    for (int m = count - 1; m >= 0; --m, value /= 10) f.draw(atlas::SmallDigit(value % 10), x + step * m, y);
}

void drawLabels(Frame& f, int highScore) {
    f.draw(atlas::StageLabel, 24, 12);
    f.draw(atlas::TimeLabel, 200, 12);
    f.draw(atlas::ScoreLabel, 360, 12);
    f.draw(atlas::HighScoreLabel, 524, 12);
    // The high score is shown times 100 as seven digits, so 450 shows as 0045000.
    drawDigits(f, highScore * 100, 7, 508, 30, 16);
}

struct Critter {
    int species, color, direction, frame;
    float x, y;
};

// The fill goes first and the pose over it, so the figure lies on top of the body fill. colorAlpha
// fades only the fill.
void drawCritter(Frame& f, const Critter& c, uint32_t colorAlpha = 255) {
    f.draw(atlas::CreatureColorLayer(c.species, c.color), c.x, c.y, colorAlpha);
    f.draw(atlas::CreaturePoseLayer(c.species, c.direction, c.frame), c.x, c.y);
}

// Sprite position of cell c or r: cell 1 gives (22, 66), 2 px right of and below its floor tile
// corner at (20, 64).
float cellX(int c) { return 40.0f * c - 18; }
float cellY(int r) { return 40.0f * r + 26; }

// Play and pause: stage 1's layout with a busy moment.
Canvas mockPlay(const Canvas& a, bool pause, int pattern, int playerColor) {
    Frame f(a);
    Mock m;
    m.pattern = pattern;
    m.layout = kLayout1;
    drawBoard(f, m);
    f.draw(atlas::PickupIcon(0), cellX(3), cellY(4));
    // draw copies only rows above the rectangle's bottom, so moving bottom crops the pickup before
    // it is placed 12 px down.
    AtlasRect rising = atlas::PickupIcon(2);
    rising.bottom = 287 - 12;
    f.draw(rising, cellX(8), cellY(9) + 12);
    f.draw(atlas::ChartIconTop(playerColor), 514, 306);
    f.draw(atlas::ChartIconLeft(playerColor), 458, 402);
    f.draw(atlas::ChartIconRight(playerColor), 570, 402);
    f.draw(atlas::ChartArrowLeft, 458, 322);
    f.draw(atlas::ChartArrowRight, 546, 322);
    drawLabels(f, 450);
    // Seven queued species, all drawn in grey (color 5), facing direction 3, frame 0.
    const int queued[7] = {3, 6, 1, 7, 2, 4, 5};
    // Drawn from last to first, so earlier entries end up on top where they overlap. Slots 1 to 5
    // run left to right on y = 90 from x = 442 to 586. Slots 6 and 7 go on y = 126, right to left:
    // slot 6 at 586, slot 7 at 550.
    for (int i = 7; i >= 1; --i) {
        float x = i <= 5 ? 406 + 36 * i : 802 - 36 * i, y = 90 + 36 * ((i - 1) / 5);
        drawCritter(f, {queued[i - 1], 5, 3, 0, x, y});
    }
    for (int x : {440, 458})
        for (int y : {20, 40}) f.draw(atlas::StagePattern(pattern, 18, 20), x, y);
    // Fields are species, color, direction, frame, x, y. The third entry sits 14 px below its cell
    // position.
    const Critter inMaze[] = {
        {1, 1, 0, 1, cellX(2), cellY(2)},  {2, 3, 3, 0, cellX(6), cellY(3)},  {3, 2, 1, 2, cellX(9), cellY(5) + 14},
        {4, 1, 2, 1, cellX(4), cellY(7)},  {5, 3, 0, 0, cellX(7), cellY(8)},  {6, 2, 3, 1, cellX(2), cellY(9)},
        {7, 3, 1, 0, cellX(5), cellY(10)}, {4, 2, 0, 2, cellX(10), cellY(1)},
    };
    for (const Critter& c : inMaze) drawCritter(f, c);
    // The player is species 0, drawn after every other critter so it lies over them, 12 px right
    // of cell (5, 5).
    drawCritter(f, {0, playerColor, 0, 1, cellX(5) + 12, cellY(5)});
    // HUD values: stage 1, time 087 and score 0012300, padded by drawDigits.
    f.draw(atlas::SmallDigit(1), 46, 30);
    drawDigits(f, 87, 3, 196, 30, 16);
    drawDigits(f, 123 * 100, 7, 308, 30, 16);
    f.draw(atlas::LifeIcons(2), 528 - 24, 226);
    // The pause mock shows the menu with its cursor; the play mock shows the stage word with two
    // large digits instead.
    if (pause) {
        f.draw(atlas::PauseHeading, 159, 148);
        f.draw(atlas::ResumeItem, 166, 240);
        f.draw(atlas::PauseQuitItem, 174, 266);
        f.draw(atlas::MenuCursor, 100, 244);
    } else {
        f.draw(atlas::StageWord, 146, 104);
        f.draw(atlas::LargeDigit(1), 146 + 110, 104);
        f.draw(atlas::LargeDigit(2), 146 + 130, 104);
        f.draw(atlas::ClearMessage, 110, 300);  // shown here only to judge it over the maze
    }
    return f.screen;
}

Canvas mockTitle(const Canvas& a) {
    Frame f(a);
    Mock m;
    m.title = true;
    drawBoard(f, m);
    drawLabels(f, 450);
    f.draw(atlas::TitleLogo, 48, 76);
    f.draw(atlas::StartItem, 128, 242);
    f.draw(atlas::TitleQuitItem, 182, 266);
    f.draw(atlas::MenuCursor, 104, 242);
    f.draw(atlas::TitleFooter, 74, 430);
    f.draw(atlas::GameOverMessage, 122, 330);  // shown here only to judge it over the maze
    return f.screen;
}

// The top right of the board in every pattern, where all four cut sizes meet.
Canvas mockPatterns(const Canvas& a) {
    Canvas out(5 * 200, 2 * 110);
    for (int k = 0; k < 10; ++k) {
        Frame f(a);
        Mock m;
        m.pattern = k;
        m.title = k == 0;
        m.layout = kLayout1;
        drawBoard(f, m);
        Canvas crop(200, 110);
        for (int y = 0; y < 110; ++y)
            for (int x = 0; x < 200; ++x) crop.set(x, y, f.screen.get(400 + x, 0 + y));
        out.paste(crop, (k % 5) * 200, (k / 5) * 110);
    }
    return out;
}

// ---- contact sheet ----------------------------------------------------------
struct Named {
    std::string name;
    AtlasRect r;
};

// Pose cells are labelled only for species 0, with a direction letter (R, L, U, D) plus the frame;
// color cells get C1 to C3, or UN for color 5. Digits get no label.
std::vector<Named> regions() {
    std::vector<Named> v;
    for (int k = 0; k < 10; ++k) v.push_back({"P" + std::to_string(k), atlas::StagePattern(k, 20, 20)});
    v.push_back({"FLOORTILE", atlas::FloorTile});
    v.push_back({"HO", atlas::HWallOpen});
    v.push_back({"HP", atlas::HWallPlain});
    v.push_back({"HS", atlas::HWallStyled(1)});
    v.push_back({"VO", atlas::VWallOpen});
    v.push_back({"VP", atlas::VWallPlain});
    v.push_back({"VS", atlas::VWallStyled(1)});
    v.push_back({"PP", atlas::PostPlain});
    v.push_back({"PI", atlas::PostInner});
    v.push_back({"PS", atlas::PostStyled(1)});
    v.push_back({"PANELBOXTOP", atlas::PanelBoxTop});
    v.push_back({"PANELBOXQUEUE", atlas::PanelBoxQueue});
    v.push_back({"PANELBOXLIVES", atlas::PanelBoxLives});
    v.push_back({"PANELBOXCHART", atlas::PanelBoxChart});
    const char* dirs = "RLUD";
    for (int s = 0; s < 8; ++s) {
        for (int d = 0; d < 4; ++d)
            for (int fr = 0; fr < 3; ++fr)
                v.push_back(
                    {s == 0 ? std::string(1, dirs[d]) + std::to_string(fr) : "", atlas::CreaturePoseLayer(s, d, fr)});
        for (int c : {1, 2, 3, 5})
            v.push_back({s == 0 ? (c == 5 ? std::string("UN") : "C" + std::to_string(c)) : "",
                         atlas::CreatureColorLayer(s, c)});
    }
    for (int p = 0; p < 3; ++p) v.push_back({"PICKUP" + std::to_string(p), atlas::PickupIcon(p)});
    for (int c = 1; c <= 3; ++c) {
        v.push_back({"T" + std::to_string(c), atlas::ChartIconTop(c)});
        v.push_back({"L" + std::to_string(c), atlas::ChartIconLeft(c)});
        v.push_back({"R" + std::to_string(c), atlas::ChartIconRight(c)});
    }
    v.push_back({"ARROWLEFT", atlas::ChartArrowLeft});
    v.push_back({"ARROWRIGHT", atlas::ChartArrowRight});
    v.push_back({"STAGELABEL", atlas::StageLabel});
    v.push_back({"TIMELABEL", atlas::TimeLabel});
    v.push_back({"SCORELABEL", atlas::ScoreLabel});
    v.push_back({"HIGHSCORELABEL", atlas::HighScoreLabel});
    for (int n = 0; n < 10; ++n) v.push_back({"", atlas::SmallDigit(n)});
    for (int n = 0; n < 10; ++n) v.push_back({"", atlas::LargeDigit(n)});
    v.push_back({"LIFEICONS 2", atlas::LifeIcons(2)});
    v.push_back({"STAGEWORD", atlas::StageWord});
    v.push_back({"CLEARMESSAGE", atlas::ClearMessage});
    v.push_back({"GAMEOVERMESSAGE", atlas::GameOverMessage});
    v.push_back({"TITLELOGO", atlas::TitleLogo});
    v.push_back({"STARTITEM", atlas::StartItem});
    v.push_back({"TITLEQUITITEM", atlas::TitleQuitItem});
    v.push_back({"TITLEFOOTER", atlas::TitleFooter});
    v.push_back({"CURSOR", atlas::MenuCursor});
    v.push_back({"PAUSEHEADING", atlas::PauseHeading});
    v.push_back({"RESUMEITEM", atlas::ResumeItem});
    v.push_back({"PAUSEQUITITEM", atlas::PauseQuitItem});
    return v;
}

// Each sheet pixel shows atlas pixel (x/2, y/2) blended over a checker of 8 x 8 sheet-pixel
// squares, so transparent atlas pixels show the checker. Only atlas pixels with x < 1000 and y <
// 530 appear.
Canvas contactSheet(const Canvas& a) {
    const int scale = 2, w = 1000, h = 530;
    Canvas sheet(w * scale, h * scale);
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x) {
            bool dark = ((x / 8) + (y / 8)) % 2;
            uint32_t bg = dark ? 0xFF8C8C94u : 0xFFA8A8B0u;
            uint32_t t = a.get(x / scale, y / scale);
            sheet.set(x, y, bg);
            sheet.blend(x, y, t);
        }
    art::TextStyle label;
    label.scaleX = label.scaleY = 1;
    label.top = 0xFFFEFEFAu, label.bottom = 0xFFFFF0A0u;
    const uint32_t edge = 0xFFFF30C0u;
    for (const Named& n : regions()) {
        // The frame lies one sheet pixel before the scaled left and top, and on the scaled right
        // and bottom. The label is blended just inside the frame's corner.
        int l = n.r.left * scale - 1, t = n.r.top * scale - 1, r = n.r.right * scale, b = n.r.bottom * scale;
        for (int x = l; x <= r; ++x) sheet.set(x, t, edge), sheet.set(x, b, edge);
        for (int y = t; y <= b; ++y) sheet.set(l, y, edge), sheet.set(r, y, edge);
        if (!n.name.empty()) sheet.blendOver(art::renderText(n.name, label), l + 2, t + 2);
    }
    return sheet;
}

}  // namespace

// Exits with 2 on wrong usage and 1 if the atlas cannot be loaded. The && chain stops at the first
// PNG that fails to save, and the result is 1 then. Play uses pattern 1 with player color 2; pause
// uses pattern 7 with color 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ATLAS_PNG OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    Canvas a;
    if (!art::loadAtlasAsDrawn(argv[1], a)) return 1;
    std::string dir = argv[2];
    bool ok = art::savePng(contactSheet(a), dir + "/atlas-contact-sheet.png") &&
              art::savePng(mockTitle(a), dir + "/mock-title.png") &&
              art::savePng(mockPlay(a, false, 1, 2), dir + "/mock-play.png") &&
              art::savePng(mockPlay(a, true, 7, 1), dir + "/mock-pause.png") &&
              art::savePng(mockPatterns(a), dir + "/mock-patterns.png");
    return ok ? 0 : 1;
}
