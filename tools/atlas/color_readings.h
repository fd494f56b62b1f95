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

// A stage pattern's border color: the mean of its 20 x 20 cut in sRGB.
uint32_t patternBorder(const Canvas& atlas, int pattern);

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

std::string hex(uint32_t argb);

}  // namespace art::readings
