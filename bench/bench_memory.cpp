// SPDX-License-Identifier: GPL-3.0-or-later
// Memory over a long session: the resident size of the process after 1 000 and after
// 100 000 scenario generations must be the same. Each generation is the main window's
// DataGen, as a block start or a restart after too many mistakes runs it: new scenario,
// reference values, every grid cell written again, the painting that follows. A second
// benchmark does the same with the bare generation of sim/, without any window.
//
// Counters: rss_after_1000_kB, rss_after_100000_kB and growth_kB (their difference), and
// the time of one generation. A growth of more than 256 kB is reported as an error of the
// benchmark run.

#include "ui/dialogs.h"
#include "session/session_state.h"
#include "catalogue/caption_catalogue.h"
#include "main_window/main_form.h"
#include "run/exercise_run.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include "stage_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kEarly = 1000;
constexpr int kLate = 100000;
constexpr double kAllowedGrowthKb = 256;

double ResidentKb() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

template <class Generate> void Measure(benchmark::State& state, Generate&& generate) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 1; k <= kEarly; ++k) {
            generate(k);
        }
        const double early = ResidentKb();
        for (int k = kEarly + 1; k <= kLate; ++k) {
            generate(k);
        }
        const double late = ResidentKb();
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(seconds.count() / kLate);
        state.counters["rss_after_1000_kB"] = early;
        state.counters["rss_after_100000_kB"] = late;
        state.counters["growth_kB"] = late - early;
        if (late - early > kAllowedGrowthKb) {
            state.SkipWithError("the resident size grows with the number of generations");
        }
    }
}

void BM_MainWindowGenerations(benchmark::State& state) {
    ExerciseRun run(Captions, std::make_unique<EngineRandomSource>(1));
    // The first scenario and task 1, as the start-up makes them.
    run.prepareFirstTask();
    TMainForm form(run);
    form.show();
    QCoreApplication::processEvents();
    Measure(state, [&form](int k) {
        form.DataGen();
        // The grids repaint now and then, as they would between two generations.
        if (k % 100 == 0) {
            QCoreApplication::processEvents();
        }
    });
}
BENCHMARK(BM_MainWindowGenerations)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SimGenerations(benchmark::State& state) {
    EngineRandomSource random(2);
    Scenario s;
    ExpectedAnswerTable expected;
    Measure(state, [&](int) {
        GenerateScenario(s, expected, random);
        benchmark::DoNotOptimize(expected);
    });
}
BENCHMARK(BM_SimGenerations)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunStageBenchmarks(argc, argv);
}
