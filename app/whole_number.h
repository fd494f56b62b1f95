// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A whole number as players type it in an option or a settings line.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>

// A whole number in [low, high] and nothing else: no spaces, no sign but a leading minus, no
// digits past what any range here needs.
inline bool parseWholeNumber(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 6) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])) && !(i == 0 && text[i] == '-')) return false;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}
