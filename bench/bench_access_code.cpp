// SPDX-License-Identifier: GPL-3.0-or-later
// The access code's check and what it costs the window.
//
//   BM_CheckOne          one check of a typed code against an Argon2id digest at the cost
//                        the tool writes (meant to take about 50 ms on a lab machine)
//   BM_TypeCodeIntoBox   a 12-character code typed into the main window's access-code box,
//                        one key every 80 ms: every key starts a check; the counters give
//                        the longest time the window's thread was kept from its events,
//                        from a key press to its handling and between two turns of the
//                        event loop while the checks ran (max_block_ms, which must stay
//                        below 20 ms), and the longest time from the last key until the
//                        view opened, seen once the 80 ms after it have passed (open_ms;
//                        only where this program's access code file can be root's, else
//                        every check is one of a code that is not the code)
//
// The box's file is this program's own, in the build tree (not the system's).

#include "tests/support/controls.h"

#include "access_code/access_code.h"
#include "catalogue/caption_catalogue.h"
#include "main_window/edit_box.h"
#include "main_window/main_form.h"
#include "main_window/string_grid.h"
#include "run/exercise_run.h"
#include "ui/dialogs.h"
#include "session/session_state.h"
#include "sim/random_source.h"

#include "stage_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const QString kCode = QStringLiteral("Labor-2026-x");

void BM_CheckOne(benchmark::State& state) {
    const QByteArray digest = AccessCode::LineFor(kCode.toUtf8()).trimmed();
    bool same = false;
    for (auto _ : state) {
        same = AccessCode::Matches(kCode, digest);
        benchmark::DoNotOptimize(same);
    }
    if (!same) {
        state.SkipWithError("the code does not match its own digest");
    }
    state.SetLabel("Argon2id m=32 MiB, t=3, p=1");
}
BENCHMARK(BM_CheckOne)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// This program's access code file, with the bench code's digest, root's where it can be.
bool WriteCodeFile() {
    const QString path = AccessCode::SettingFile();
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    file.write(AccessCode::LineFor(kCode.toUtf8()));
    file.close();
    ::chmod(QFile::encodeName(path).constData(), 0644);
    return ::geteuid() == 0;
}

void Key(QWidget* widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BM_TypeCodeIntoBox(benchmark::State& state) {
    const bool opens = WriteCodeFile();
    ExerciseRun run(Captions, std::make_unique<EngineRandomSource>(1));
    // The first scenario and task 1, as the start-up makes them.
    run.prepareFirstTask();
    TMainForm form(run);
    form.show();
    QCoreApplication::processEvents();
    auto* memo = Control<QPlainTextEdit>(form, "InstrukcioMemo");
    auto* box = Control<TEditBox>(form, "CheckEdit");
    auto* grid = Control<TStringGrid>(form, "CheckGrid");
    double longest = 0;
    double openMs = 0;
    int opened = 0;
    for (auto _ : state) {
        Key(memo, Qt::Key_Escape, QString()); // the box
        QElapsedTimer sinceLastKey;
        for (const QChar c : kCode) {
            QElapsedTimer key;
            key.start();
            sinceLastKey.start();
            Key(box, Qt::Key_unknown, QString(c));
            longest = std::max(longest, Milliseconds(key));
            // The next key comes 80 ms later; meanwhile the event loop turns.
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 80) {
                QElapsedTimer turn;
                turn.start();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                longest = std::max(longest, Milliseconds(turn));
            }
        }
        while (form.AccessCheckPending() && sinceLastKey.elapsed() < 20000) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, Milliseconds(turn));
        }
        if (grid->isVisible()) {
            openMs = std::max(openMs, Milliseconds(sinceLastKey));
            ++opened;
        }
        // Closed again, with an empty box, for the next round.
        if (grid->isVisible()) {
            Key(memo, Qt::Key_Escape, QString());
        } else {
            Key(memo, Qt::Key_Escape, QString());
            box->setText(QString());
            while (form.AccessCheckPending()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        }
    }
    state.counters["max_block_ms"] = longest;
    state.counters["open_ms"] = openMs;
    state.counters["opened"] = opened;
    if (opens && opened == 0) {
        state.SkipWithError("the code typed did not open the view");
    }
    if (longest > 20) {
        state.SkipWithError("a key kept the window's thread longer than 20 ms");
    }
    QFile::remove(AccessCode::SettingFile());
}
BENCHMARK(BM_TypeCodeIntoBox)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return RunStageBenchmarks(argc, argv);
}
