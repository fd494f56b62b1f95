// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Listening to the built effect files: their samples, and the power spectrum
// of a stretch of them.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <utility>
#include <vector>

constexpr double kSpectrumPi = 3.14159265358979323846;

// A mono 16-bit effect file of the run directory as samples in -1..1 (empty when unreadable).
inline std::vector<double> loadMono(const std::string& file) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    std::vector<double> s;
    if (!SDL_LoadWAV((std::string(PIMBLE_RUN_DIR) + "/" + file).c_str(), &spec, &data, &bytes)) return s;
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.freq, 44100);
    for (size_t i = 0; i < bytes / 2; ++i) s.push_back(reinterpret_cast<const int16_t*>(data)[i] / 32768.0);
    SDL_FreeWAV(data);
    return s;
}

inline void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * kSpectrumPi / double(length));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

// Power by frequency of samples [from, to) at 44.1 kHz, zero-padded to at least
// `minLength` samples (finer bins): the stretch weighs flat (its start counts as
// much as its end), with 20 ms tapers where it cuts into sound.
struct Spectrum {
    std::vector<double> power;  // bins 0 to n / 2
    double binHz = 0;
};

inline Spectrum powerSpectrum(const std::vector<double>& s, size_t from, size_t to, size_t minLength = 0) {
    size_t n = 1;
    while (n < std::max(to - from, minLength)) n <<= 1;
    std::vector<std::complex<double>> a(n, 0.0);
    const size_t taper = 882;
    for (size_t i = from; i < to; ++i) {
        size_t edge = std::min(i - from, to - 1 - i);
        double weight = edge < taper ? 0.5 - 0.5 * std::cos(kSpectrumPi * double(edge) / double(taper)) : 1.0;
        a[i - from] = s[i] * weight;
    }
    fft(a);
    Spectrum out;
    out.binHz = 44100.0 / double(n);
    for (size_t bin = 0; bin <= n / 2; ++bin) out.power.push_back(std::norm(a[bin]));
    return out;
}

// A frequency as a MIDI key number (69 is A4, 440 Hz; 12 to the octave).
inline double keyOf(double hz) { return 69 + 12 * std::log2(hz / 440.0); }
