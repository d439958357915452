// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool verify after a large class: 100 000 codes against a class list of 500
// students, as a whole process (start, reading both files, matching, the report), with
// the report in each format written to /dev/null. Real time per run.

#include "completion_code/completion_code.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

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

} // namespace

// The work happens in the child process, so this process's own CPU time would miss it; hence real
// time.
BENCHMARK_CAPTURE(Verify, table, "table")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Verify, csv, "csv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Verify, json, "json")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
