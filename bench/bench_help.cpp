// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the help: from the click on the help button (or a help menu item) until the help
// window shows the page of the topic, rendered, under the offscreen platform with the
// generated help documents of the stage folder.
//
//   BM_OpenHelpFirstTime   a fresh program process each time: start-up, the main window
//                          shown, then the first click (the document read, the viewer's
//                          first page rendered); the time is the click's, not the start-up's
//   BM_OpenHelpAgain       the same window opened again and again at changing topics, as a
//                          student does; every opening reloads the document
//   BM_OpenSolutionFirstTime  as the first, for the worked solution of a practice run's
//                          task 2 (the longest, with its time line): composed, laid out,
//                          written as PDF, loaded and its first page rendered
//   BM_OpenSolutionAgain   the worked solution opened again and again, tasks 1 to 3 in turn
//
// The page counts as shown at the first paint of the viewer after the viewer has rendered
// that page.
//
// The help's viewer is a module that the first opening loads (help_windows/pdf_viewer_loader.h):
// this program links no Qt PDF, so that the first opening pays for the loading as the
// program's does. It watches the viewer through Qt's meta-objects alone.

#include "tests/support/controls.h"
#include "tests/support/run_access.h"

#include "app/application.h"
#include "app/start_up.h"
#include "catalogue/caption_catalogue.h"
#include "main_window/main_form.h"
#include "help_windows/help_form.h"
#include "help_windows/solution_form.h"
#include "teaching/documents/help_topics.h"
#include "help_windows/pdf_viewer.h"
#include "session/session_state.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QToolButton>

#include "offscreen_environment.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

QObject* ChildOfClass(QObject* parent, const char* className) {
    for (QObject* child : parent->findChildren<QObject*>()) {
        if (std::strcmp(child->metaObject()->className(), className) == 0) {
            return child;
        }
    }
    return nullptr;
}

// Watches the help's viewer until it paints the page asked for, rendered.
class PageShown : public QObject {
    Q_OBJECT

public:
    explicit PageShown(QWidget* viewer) {
        m_view = viewer ? viewer->findChild<QWidget*>(QStringLiteral("PdfView")) : nullptr;
        QObject* renderer = m_view ? ChildOfClass(m_view, "QPdfPageRenderer") : nullptr;
        m_navigator = m_view ? ChildOfClass(m_view, "QPdfPageNavigator") : nullptr;
        m_usable =
            renderer && m_navigator &&
            connect(renderer,
                    SIGNAL(pageRendered(int, QSize, QImage, QPdfDocumentRenderOptions, quint64)),
                    this, SLOT(Rendered(int)));
        if (m_view) {
            m_view->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"))
                ->installEventFilter(this);
        }
    }
    bool Usable() const { return m_usable; }

    void Arm(int page) {
        m_page = page - 1;
        m_rendered = false;
        m_shown = false;
    }
    // Runs the event loop until the page is shown; false after the time limit.
    bool Wait(int milliseconds = 5000) {
        QElapsedTimer limit;
        limit.start();
        while (!m_shown && limit.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        return m_shown;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_rendered &&
            m_navigator->property("currentPage").toInt() == m_page) {
            m_shown = true;
        }
        return false;
    }

private slots:
    void Rendered(int page) {
        if (page == m_page) {
            m_rendered = true;
        }
    }

private:
    QWidget* m_view = nullptr;
    QObject* m_navigator = nullptr;
    int m_page = -1;
    bool m_rendered = false;
    bool m_shown = false;
    bool m_usable = false;
};

