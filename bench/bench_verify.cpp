// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool verify after a large class: 100 000 codes against a class list of 500
// students, as a whole process (start, reading both files, matching, the report), with
// the report in each format written to /dev/null; and 100 000 codes into an .xlsx report,
// with and without the class list. Real time per run, and the process's peak memory
// (peak_MiB, its maximum resident set) as a counter: the .xlsx is written in
// libxlsxwriter's constant-memory mode, and the goal is 1 s and 100 MiB.

#include "completion_code/completion_code.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// Times the tool's verify command from process start to exit on generated input, once per report
// format. The input is built from counters alone, so each run matches the same names, codes and
// mistakes. The first call of the benchmark function writes both files to a temporary folder,
// outside the timed loop; later calls, for the other formats too, read the same files.
constexpr int kStudents = 500;
// A multiple of kStudents gives each student the same share: 100 000 / 500 = 200 codes.
constexpr int kCodes = 100'000;

struct Files {
    QTemporaryDir dir;
    QString codes;
    QString roster;

    Files() {
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPRSTUVZ");
        const QStringList given{"Anna", "Ödön", "Béla", "Éva", "Zsófia", "Péter", "Ákos"};
        QByteArray roster = "Név;Neptun kód;Szak\n";
        QStringList names;
        QStringList neptuns;
        for (int s = 0; s < kStudents; ++s) {
            // The two letters repeat after 22 * 22 = 484 students, but the given name then
            // differs: 0 is "Aassy Anna", 484 is "Aassy Ödön". So all 500 names are distinct.
            const QString name = QStringLiteral("%1%2ssy %3")
                                     .arg(letters[s % letters.size()])
                                     .arg(letters[(s / letters.size()) % letters.size()].toLower())
                                     .arg(given[s % given.size()]);
            const QString neptun = QStringLiteral("N%1").arg(s, 5, 10, QLatin1Char('0'));
            names << name;
            neptuns << neptun;
            roster += (name + u';' + neptun + QStringLiteral(";BSc\n")).toUtf8();
        }
        QByteArray codes;
        for (int c = 0; c < kCodes; ++c) {
            const int s = c % kStudents;
            // A student's codes lie 500 apart in c, which shifts the entries taken modulo 16, 6
            // and 3. Student 0 starts with 0, 0, 0 there and has 4, 2, 2 at c = 500.
            const Completion::MistakeArray mistakes{c % 10, c % 16, c % 6, 0, 1, 2, 0, 0, c % 3};
            codes += Completion::BuildCompletionCode(
                         names[s], Completion::SecondWordLetters(names[s]), neptuns[s], mistakes)
                         .toLatin1() +
                     '\n';
        }
        this->codes = dir.filePath(QStringLiteral("codes.txt"));
        this->roster = dir.filePath(QStringLiteral("class.csv"));
        // Each QFile is closed at the end of its pass, so the bytes are on disk before the tool
        // opens them.
        for (const auto& [path, bytes] :
             {std::pair{this->codes, codes}, std::pair{this->roster, roster}}) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                qFatal("cannot write the benchmark's files");
            }
        }
    }
};

void Verify(benchmark::State& state, const char* format) {
    static Files files;
    for (auto _ : state) {
        QProcess tool;
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.setStandardErrorFile(QProcess::nullDevice());
        tool.start(QStringLiteral(KALVOREN_TOOL), {"verify", "--codes", files.codes, "--roster",
                                                   files.roster, "--format", format});
        // Exit code 1 is the expected result here, so 0 counts as a failure too. A tool that
        // cannot start or runs beyond 60 seconds makes waitForFinished return false.
        if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
            tool.exitCode() != 1) { // every student has several codes
            state.SkipWithError("verify did not finish with its report");
            return;
        }
    }
}

// The tool run with the arguments; its exit status, and its peak memory in MiB.
std::pair<int, double> RunMeasured(const QStringList& arguments) {
    QList<QByteArray> words{QByteArrayLiteral(KALVOREN_TOOL)};
    for (const QString& argument : arguments) {
        words.append(QFile::encodeName(argument));
    }
    std::vector<char*> argv;
    for (QByteArray& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return {-1, 0};
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) {
        return {-1, 0};
    }
    return {WEXITSTATUS(status), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void Xlsx(benchmark::State& state, bool roster) {
    static Files files;
    const QString report = files.dir.filePath(QStringLiteral("report.xlsx"));
    QStringList arguments{"verify", "--codes", files.codes, "--output", report};
    if (roster) {
        arguments << "--roster" << files.roster;
    }
    double peak = 0;
    for (auto _ : state) {
        const auto [status, mib] = RunMeasured(arguments);
        // Without a class list every code is valid; with it every student has several.
        if (status != (roster ? 1 : 0)) {
            state.SkipWithError("verify did not write its report");
            return;
        }
        peak = std::max(peak, mib);
    }
    state.counters["peak_MiB"] = peak;
}

} // namespace

BENCHMARK_CAPTURE(Xlsx, codes, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Xlsx, roster, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Verify, table, "table")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Verify, csv, "csv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Verify, json, "json")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
