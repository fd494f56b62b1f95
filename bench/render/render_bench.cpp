// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// CPU per frame of whole title and busy play frames, with the board drawn
// sprite by sprite and with the cached board. Offscreen in the software
// renderer by default; PIMBLE_BENCH_WINDOW=1 draws into a real window with
// SDL's default renderer instead (run it under a display, e.g. xvfb-run).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/graphics_device.h"
#include "render/sprite_batch.h"
#include "tests/render/sample_states.h"
#include "tests/render/synthetic_atlas.h"
#include "tests/support/scratch_dir.h"

namespace {

SDL_Window* benchWindow = nullptr;

// The real atlas when the build has made it, otherwise a noisy made-up one.
std::string atlasForBench() {
    const std::string real = std::string(PIMBLE_RUN_DIR) + "/bitmap.png";
    if (SDL_RWops* file = SDL_RWFromFile(real.c_str(), "rb")) {
        SDL_RWclose(file);
        return real;
    }
    // A private name: a second user's run must not trip over this one's file.
    static ScratchDir scratch("pimble-bench");
    const std::string made = scratch.file("bitmap.png");
    SDL_Surface* surface = makeSyntheticAtlas(11);
    saveAtlasPng(surface, made);
    SDL_FreeSurface(surface);
    return made;
}

bool openDevice() {
    const std::string path = atlasForBench();
    const char* window = std::getenv("PIMBLE_BENCH_WINDOW");
    if (window && std::string(window) == "1") {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        benchWindow = SDL_CreateWindow("Pimbleroo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                       kScreenHeight, SDL_WINDOW_SHOWN);
        if (!benchWindow) return false;
        // initGraphics reads "bitmap.png" from the current directory.
        const std::string dir = path.substr(0, path.rfind('/'));
        const std::string copy = dir + "/bitmap.png";
        if (path != copy) std::rename(path.c_str(), copy.c_str());
        if (chdir(dir.c_str()) != 0) return false;
        return initGraphics(benchWindow) == 0;
    }
    return initOffscreenGraphics(path.c_str()) == 0;
}

void runFrames(benchmark::State& state, void (*setState)(), bool cached) {
    if (!game.graphics && !openDevice()) {
        state.SkipWithError("no graphics device");
        return;
    }
    setState();
    setBoardCacheEnabled(cached);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(game.graphics->renderer, &info);
    state.SetLabel(info.name);
    size_t sprites = 0;
    for (auto _ : state) {
        invalidatePresentedFrame();  // draw and present every time, as when something moves
        renderFrame();
        sprites = frameBatch.size();
        SDL_PumpEvents();
    }
    state.counters["sprites"] = static_cast<double>(sprites);
}

void titleState() { setSampleTitle(); }
void playState() { setBusyPlay(Scene::Play, FadeState::NoFade); }
void fadingPlayState() { setBusyPlay(Scene::Play, FadeState::FadeIn); }

void BM_TitleFrame(benchmark::State& state) { runFrames(state, titleState, state.range(0) != 0); }
void BM_BusyPlayFrame(benchmark::State& state) { runFrames(state, playState, state.range(0) != 0); }
void BM_FadingPlayFrame(benchmark::State& state) { runFrames(state, fadingPlayState, state.range(0) != 0); }

// The frame builder alone: the sprite list of a busy play frame.
void BM_BuildBusyPlayFrame(benchmark::State& state) {
    GraphicsDevice* device = game.graphics;
    setBusyPlay(Scene::Play, FadeState::NoFade);
    for (auto _ : state) {
        buildFrame();
        benchmark::DoNotOptimize(frameBatch.data());
    }
    game.graphics = device;
}

}  // namespace

// Argument 0: every sprite every frame; 1: the board from the cache.
BENCHMARK(BM_TitleFrame)->ArgName("cached")->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyPlayFrame)->ArgName("cached")->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadingPlayFrame)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildBusyPlayFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
