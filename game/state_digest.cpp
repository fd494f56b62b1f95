// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/state_digest.h"

#include <cstddef>

#include "game/state_fields.h"

namespace {

// FNV-1a over the fields one by one (never over padding).
struct Digest {
    uint64_t value = 1469598103934665603ULL;
    template <typename T>
    void operator()(const T& field) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&field);
        for (size_t i = 0; i < sizeof field; ++i) value = (value ^ p[i]) * 1099511628211ULL;
    }
};

}  // namespace

uint64_t gameStateDigest() {
    Digest d;
    visitStateFields(static_cast<const GameState&>(game), d);
    return d.value;
}
