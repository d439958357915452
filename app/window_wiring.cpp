// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_wiring.h"

#include "finish_window/email_form.h"
#include "main_window/main_form.h"
#include "help_windows/about_form.h"
#include "help_windows/help_form.h"
#include "help_windows/solution_form.h"
#include "run/exercise_run.h"

void WireRunWindows(ExerciseRun& run, TMainForm& main, TEMailForm& finish) {
    QObject::connect(&run, &ExerciseRun::started, &main, &QWidget::show);
    QObject::connect(&run, &ExerciseRun::runEnded, &finish, &TEMailForm::ShowEnding);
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
            solution.ShowSolution(run.CurrentScenario(), run.ExpectedAnswers(), kind, step, tag);
        }});
}
