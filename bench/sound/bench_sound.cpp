// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Audio CPU per second of output, and the cost of loading the sound font and
// the fourteen sounds at start-up.
#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "sound/sound_engine.h"
#include "sound/sound_system.h"

namespace {

const std::string kRunDir = PIMBLE_RUN_DIR;

void BM_LoadSoundFont(benchmark::State& state) {
    std::string font = findSoundFont();
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    for (auto _ : state) {
        fluid_settings_t* settings = new_fluid_settings();
        fluid_synth_t* synth = new_fluid_synth(settings);
        int id = fluid_synth_sfload(synth, font.c_str(), 1);
        benchmark::DoNotOptimize(id);
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    state.SetLabel(font);
}
BENCHMARK(BM_LoadSoundFont)->Unit(benchmark::kMillisecond);

// The whole engine: synth, sound font, four pieces and ten effects.
void BM_CreateSoundEngine(benchmark::State& state) {
    std::string font = findSoundFont();
    for (auto _ : state) {
        SoundEngine* engine = createSoundEngine(font.c_str(), kRunDir.c_str());
        benchmark::DoNotOptimize(engine);
        destroySoundEngine(engine);
    }
}
BENCHMARK(BM_CreateSoundEngine)->Unit(benchmark::kMillisecond);

// One second of output through the device callback in 1024-frame buffers,
// with a piece playing and an effect every quarter second. The time per
// iteration is the audio CPU per second of output. (The title, argument 0,
// ends after its first 28 s, so most of its iterations measure the idle mix.)
void BM_RenderOneSecond(benchmark::State& state) {
    const int32_t music = int32_t(state.range(0));
    SoundEngine* engine = createSoundEngine(findSoundFont().c_str(), kRunDir.c_str());
    engineHandleCue(engine, music);
    std::vector<uint8_t> buffer(1024 * 2 * sizeof(float));
    int32_t effect = SoundCue::CursorMove;
    for (auto _ : state) {
        for (int frames = 0; frames < kOutputRate; frames += 1024) {
            if (frames % 11025 < 1024) {
                enginePostCommand(engine, {SoundCommandKind::PlayCue, effect});
                effect = effect == SoundCue::StageClear ? SoundCue::CursorMove : effect + 1;
            }
            soundCallback(engine, buffer.data(), int(buffer.size()));
        }
        benchmark::ClobberMemory();
    }
    // Seconds of CPU per second of output, as a percentage of one core.
    state.counters["percent_of_one_core"] = benchmark::Counter(
        double(state.iterations()) / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    destroySoundEngine(engine);
}
BENCHMARK(BM_RenderOneSecond)
    ->Arg(SoundCue::StageMusic1)
    ->Arg(SoundCue::StageMusic2)
    ->Arg(SoundCue::StageMusic3)
    ->Arg(SoundCue::TitleMusic)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
