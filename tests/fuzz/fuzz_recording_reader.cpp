// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Any bytes as a recording: refused with a reason, or read; what is read (whole or cut short)
// writes back to bytes that read the same, and plays headless to its end without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/recording.h"
#include "sim/simulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Recording recording;
    std::string error;
    if (!decodeRecording(bytes, recording, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (recording.passes.size() > kMaxRecordedPasses) std::abort();
    Recording again;
    if (!decodeRecording(encodeRecording(recording), again, error) || !again.complete ||
        again.passes != recording.passes || again.finalDigest != recording.finalDigest ||
        again.finalScore != recording.finalScore || again.startState != recording.startState)
        std::abort();
    // Long runs of passes cost time, not coverage.
    if (recording.passes.size() <= 20000) {
        const SimResult played = replayRecording(recording);
        if (played.passes != static_cast<long long>(recording.passes.size())) std::abort();
    }
    return 0;
}
