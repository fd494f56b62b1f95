// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What the rules cost: one play update at a busy stage, and simulated game time per CPU second.
#include <benchmark/benchmark.h>

#include "core/game_state.h"
#include "core/platform.h"
#include "game/initial_state.h"
#include "rules/creatures.h"
#include "rules/play.h"
#include "rules/random.h"
#include "rules/stage_setup.h"
#include "sim/simulator.h"

namespace {

// Stage 30 with eight creatures walking the maze and the player among them.
GameState busyStage() {
    game = GameState{};
    resetPlatform();
    seedRandom(12345);
    initGameState();
    game.scene = Scene::Play;
    game.stage = 30;
    setupStage();
    game.introClock = 400;
    game.pickupTimer = 0;
    for (int k = 1; k <= 8; ++k) {
        Creature& c = game.creatures[k];
        c.state = CreatureState::Active;
        c.color = 1 + k % 3;
        c.speed = speciesTraits(c.species).speed;
        c.alertness = speciesTraits(c.species).alertness;
        c.x = cellX(1 + k % 10);
        c.y = cellY(1 + (3 * k) % 10);
    }
    Creature& player = game.creatures[0];
    player.state = CreatureState::Active;
    player.opacity = 255;
    game.input.rightHeld = 1;
    game.frameSeconds = 0.016f;
    return game;
}

void BM_UpdatePlayBusyStage(benchmark::State& state) {
    const GameState start = busyStage();
    int frames = 0;
    for (auto _ : state) {
        if (++frames == 256) {
            // Start over now and then, so the stage stays busy instead of being cleared.
            state.PauseTiming();
            game = start;
            frames = 0;
            state.ResumeTiming();
        }
        updatePlay();
        benchmark::DoNotOptimize(game.creatures[1].x);
    }
}
BENCHMARK(BM_UpdatePlayBusyStage);

void BM_SimulatedGameSecondsPerCpuSecond(benchmark::State& state) {
    double gameSeconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        SimConfig config;
        config.seed = seed++;
        config.policy = Policy::Bot;
        config.games = 1;
        config.interval = {16, 16, 0, 0, 0};
        const SimResult result = runSimulation(config);
        for (const GameReport& g : result.games) gameSeconds += g.gameSeconds;
    }
    state.counters["game_s_per_cpu_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedGameSecondsPerCpuSecond)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
