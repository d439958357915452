// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_wiring.h"

#include "finish_window/email_form.h"
#include "main_window/main_form.h"
#include "help_windows/about_form.h"
#include "help_windows/help_form.h"
#include "help_windows/solution_form.h"
#include "run/exercise_run.h"
#include "catalogue/caption_catalogue.h"
#include "session/quit_request.h"
#include "ui/dialogs.h"

namespace {

// The end of a practice run: the mistakes and the time taken in a box, then the program
// ends, once the box is closed.
void EndPractice(const RunEnding& ending) {
    Dialogs::ShowSimple(ending.mistakeSummary + u'\n' + Captions.Line(86) + u' ' + ending.timeText);
    QuitRequest::Request();
}

} // namespace

void WireRunWindows(ExerciseRun& run, TMainForm& main, TEMailForm& finish) {
    QObject::connect(&run, &ExerciseRun::started, &main, &QWidget::show);
    WireRunEnding(run, finish);
}

void WireRunEnding(ExerciseRun& run, TEMailForm& finish) {
    // The finish window takes the end of either run; only a classroom run shows it.
    QObject::connect(&run, &ExerciseRun::runEnded, &finish, &TEMailForm::ShowEnding);
    QObject::connect(&run, &ExerciseRun::runEnded, &finish, [](const RunEnding& ending) {
        if (ending.practice) {
            EndPractice(ending);
        }
    });
}

void WireHelpWindows(TMainForm& main, THelpForm& help, TAboutForm& about, TSolutionForm& solution,
                     const ExerciseRun& run) {
    main.SetHelpWindows(HelpWindows{
        [&help](const QString& title, const QString& path, int topic) {
            help.ShowTopic(title, path, topic);
        },
        [&about, &main] { about.ShowLocking(&main); }, [] { return THelpForm::SolutionMenuText(); },
        [&solution, &main, &run](int kind, const QString& step, int tag) {
            // Beside the task before it shows, so that it opens where it stays.
            solution.PlaceBeside(&main, main.TaskOnScreen());
            solution.ShowSolution(run.scenario(), run.expectedAnswers(), kind, step, tag);
        }});
}
