// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as a whole process: the program up to its first sign-in frame against a single
// empty QWidget, both under the offscreen platform, started from the stage folder. Wall
// time per start (real time) and the peak resident memory of the child.

#include "offscreen_environment.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

long RunOnce(const char* program) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, KALVOREN_STAGE_DIR);
    OffscreenEnvironment environment;
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environment.Data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss; // kilobytes
}

void Start(benchmark::State& state, const char* program) {
    long peak = 0;
    for (auto _ : state) {
        const long rss = RunOnce(program);
        if (rss < 0) {
            state.SkipWithError("the probe did not start or did not end cleanly");
            break;
        }
        peak = std::max(peak, rss);
    }
    state.counters["peak_rss_kB"] = static_cast<double>(peak);
}

} // namespace

static void BM_StartupProgram(benchmark::State& state) {
    Start(state, KALVOREN_PROBE_PROGRAM_PATH);
}
static void BM_StartupEmptyWidget(benchmark::State& state) {
    Start(state, KALVOREN_PROBE_BASELINE_PATH);
}
static void BM_StartupOneLabel(benchmark::State& state) {
    Start(state, KALVOREN_PROBE_LABEL_PATH);
}
BENCHMARK(BM_StartupProgram)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StartupEmptyWidget)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StartupOneLabel)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