// The probe process: the program's real start-up, the main window shown as after the
// sign-in, one click on the help button of task 1 (or, with solution, on the worked
// solution of task 2 in a practice run). Prints the milliseconds, or -1.
int Probe(int argc, char** argv, bool solution) {
    KalvorenApplication application(argc, argv);
    StartUp(QStringList{QStringLiteral("kalvoren"), QStringLiteral("--seed"), QStringLiteral("3")});
    QElapsedTimer wait;
    wait.start();
    while (!MainForm && wait.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (!MainForm) {
        std::puts("-1");
        return 0;
    }
    ExerciseRunTestAccess::Record(ProgramRun()).IsPractice = solution;
    ExerciseRunTestAccess::Record(ProgramRun()).TaskNumber = solution ? 2 : 1;
    MainForm->LoadExc(ExerciseRunTestAccess::Record(ProgramRun()).TaskNumber);
    MainForm->show();
    while (!MainForm->isVisible() && wait.elapsed() < 10000) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    auto* solutionItem = Control<QAction>(*MainForm, "SolutionItem");
    auto* helpButton = Control<QToolButton>(*MainForm, "HelpButton");
    const auto start = std::chrono::steady_clock::now();
    if (solution) {
        solutionItem->trigger();
    } else {
        helpButton->click();
    }
    // The click has loaded the module and made the viewer; its page is rendered and painted
    // by the event loop from here on.
    PageShown shown(
        Control<QWidget>(solution ? static_cast<QWidget&>(*SolutionForm) : *HelpForm, "AcroPDF1"));
    shown.Arm(solution ? 1 : HelpPageTable[1]);
    const bool ok = shown.Usable() && shown.Wait();
    const auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("%.3f\n", ok ? elapsed.count() : -1.0);
    std::fflush(stdout);
    std::_Exit(0);
}

std::string Self;

// One probe run from the stage folder; milliseconds, or a negative value on failure.
double RunProbe(const char* which) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, KALVOREN_STAGE_DIR);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    OffscreenEnvironment environment;
    std::string probe = which;
    char* argv[] = {Self.data(), probe.data(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, Self.c_str(), &actions, nullptr, argv, environment.Data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    std::string out;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out.empty() ? -1 : std::atof(out.c_str());
}

void FirstTime(benchmark::State& state, const char* which) {
    double worst = 0;
    for (auto _ : state) {
        const double ms = RunProbe(which);
        if (ms < 0) {
            state.SkipWithError("the probe did not show the page");
            break;
        }
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["worst_ms"] = worst;
}

void BM_OpenHelpFirstTime(benchmark::State& state) {
    FirstTime(state, "--probe");
}
BENCHMARK(BM_OpenHelpFirstTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The worked solution must show within 300 ms of the click, the first time too.
void BM_OpenSolutionFirstTime(benchmark::State& state) {
    FirstTime(state, "--probe-solution");
}
BENCHMARK(BM_OpenSolutionFirstTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The windows of the program in this process, from the stage folder.
struct InProcess {
    InProcess() {
        QDir::setCurrent(QStringLiteral(KALVOREN_STAGE_DIR));
        Captions.LoadFile(QStringLiteral(KALVOREN_STAGE_DIR "/res/captions_hu.txt"));
        CreateHiddenWindows();
        ExerciseRunTestAccess::Record(ProgramRun()).TaskNumber = 1;
        MainForm->show();
        QCoreApplication::processEvents();
    }
};

// Times each opening from the menu item's trigger to the page shown: `prepare` readies the
// next opening (arms the watch) and gives the item to trigger.
template <class Prepare>
void TimeEachOpening(benchmark::State& state, PageShown& shown, const char* failure,
                     Prepare prepare) {
    double worst = 0;
    for (auto _ : state) {
        QAction* item = prepare();
        const auto start = std::chrono::steady_clock::now();
        item->trigger();
        if (!shown.Wait()) {
            state.SkipWithError(failure);
            break;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst;
}

void BM_OpenHelpAgain(benchmark::State& state) {
    static InProcess windows;
    PageShown shown(HelpForm->Viewer().Widget());
    if (!shown.Usable()) {
        state.SkipWithError("the help has no Qt PDF viewer to watch");
        return;
    }
    const std::pair<QAction*, int> items[] = {
        {Control<QAction>(*MainForm, "N2feladat1"), HelpPageTable[2]},
        {Control<QAction>(*MainForm, "N3feladat1"), HelpPageTable[3]},
        {Control<QAction>(*MainForm, "Afeladatrl1"), HelpPageTable[0]},
        {Control<QAction>(*MainForm, "N1feladat1"), HelpPageTable[1]}};
    std::size_t next = 0;
    TimeEachOpening(state, shown, "the help page was not shown within 5 s", [&] {
        const auto& [item, page] = items[next++ % std::size(items)];
        shown.Arm(page);
        return item;
    });
}
BENCHMARK(BM_OpenHelpAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_OpenSolutionAgain(benchmark::State& state) {
    static InProcess windows;
    PageShown shown(HelpForm->Viewer().Widget());
    if (!shown.Usable()) {
        state.SkipWithError("the help has no Qt PDF viewer to watch");
        return;
    }
    ExerciseRunTestAccess::Record(ProgramRun()).IsPractice = true;
    MainForm->hide();
    MainForm->show(); // offers the item, as after a practice sign-in
    QAction* solutionItem = Control<QAction>(*MainForm, "SolutionItem");
    int task = 0;
    TimeEachOpening(state, shown, "the solution was not shown within 5 s", [&] {
        ExerciseRunTestAccess::Record(ProgramRun()).TaskNumber =
            static_cast<std::int16_t>(task++ % 3 + 1);
        shown.Arm(1);
        return solutionItem;
    });
}
BENCHMARK(BM_OpenSolutionAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--probe") == 0) {
        return Probe(argc, argv, false);
    }
    if (argc > 1 && std::strcmp(argv[1], "--probe-solution") == 0) {
        return Probe(argc, argv, true);
    }
    Self = argv[0][0] == '/'
               ? std::string(argv[0])
               : QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[0])).toStdString();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform cannot raise a window and says so at every opening.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && !text.contains(QLatin1String("does not support"))) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    });
    KalvorenApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_help.moc"
