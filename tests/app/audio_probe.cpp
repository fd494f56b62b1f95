// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reads what SDL's disk audio driver captured of the game (float stereo at 44.1 kHz, as the
// game opens its device) for the windowed tests.
//   audio_probe level FILE SECONDS   prints "rms DB peak DB" (dBFS) of the SECONDS after the first
//                                    sound, or "silent"; exit 1 when less than that was captured
//   audio_probe same A B SECONDS     exit 0 when the SECONDS after each file's first sound are the
//                                    same, bit for bit
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

std::vector<float> readSamples(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The first sample that is not silence, or the end.
size_t onset(const std::vector<float>& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == 0.0f) ++i;
    return i - i % 2;  // the frame's left sample
}

double decibels(double value) { return value > 0 ? 20 * std::log10(value) : -999; }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "level") == 0) {
        const std::vector<float> s = readSamples(argv[2]);
        const size_t from = onset(s), count = size_t(std::atof(argv[3]) * kRate) * 2;
        if (from == s.size()) {
            std::printf("silent\n");
            return 0;
        }
        if (s.size() - from < count) {
            std::printf("too short: %zu frames after the first sound\n", (s.size() - from) / 2);
            return 1;
        }
        double sum = 0, peak = 0;
        for (size_t i = from; i < from + count; ++i) {
            sum += double(s[i]) * s[i];
            peak = std::fmax(peak, std::fabs(double(s[i])));
        }
        std::printf("rms %.2f peak %.2f\n", decibels(std::sqrt(sum / double(count))), decibels(peak));
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "same") == 0) {
        const std::vector<float> a = readSamples(argv[2]), b = readSamples(argv[3]);
        const size_t fromA = onset(a), fromB = onset(b), count = size_t(std::atof(argv[4]) * kRate) * 2;
        if (a.size() - fromA < count || b.size() - fromB < count) return 1;
        return std::memcmp(a.data() + fromA, b.data() + fromB, count * sizeof(float)) == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "usage: audio_probe level FILE SECONDS | same A B SECONDS\n");
    return 2;
}
