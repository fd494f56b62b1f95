// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/state_snapshot.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "game/state_fields.h"
#include "rules/creatures.h"

namespace {

// Signed numbers as zigzag varints (most are small), flags as bytes, floats bit for bit.
struct Writer {
    // The writer appends to the caller's vector in the field order that visitStateFields sets.
    std::vector<uint8_t>& out;
    // Unsigned varint, low 7 bits first, with the high bit marking that more bytes follow. 300 is
    // written as 0xAC 0x02.
    void varint(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    // Zigzag folds the sign into the low bit: 0→0, -1→1, 1→2, -2→3. Small negatives therefore also
    // take one byte.
    void operator()(const int32_t& v) { varint((static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31)); }
    void operator()(const uint32_t& v) { varint(v); }
    void operator()(const uint8_t& v) { out.push_back(v); }
    // Floats are written as their four raw bytes, low byte first, so NaN and infinity pass through
    // unchanged. Range checks happen only when decoding.
    void operator()(const float& v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    // Fixed eight bytes, low first, with no varint, for values such as the random state whose high
    // bits are usually set.
    void operator()(const uint64_t& v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// Reading past the end yields zeros and clears ok instead of stopping. The whole visit runs, and
// ok is checked once afterwards.
struct Reader {
    const std::vector<uint8_t>& in;
    size_t at = 0;
    bool ok = true;
    uint8_t byte() {
        if (at >= in.size()) {
            ok = false;
            return 0;
        }
        return in[at++];
    }
    // For 32-bit fields, five bytes give 35 bits. A fifth byte that still has its continuation bit
    // fails, and the caller rejects anything above 0xFFFFFFFF.
    uint64_t varint(int maxBytes) {
        uint64_t v = 0;
        for (int i = 0; i < maxBytes; ++i) {
            const uint8_t b = byte();
            v |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) return v;
        }
        ok = false;
        return 0;
    }
    void operator()(int32_t& v) {
        const uint64_t z = varint(5);
        if (z > 0xFFFFFFFFu) ok = false;
        const uint32_t u = static_cast<uint32_t>(z);
        // This undoes the zigzag: u=3 gives 1 ^ 0xFFFFFFFF, which is -2.
        v = static_cast<int32_t>((u >> 1) ^ (0u - (u & 1)));
    }
    void operator()(uint32_t& v) {
        const uint64_t z = varint(5);
        if (z > 0xFFFFFFFFu) ok = false;
        v = static_cast<uint32_t>(z);
    }
    void operator()(uint8_t& v) { v = byte(); }
    void operator()(float& v) {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(byte()) << (8 * i);
        std::memcpy(&v, &bits, 4);
    }
    void operator()(uint64_t& v) {
        v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(byte()) << (8 * i);
    }
};

// Both bounds are inclusive.
bool within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool isFlag(uint8_t v) { return v <= 1; }

// What the game needs of a state to run on from it without reading outside its tables: the
// values that index tables or bound loops in range, the clocks finite, and every creature
// that may start a step standing inside the maze. Any state of a real game passes.
std::string unplayable(const GameState& s) {
    // Returns an empty string for a playable state, otherwise the name of the first failed check.
    // decodeStartState puts that name in its error.
    if (!(s.scene == Scene::Title || s.scene == Scene::Play || s.scene == Scene::Pause)) return "scene";
    if (!(s.nextScene == Scene::Title || s.nextScene == Scene::Play || s.nextScene == Scene::Pause))
        return "next scene";
    if (!within(s.fadeState, FadeState::NoFade, FadeState::FadeIn)) return "fade state";
    if (!within(s.menuCursor, 1, 2)) return "menu cursor";
    if (!within(s.stage, 0, 30)) return "stage";
    if (!within(s.score, 0, 65535) || !within(s.highScore, 0, 65535)) return "score";
    if (!within(s.lives, 0, 3)) return "lives";
    if (!within(s.wallStyle, 0, 3)) return "wall style";
    if (!isFlag(s.appActive)) return "active flag";
    const InputState& in = s.input;
    for (uint8_t f :
         {in.leftHeld, in.rightHeld, in.upHeld, in.downHeld, in.confirmHeld, in.upLatch, in.downLatch, in.confirmLatch})
        if (!isFlag(f)) return "input flags";
    for (float v : {s.fadeLevel, s.frameSeconds, s.phase, s.timeLeft, s.introClock, s.clearClock, s.gameOverClock,
                    s.bonusFraction, s.releaseTimer, s.pickupTimer})
        if (!std::isfinite(v)) return "clocks";
    // NaN already failed isfinite. These negated comparisons add the ranges the clocks must lie
    // in.
    if (!(s.fadeLevel >= 0 && s.fadeLevel <= 255) || !(s.phase >= 0 && s.phase < 1e6f)) return "clocks";
    if (!(s.timeLeft >= 0 && s.timeLeft < 1000)) return "time left";
    if (!within(s.creatureSlots, 0, kCreatureTableSize) || !within(s.creatureCount, 0, kCreatureTableSize - 1) ||
        !within(s.activeLimit, 0, kCreatureTableSize - 1))
        return "creature counts";
    if (!within(s.pickupSlots, 0, kPickupTableSize)) return "pickup count";
    for (int k = 0; k < kCreatureTableSize; ++k) {
        const Creature& c = s.creatures[k];
        for (float v : {c.x, c.y, c.speed, c.rise, c.opacity, c.targetX, c.targetY})
            if (!std::isfinite(v) || std::fabs(v) > 1e6f) return "creature position";
        if (!within(c.state, CreatureState::Absent, CreatureState::Rising) || !within(c.species, 0, 7) ||
            !(within(c.color, 1, 3) || c.color == CreatureColor::Uncolored) ||
            !within(c.direction, Direction::Right, Direction::Down) || !within(c.moving, 0, 1) ||
            !within(c.alertness, 0, 1000))
            return "creature";
        // Only creatures that are Active or FadingIn must stand in a maze cell. Creatures in other
        // states need only the finite, bounded coordinates checked above.
        if (c.state == CreatureState::Active || c.state == CreatureState::FadingIn) {
            const Cell cell = cellOf(c.x, c.y);
            if (!within(cell.column, 1, kMazeSize) || !within(cell.row, 1, kMazeSize))
                return "creature outside the maze";
        }
    }
    for (int i = 0; i < kPickupTableSize; ++i) {
        const Pickup& p = s.pickups[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.rise)) return "pickup";
        if (!within(p.state, CreatureState::Absent, CreatureState::Rising) || !within(p.kind, 0, 2)) return "pickup";
    }
    for (const auto& line : s.hWalls)
        for (int32_t wall : line)
            if (!within(wall, 0, 1)) return "walls";
    for (const auto& line : s.vWalls)
        for (int32_t wall : line)
            if (!within(wall, 0, 1)) return "walls";
    // Each row and column must have its border walls set, so no step can leave the maze.
    for (int n = 1; n <= kMazeSize; ++n)
        if (s.hWalls[n][1] != 1 || s.hWalls[n][kMazeSize + 1] != 1 || s.vWalls[0][n] != 1 ||
            s.vWalls[kMazeSize][n] != 1)
            return "outer walls";
    return "";
}

}  // namespace

// Encodes every visited field with Writer. The bytes hold no length or version of their own.
std::vector<uint8_t> encodeStartState(const GameState& state) {
    std::vector<uint8_t> bytes;
    Writer writer{bytes};
    visitStateFields(state, writer);
    return bytes;
}

// Decodes into a copy of `into`. Fields the visit skips keep their current values, and `into`
// changes only when every check passes.
bool decodeStartState(const std::vector<uint8_t>& bytes, GameState& into, std::string& error) {
    GameState decoded = into;
    Reader reader{bytes};
    visitStateFields(decoded, reader);
    // Trailing bytes are refused just like missing ones.
    if (!reader.ok || reader.at != bytes.size()) {
        error = "its start state is incomplete";
        return false;
    }
    const std::string what = unplayable(decoded);
    if (!what.empty()) {
        error = "its start state is out of range (" + what + ")";
        return false;
    }
    into = decoded;
    return true;
}
