// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The game's colors in one place, so every picture agrees.
#pragma once

#include <cstdint>

namespace art::pal {

constexpr uint32_t Ink = 0xFF1B1230u;  // outlines
constexpr uint32_t InkSoft = 0xFF3A2C52u;
constexpr uint32_t White = 0xFFFEFEFAu;  // never the exact key
constexpr uint32_t EyeWhite = 0xFFF6F4EEu;
constexpr uint32_t Pupil = 0xFF1B1230u;
constexpr uint32_t Cream = 0xFFF6E6C4u;
constexpr uint32_t CreamDark = 0xFFD8BC8Cu;
constexpr uint32_t Beak = 0xFFFFA020u;
constexpr uint32_t BeakDark = 0xFFC86A10u;
constexpr uint32_t Pink = 0xFFF49AB4u;
constexpr uint32_t Metal = 0xFFB8C0D0u;
constexpr uint32_t MetalDark = 0xFF6E7890u;
constexpr uint32_t MetalLight = 0xFFE4EAF4u;
constexpr uint32_t Gold = 0xFFFFD040u;
constexpr uint32_t GoldLight = 0xFFFFF2A0u;
constexpr uint32_t GoldDark = 0xFFD88A10u;
// The see-through plates under the menus' lines and the title's footer.
constexpr uint32_t PlateFill = 0xD8141834u;
constexpr uint32_t PlateRim = 0xE86A78C8u;
// Small print: cream letters.
constexpr uint32_t CreamTop = 0xFFFEF6D8u;
constexpr uint32_t CreamBottom = 0xFFE8D090u;

// Body tones of a creature color: light, base, dark.
struct Tones {
    uint32_t light, base, dark;
};

// The three contest colors are told apart by lightness first (blue darkest,
// green lightest, about 18 L* between neighbours) and by hue second, with a
// crimson red and a deep blue chosen so that no pair comes within 40 CIE76 of
// another under protanopia, deuteranopia or tritanopia. All three fills keep
// 3:1 against the maze floor, so a can of any color stands out; each carries
// a marking at over 3:1 against its own fill (pale on red and blue, dark on
// green, so the three also differ in their pattern of light and dark).
// The player's own warm tone for the life icons and the window icon.
constexpr Tones PlayerTan{0xFFFFE2A8u, 0xFFF2B45Au, 0xFFB06E24u};

// Index by CreatureColor: 1, 2, 3 the three contest colors, 5 the queue's grey;
// 0 (never a creature's color) gives the player's tan for the icons.
inline Tones tonesOf(int color) {
    switch (color) {
        case 0: return PlayerTan;
        case 1: return {0xFFD24C7Eu, 0xFFA01C50u, 0xFF620C32u};   // red
        case 2: return {0xFF78C832u, 0xFF389800u, 0xFF1C5800u};   // green
        case 3: return {0xFF4A46D8u, 0xFF180C94u, 0xFF0A0458u};   // blue
        default: return {0xFFD6D6DEu, 0xFFA2A2B0u, 0xFF686878u};  // grey
    }
}

// The marking drawn over each contest color's fill (stripes, dots, zigzags).
inline uint32_t markingOf(int color) {
    switch (color) {
        case 1: return 0xFFFF8C88u;  // coral
        case 2: return 0xFF0C3A00u;  // deep green
        case 3: return 0xFFA4BCFFu;  // pale periwinkle
        default: return tonesOf(color).light;
    }
}

}  // namespace art::pal
