// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/atlas/color_vision.h"

#include <algorithm>
#include <cmath>

namespace art::cv {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0.
constexpr Matrix kProtan{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// CIELAB companding with the CIE epsilon and kappa: a cube root above epsilon, and below it a
// linear segment that meets the root there.
double labF(double t) {
    const double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

}  // namespace

const char* nameOf(Vision v) {
    switch (v) {
        case Vision::Normal: return "normal";
        case Vision::Protan: return "protan";
        case Vision::Deutan: return "deutan";
        case Vision::Tritan: return "tritan";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

double toLinear(uint32_t channel) {
    // Keeps only the low byte, so callers pass an ARGB value shifted right to pick a channel.
    double c = (channel & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint32_t toSrgb(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    // Clamping first keeps the result within 0 to 255. For example, linear 0.5 gives 0.735 × 255,
    // which rounds to 188.
    return uint32_t(std::lround(c * 255.0));
}

Linear linearOf(uint32_t argb) { return {toLinear(argb >> 16), toLinear(argb >> 8), toLinear(argb)}; }

Linear simulate(const Linear& rgb, Vision v) {
    if (v == Vision::Normal) return rgb;
    // Normal has already returned, so this picks among the three dichromat matrices only.
    const Matrix& m = v == Vision::Protan ? kProtan : v == Vision::Deutan ? kDeutan : kTritan;
    Linear out{};
    // Each matrix row makes one output channel, and clamping holds the result inside the gamut.
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
    return out;
}

uint32_t simulatePixel(uint32_t argb, Vision v) {
    Linear s = simulate(linearOf(argb), v);
    return (argb & 0xFF000000u) | toSrgb(s[0]) << 16 | toSrgb(s[1]) << 8 | toSrgb(s[2]);
}

Lab labOf(uint32_t argb, Vision v) {
    Linear c = simulate(linearOf(argb), v);
    // Linear sRGB to CIE XYZ. x and z are then divided by the D65 white; Y needs no division
    // because the white's Y is 1.
    double x = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
    double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    double z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
    double fx = labF(x / 0.95047), fy = labF(y), fz = labF(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double deltaE76(const Lab& p, const Lab& q) { return std::hypot(p.L - q.L, p.a - q.a, p.b - q.b); }

double difference(uint32_t p, uint32_t q, Vision v) { return deltaE76(labOf(p, v), labOf(q, v)); }

double chroma(const Lab& p) { return std::hypot(p.a, p.b); }

double relativeLuminance(uint32_t argb) {
    Linear c = linearOf(argb);
    // Alpha is ignored.
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

double contrastRatio(uint32_t p, uint32_t q) {
    double a = relativeLuminance(p), b = relativeLuminance(q);
    // Takes the brighter over the darker, each plus 0.05, so argument order does not matter. White
    // against black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace art::cv
