// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The list of state fields that the digest and the recordings walk must cover every byte of
// GameState but the platform objects and the padding the compiler puts between fields. A field
// added to the record and forgotten in the list would silently drop out of both.
#include "game/state_fields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/game_state.h"

namespace {

struct Span {
    size_t offset, size;
};

// Where a visit lands in the record.
struct SpanCollector {
    const GameState& base;
    std::vector<Span>& spans;
    template <typename T>
    void operator()(const T& field) {
        const auto at = reinterpret_cast<const unsigned char*>(&field) - reinterpret_cast<const unsigned char*>(&base);
        spans.push_back({size_t(at), sizeof field});
    }
};

// The fields the list leaves out on purpose: the platform objects, made at start-up and
// never part of a game's state.
std::vector<Span> platformObjects(const GameState& g) {
    std::vector<Span> spans;
    SpanCollector collect{g, spans};
    collect(g.mainWindow), collect(g.graphics), collect(g.inputDevices), collect(g.sound);
    return spans;
}

// The bytes of the record that no field's start value writes: the padding. The record is made
// twice, over memory filled with two patterns; a byte that keeps its pattern both times is
// padding (every field has a start value, so every other byte is written).
std::vector<bool> paddingBytes() {
    alignas(GameState) static unsigned char first[sizeof(GameState)], second[sizeof(GameState)];
    std::memset(first, 0xAA, sizeof first);
    std::memset(second, 0x55, sizeof second);
    new (first) GameState;
    new (second) GameState;
    std::vector<bool> padding(sizeof(GameState));
    for (size_t i = 0; i < sizeof(GameState); ++i) padding[i] = first[i] == 0xAA && second[i] == 0x55;
    return padding;
}

// What is wrong with the cover of the record by `visited` and the platform objects: a field
// outside it, bytes visited twice, and bytes that are neither visited nor padding.
std::vector<std::string> coverProblems(const GameState& g, const std::vector<Span>& visited) {
    std::vector<std::string> problems;
    std::vector<int> visits(sizeof(GameState), 0);
    std::vector<Span> all = visited;
    for (const Span& s : platformObjects(g)) all.push_back(s);
    for (const Span& s : all) {
        if (s.offset + s.size > sizeof(GameState)) {
            problems.push_back("a field at byte " + std::to_string(s.offset) + " lies outside the record");
            continue;
        }
        for (size_t i = s.offset; i < s.offset + s.size; ++i) ++visits[i];
    }
    const std::vector<bool> padding = paddingBytes();
    for (size_t start = 0; start < visits.size();) {
        size_t end = start + 1;
        if (visits[start] > 1) {
            problems.push_back("byte " + std::to_string(start) + " is visited twice");
        } else if (visits[start] == 0 && !padding[start]) {
            while (end < visits.size() && visits[end] == 0 && !padding[end]) ++end;
            problems.push_back("bytes " + std::to_string(start) + " to " + std::to_string(end - 1) +
                               " belong to no listed field");
        }
        start = end;
    }
    return problems;
}

std::vector<Span> listedFields(const GameState& g) {
    std::vector<Span> spans;
    visitStateFields(g, SpanCollector{g, spans});
    return spans;
}

TEST(StateFields, TheListCoversEveryByteOfTheRecordButPaddingAndPlatformObjects) {
    const GameState g;
    const std::vector<Span> fields = listedFields(g);
    size_t covered = 0;
    for (const Span& s : fields) covered += s.size;
    for (const Span& s : platformObjects(g)) covered += s.size;
    size_t padding = 0;
    for (bool p : paddingBytes()) padding += p;
    std::printf("%zu fields: %zu bytes, with the platform objects; %zu bytes of padding; %zu in all\n", fields.size(),
                covered, padding, sizeof(GameState));
    EXPECT_EQ(covered + padding, sizeof(GameState));
    const std::vector<std::string> problems = coverProblems(g, fields);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

// Leaving any one field out of the list, wherever it lies (among fields of its own size,
// before padding, at the record's end), is caught.
TEST(StateFields, ForgettingAnyOneFieldIsCaught) {
    const GameState g;
    const std::vector<Span> fields = listedFields(g);
    ASSERT_FALSE(fields.empty());
    for (size_t left = 0; left < fields.size(); ++left) {
        std::vector<Span> planted = fields;
        planted.erase(planted.begin() + std::ptrdiff_t(left));
        EXPECT_FALSE(coverProblems(g, planted).empty())
            << "the field at byte " << fields[left].offset << " was left out unnoticed";
    }
    std::vector<Span> twice = fields;
    twice.push_back(fields[fields.size() / 2]);
    EXPECT_FALSE(coverProblems(g, twice).empty()) << "a field listed twice went unnoticed";
}

}  // namespace
