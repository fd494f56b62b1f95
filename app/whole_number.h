// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A whole number as players type it in an option or a settings line.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>

// A whole number in [low, high] written in digits alone: no sign, no spaces, nothing empty,
// no more digits than any range here needs. No range here goes below 0, and a lone "-" must
// not pass for 0.
inline bool parseWholeNumber(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 6) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}
