// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Small helpers for looking at the sprite list of a frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "render/sprite_batch.h"

inline bool operator==(const AtlasRect& a, const AtlasRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const AtlasRect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Sprite& s) {
    return out << s.rect << " at (" << s.x << ", " << s.y << ") color " << std::hex << s.color << std::dec;
}

inline bool operator==(const Sprite& a, const Sprite& b) {
    return a.rect == b.rect && a.x == b.x && a.y == b.y && a.color == b.color;
}

// The sprites of the built frame that use the given rectangle, in drawing order.
inline std::vector<Sprite> spritesWith(const AtlasRect& rect) {
    std::vector<Sprite> found;
    for (const Sprite& s : frameBatch)
        if (s.rect == rect) found.push_back(s);
    return found;
}

// The sprites of the built frame whose top edge lies at y.
inline std::vector<Sprite> spritesAtY(float y) {
    std::vector<Sprite> found;
    for (const Sprite& s : frameBatch)
        if (s.y == y) found.push_back(s);
    return found;
}

// The digits n drawn at y, read back from their SmallDigit rectangles, left to right.
inline std::string digitsAtY(float y, float fromX, float toX) {
    std::vector<Sprite> row;
    for (const Sprite& s : frameBatch)
        if (s.y == y && s.x >= fromX && s.x <= toX && s.rect.top == 440) row.push_back(s);
    std::sort(row.begin(), row.end(), [](const Sprite& a, const Sprite& b) { return a.x < b.x; });
    std::string digits;
    for (const Sprite& s : row) digits += static_cast<char>('0' + (s.rect.left - 328) / 16);
    return digits;
}

// Fills the outer ring of walls, as start-up does.
inline void closeOuterWalls() {
    for (int c = 1; c <= 10; ++c) hWall(c, 1) = hWall(c, 11) = 1;
    for (int r = 1; r <= 10; ++r) vWall(0, r) = vWall(10, r) = 1;
}

constexpr int kBoardSprites = 248 + 100 + 220 + 121 + 4;
