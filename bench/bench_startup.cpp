// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as a whole process: the program up to its first sign-in frame against a single
// empty QWidget and a one-label window, all under the offscreen platform, started from the
// stage folder. Wall time per start (real time) and the peak resident memory of the child.
//
// BM_StartupRatio gives the program against the one-label window in one run: the two are
// started in turn, the order swapped every round, so that a machine whose load changes
// during the run weighs on both alike. Its counters are the median wall time of each and
// their ratio, and the largest peak resident memory of each and their ratio.

#include "offscreen_environment.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// One start of the probe to its end: the peak resident memory of the child in kilobytes,
// or -1 when it did not start or did not end cleanly.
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

// One start, timed from the spawn to the child's end as the other benchmarks' real time is.
struct OneStart {
    double milliseconds = 0;
    long peakKilobytes = -1;
};

OneStart TimedStart(const char* program) {
    const auto begin = std::chrono::steady_clock::now();
    OneStart start;
    start.peakKilobytes = RunOnce(program);
    start.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    return start;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) {
        return *middle;
    }
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

} // namespace

// Each iteration is one round: the program and the one-label window, one start each.
static void BM_StartupRatio(benchmark::State& state) {
    std::vector<double> program;
    std::vector<double> label;
    long programPeak = 0;
    long labelPeak = 0;
    bool programFirst = true;
    for (auto _ : state) {
        OneStart starts[2];
        const char* const order[2] = {
            programFirst ? KALVOREN_PROBE_PROGRAM_PATH : KALVOREN_PROBE_LABEL_PATH,
            programFirst ? KALVOREN_PROBE_LABEL_PATH : KALVOREN_PROBE_PROGRAM_PATH};
        for (int i = 0; i < 2; ++i) {
            starts[i] = TimedStart(order[i]);
        }
        if (starts[0].peakKilobytes < 0 || starts[1].peakKilobytes < 0) {
            state.SkipWithError("a probe did not start or did not end cleanly");
            break;
        }
        const OneStart& ofProgram = programFirst ? starts[0] : starts[1];
        const OneStart& ofLabel = programFirst ? starts[1] : starts[0];
        program.push_back(ofProgram.milliseconds);
        label.push_back(ofLabel.milliseconds);
        programPeak = std::max(programPeak, ofProgram.peakKilobytes);
        labelPeak = std::max(labelPeak, ofLabel.peakKilobytes);
        programFirst = !programFirst;
    }
    if (program.empty()) {
        return;
    }
    const double programMedian = Median(program);
    const double labelMedian = Median(label);
    state.counters["program_ms"] = programMedian;
    state.counters["label_ms"] = labelMedian;
    state.counters["time_ratio"] = labelMedian > 0 ? programMedian / labelMedian : 0;
    state.counters["program_peak_kB"] = static_cast<double>(programPeak);
    state.counters["label_peak_kB"] = static_cast<double>(labelPeak);
    state.counters["memory_ratio"] =
        labelPeak > 0 ? static_cast<double>(programPeak) / static_cast<double>(labelPeak) : 0;
}

static void BM_StartupProgram(benchmark::State& state) {
    Start(state, KALVOREN_PROBE_PROGRAM_PATH);
}
static void BM_StartupEmptyWidget(benchmark::State& state) {
    Start(state, KALVOREN_PROBE_BASELINE_PATH);
}
static void BM_StartupOneLabel(benchmark::State& state) {
    Start(state, KALVOREN_PROBE_LABEL_PATH);
}
BENCHMARK(BM_StartupRatio)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(6);
BENCHMARK(BM_StartupProgram)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StartupEmptyWidget)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StartupOneLabel)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
