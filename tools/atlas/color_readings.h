// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The color figures of a built atlas, read from its pixels alone: the fill and
// marking of each contest color, the floor, the stage pattern borders, the
// chart icons and how much of each figure shows its color. The art test holds
// them to their limits; the color-vision preview prints them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/atlas/art_canvas.h"
#include "tools/atlas/color_vision.h"

namespace art::readings {

// Pixels that show in the game: not alpha 0 and not the file's transparent key.
bool visible(uint32_t p);

// The most common visible pixel of a region (0 when it has none).
uint32_t mostCommon(const Canvas& atlas, const AtlasRect& r);

// A contest color (1 to 3) as its creatures wear it. Read from the inside of
// the eight bodies (two pixels clear of their edge, past the rim shading): the
// most common tone is the fill, the next the marking drawn over it.
struct BodyPaint {
    uint32_t fill = 0;
    uint32_t marking = 0;
    double markingShare = 0;  // of the inside pixels
};
BodyPaint bodyPaint(const Canvas& atlas, int color);

// The maze floor's own tone (the floor tile's most common pixel).
uint32_t floorTone(const Canvas& atlas);

// The mean of a region's visible pixels, taken in linear light (0 when it has
// none): the color a small or finely drawn sprite blends into at a glance.
uint32_t meanTone(const Canvas& atlas, const AtlasRect& r);

// A stage pattern's border color: the mean of its 20 x 20 cut.
uint32_t patternBorder(const Canvas& atlas, int pattern);

// The sprites of the maze grid, each with what it must do against the floor:
// a wall stands out, an open slot recedes, a post sits at every crossing.
enum class MazeRole { Wall, OpenSlot, Post };
struct MazePiece {
    const char* name;
    AtlasRect rect;
    MazeRole role;
};
extern const MazePiece kMazePieces[9];
// The floor every maze piece is seen against: the floor tile's mean tone.
uint32_t mazeFloor(const Canvas& atlas);
// WCAG contrast of two tones as seen with the given vision.
double contrastSeen(uint32_t p, uint32_t q, cv::Vision v);

// How much of one figure (species, color layer, pose cell) shows the color:
// color pixels the pose leaves uncovered, out of every visible pixel of the two.
struct ColorShare {
    int shown = 0;
    int visible = 0;
    double share() const { return visible ? double(shown) / visible : 0.0; }
};
ColorShare colorShare(const Canvas& atlas, int species, int color, int direction, int frame);
// The smallest share over the species' four directions and three frames.
ColorShare leastColorShare(const Canvas& atlas, int species, int color);

// The color a chart icon shows: its most common tone that is not one of the
// player figure's own (outline, eyes, snout), so the top icon reads by its body.
uint32_t chartTone(const Canvas& atlas, const AtlasRect& icon);

// Pixels of a region equal to the given tone.
int countTone(const Canvas& atlas, const AtlasRect& r, uint32_t tone);

// The tones a species' figure (its twelve pose cells) is drawn with, each with
// its pixel count, most used first; opaque pixels only.
std::vector<std::pair<uint32_t, int>> poseTones(const Canvas& atlas, int species);

// The color chart box as the game shows it to a player of color c (1 to 3):
// the box with its icons and arrows laid over it at their places.
Canvas chartAsShown(const Canvas& atlas, int color);
// Where a chart piece sits within the box, as the game places it.
struct ChartPlace {
    AtlasRect rect;
    int x, y;
};
ChartPlace chartIconTopPlace(int color);
ChartPlace chartIconLeftPlace(int color);
ChartPlace chartIconRightPlace(int color);
extern const ChartPlace kChartArrowLeftPlace;
extern const ChartPlace kChartArrowRightPlace;

// A word of the game's regular lettering found in a picture, at a whole scale
// (7 px tall at scale 1), searched inside `within`. Its contrast is the WCAG
// ratio between the letters and everything around and between them (the
// picture's pixels in the word's box that are not letter, and a one-pixel ring
// around it), taken between the nearest pair of the two sides.
struct Lettering {
    bool found = false;
    int x = 0, y = 0, scale = 0;
    double contrast = 0;
    int height() const { return 7 * scale; }
};
Lettering findLettering(const Canvas& picture, const AtlasRect& within, const std::string& word);

std::string hex(uint32_t argb);

}  // namespace art::readings
