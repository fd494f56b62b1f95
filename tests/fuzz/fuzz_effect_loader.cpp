// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Any bytes as a WAV effect: refused, or converted to whole frames of float stereo within
// the length an effect may have.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/effect_file.h"
#include "sound/sequencer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<float> samples;
    if (!decodeEffect(std::vector<uint8_t>(data, data + size), samples)) return 0;
    if (samples.empty() || samples.size() % 2 != 0) std::abort();
    // The converter may round the length up a little; never by much.
    if (samples.size() / 2 > size_t((kEffectMaxSeconds + 1) * kOutputRate)) std::abort();
    return 0;
}
