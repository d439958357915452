// SPDX-License-Identifier: GPL-3.0-or-later
// One whole generation (class draw, gaps, attempts until one fits, reference results)
// per iteration, with a fixed-seed engine as the program uses with --seed.

#include "sim/generation.h"
#include "sim/random_source.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_GenerateScenario(benchmark::State& state) {
    EngineRandomSource random(1);
    Scenario s;
    ExpectedAnswerTable expected;
    std::int64_t attempts = 0;
    for (auto _ : state) {
        attempts += GenerateScenario(s, expected, random);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(expected);
    }
    state.counters["attempts/scenario"] =
        benchmark::Counter(static_cast<double>(attempts) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GenerateScenario);

// The arithmetic of one attempt without the engine: the simulation and the results, over
// 4096 different scenarios so that the branches see varied data as in a real run.
static void BM_SimulateAndDerive(benchmark::State& state) {
    EngineRandomSource random(2);
    std::vector<Scenario> scenarios(4096);
    ExpectedAnswerTable expected;
    for (Scenario& s : scenarios) {
        GenerateScenario(s, expected, random);
    }
    std::size_t k = 0;
    for (auto _ : state) {
        Scenario& s = scenarios[k++ % scenarios.size()];
        benchmark::DoNotOptimize(SimulateGapAcceptance(s));
        DeriveReferenceResults(s, expected);
        benchmark::DoNotOptimize(expected);
    }
}
BENCHMARK(BM_SimulateAndDerive);

// The draws and arrival times of one attempt.
static void BM_DrawArrivals(benchmark::State& state) {
    EngineRandomSource random(3);
    Scenario s;
    SetScenarioClass(s, 3);
    for (auto _ : state) {
        DrawArrivals(s, random);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_DrawArrivals);

// One bounded draw from the engine.
static void BM_Draw(benchmark::State& state) {
    EngineRandomSource random(4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.draw(100));
    }
}
BENCHMARK(BM_Draw);

BENCHMARK_MAIN();
