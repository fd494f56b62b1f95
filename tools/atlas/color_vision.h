// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Color as people see it: sRGB to CIELAB, CIE76 color difference, WCAG contrast
// ratio, and how a pixel looks with each kind of dichromacy (Machado, Oliveira
// and Fernandes 2009, full severity: one 3 x 3 matrix on linear RGB each).
// Shared by the art test and the color-vision preview.
#pragma once

#include <array>
#include <cstdint>

namespace art::cv {

enum class Vision { Normal, Protan, Deutan, Tritan };
constexpr std::array<Vision, 4> kVisions{Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan};
const char* nameOf(Vision v);

using Linear = std::array<double, 3>;

struct Lab {
    double L, a, b;
};

// 8-bit sRGB channel to linear light and back (rounded, clamped).
double toLinear(uint32_t channel);
uint32_t toSrgb(double linear);

Linear linearOf(uint32_t argb);
// The linear color as seen with the given vision, clamped to the gamut.
Linear simulate(const Linear& rgb, Vision v);
// The pixel as seen with the given vision; alpha is kept.
uint32_t simulatePixel(uint32_t argb, Vision v);

// CIELAB (D65 white) of the pixel as seen with the given vision.
Lab labOf(uint32_t argb, Vision v = Vision::Normal);
double deltaE76(const Lab& p, const Lab& q);
// The CIE76 difference of two pixels as seen with the given vision.
double difference(uint32_t p, uint32_t q, Vision v);
double chroma(const Lab& p);

// WCAG relative luminance and contrast ratio (1 to 21).
double relativeLuminance(uint32_t argb);
double contrastRatio(uint32_t p, uint32_t q);

}  // namespace art::cv
