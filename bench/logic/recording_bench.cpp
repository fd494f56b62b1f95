// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What recording adds to a pass of the loop: the same headless passes of play with and
// without the game recorder watching, its recordings written to a temporary file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/platform.h"
#include "game/frame_driver.h"
#include "game/game_recorder.h"
#include "game/initial_state.h"
#include "input/key_codes.h"
#include "rules/random.h"

namespace {

struct HeadlessPlay {
    uint32_t tick = 1000;
    uint32_t pass = 0;
    uint8_t keys[256] = {};
    HeadlessPlay() {
        game = GameState{};
        resetPlatform();
        platform.readTick = [this] { return tick; };
        platform.readKeyboard = [this](uint8_t out[256]) {
            std::copy(keys, keys + 256, out);
            return true;
        };
        game.appActive = 1;
        game.lastTick = tick;
        seedRandom(7);
        initGameState();
    }
    // Start from the title, then walk the arrows in turn; the clock wobbles like a real one.
    void step() {
        ++pass;
        tick += 10 + (pass * 7919u) % 3;
        std::fill(keys, keys + 256, 0);
        if (game.scene == Scene::Title) {
            keys[KeyCode::Return] = pass % 2;
        } else {
            const uint8_t arrows[] = {KeyCode::Left, KeyCode::Up, KeyCode::Right, KeyCode::Down};
            keys[arrows[(pass / 40) % 4]] = 1;
        }
        runLoopPass();
    }
};

void BM_LoopPass(benchmark::State& state) {
    HeadlessPlay play;
    for (auto _ : state) play.step();
    resetPlatform();
}
BENCHMARK(BM_LoopPass);

void BM_LoopPassRecorded(benchmark::State& state) {
    char dir[] = "/tmp/pimble-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    HeadlessPlay play;
    GameRecorder recorder("bench");
    int files = 0;
    recorder.openRecording = [&](RecordingWriter& writer) {
        return writer.openFile(std::string(dir) + "/" + std::to_string(files++) + ".pimrec");
    };
    recorder.attach();
    for (auto _ : state) play.step();
    recorder.detach();
    state.counters["recordings"] = files;
    resetPlatform();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_LoopPassRecorded);

// Encoding, which runs a piece of passes at a time (every 10 s of play, and for the last piece
// at a game's end), sealed with its checksum: the time per pass, jittery clock and a message now
// and then.
void BM_EncodePasses(benchmark::State& state) {
    std::vector<RecordedPass> passes;
    for (uint32_t i = 0; i < 16384; ++i)
        passes.push_back(i % 17 == 0 ? RecordedPass{PassBits::Handled | PassBits::Active, 0}
                                     : RecordedPass{PassBits::Active | PassBits::KeyboardRead, 10 + (i * 7919u) % 4});
    for (auto _ : state) {
        RecordingWriter writer;
        for (const RecordedPass& pass : passes) writer.add(pass);
        writer.finish(0, 0);
        benchmark::DoNotOptimize(writer.bytes().size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(passes.size()));
}
BENCHMARK(BM_EncodePasses)->Unit(benchmark::kMicrosecond);

}  // namespace
