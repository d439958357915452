// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_up.h"

#include "app/data_folder.h"
#include "app/window_wiring.h"

#include "ui/application_title.h"
#include "ui/fonts.h"
#include "ui/screen_fit.h"
#include "ui/qt_translations.h"
#include "session/scenario_random.h"
#include "ui/window_placement.h"
#include "catalogue/caption_catalogue.h"
#include "catalogue/program_texts.h"
#include "finish_window/email_form.h"
#include "main_window/main_form.h"
#include "help_windows/about_form.h"
#include "help_windows/help_form.h"
#include "help_windows/solution_form.h"
#include "help_windows/video_help_form.h"
#include "run/exercise_run.h"
#include "sign_in_window/sign_in_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <memory>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

TSignInForm* SignInForm = nullptr;
TMainForm* MainForm = nullptr;
TEMailForm* EMailForm = nullptr;
TAboutForm* AboutForm = nullptr;
THelpForm* HelpForm = nullptr;
TSolutionForm* SolutionForm = nullptr;
TVideoHelpForm* VideoHelpForm = nullptr;

namespace {
// The largest window: the main window's client area with its menu bar above it.
constexpr QSize LargestWindow{1016, 722 + 24};

// Builds the hidden windows once the sign-in window has painted its first frame, so the
// student sees it without waiting for the main window's controls, pictures and scenario.
class AfterFirstFrame : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Qt owns the queued functor and deletes it once it has run or this object is
            // gone; the analyzer loses it in QtCore.
            // lint-keep(clang-analyzer-cplusplus.NewDeleteLeaks)
            QTimer::singleShot(0, this, [this] {
                CreateHiddenWindows();
                deleteLater();
            });
        }
        return false;
    }
};
} // namespace

namespace {
// It lives as long as the program, as the windows do.
ExerciseRun* TheRun = nullptr;

void MakeRun(std::unique_ptr<RandomSource> random) {
    TheRun = new ExerciseRun(Captions, std::move(random));
}
} // namespace

ExerciseRun& ProgramRun() {
    if (!TheRun) {
        MakeRun(nullptr);
    }
    return *TheRun;
}

void CloseProcessMemory() {
#ifdef Q_OS_LINUX
    // No other process of the same user may read this one's memory (/proc/PID/mem, a
    // debugger attaching): it holds the reference results and what is typed into the
    // access-code box. Nor does a crash leave a core file with them.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

void StartUp(const QStringList& arguments) {
    CloseProcessMemory();
    SetApplicationTitle(InitialApplicationTitle);
    InstallFontSubstitutes();
    // What the program says before the catalogue is loaded is in the run's language too.
    SetRunLanguage(LanguageOf(arguments));
    InstallQtTranslations(CurrentRunLanguage());
    EnterDataFolder(arguments);
    // A fixed seed makes the whole run reproducible: the run draws every situation from
    // the stream the command line asks for, the first one when it starts.
    if (!TheRun) {
        MakeRun(ScenarioRandomFor(arguments));
    }
    // Before the first window: on a screen too small for the main window at the desktop's
    // scale, every window is drawn smaller by one factor.
    ScreenFit::FitToPrimaryScreen(LargestWindow);
    SignInForm = new TSignInForm;
    SignInForm->SetRun(ProgramRun());
    SetFirstWindow(SignInForm);
    // The hidden windows follow the first frame; the sign-in's OK asks for them too, so
    // nothing that needs them can run before them.
    SignInForm->SetHiddenWindowsRequest(&CreateHiddenWindows);
    SignInForm->installEventFilter(new AfterFirstFrame(SignInForm));
    CentreOnScreen(SignInForm, TSignInForm::OuterWidth, TSignInForm::OuterHeight);
    SignInForm->show();
}

void CreateHiddenWindows() {
    // Once only: the windows are never re-created during a run.
    if (MainForm) {
        return;
    }
    ExerciseRun& run = ProgramRun();
    // The first situation and task 1, drawn from the run's stream; the main window shows
    // them from its creation on.
    run.prepareFirstTask();
    MainForm = new TMainForm(run);
    EMailForm = new TEMailForm;
    WireRunWindows(run, *MainForm, *EMailForm);
    AboutForm = new TAboutForm;
    HelpForm = new THelpForm;
    // The worked solution of practice mode, a window of the help's kind beside the task.
    SolutionForm = new TSolutionForm;
    WireHelpWindows(*MainForm, *HelpForm, *AboutForm, *SolutionForm, run);
    VideoHelpForm = new TVideoHelpForm;
}
