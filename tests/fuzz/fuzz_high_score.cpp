// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Any bytes as "high.dat" (the last two also give the score in memory): the load gives a score
// in 0..65535 or none, and the save leaves exactly two bytes holding the larger of the two.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/game_state.h"
#include "rules/high_score.h"
#include "tests/fuzz/fuzz_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDirectory directory("pimble-fuzz-high", "high.dat");
    std::ofstream("high.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), long(size));
    game.highScore = 0;
    loadHighScore();
    const int32_t stored = size >= 2 ? data[0] * 256 + data[1] : 0;
    if (game.highScore != stored) std::abort();
    game.highScore = size >= 4 ? data[size - 2] * 256 + data[size - 1] : 0;
    const int32_t expected = std::max(stored, game.highScore);
    saveHighScore();
    std::ifstream in("high.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != 2 || uint8_t(bytes[0]) * 256 + uint8_t(bytes[1]) != expected) std::abort();
    return 0;
}
