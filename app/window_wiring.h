// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one window's action means for another, wired in one place: the run's start shows
// the main window, its end the finish window; the main window's help button and menu open
// the help windows.

class ExerciseRun;
class TAboutForm;
class TEMailForm;
class THelpForm;
class TSolutionForm;
class TMainForm;

// The main window shows at the run's start; the finish window shows its end (after the
// main window has done its part: the main window connected first).
void WireRunWindows(ExerciseRun& run, TMainForm& main, TEMailForm& finish);

// The help window, the about window and the worked solution's window, as the main
// window's help button and menu open them.
void WireHelpWindows(TMainForm& main, THelpForm& help, TAboutForm& about, TSolutionForm& solution,
                     const ExerciseRun& run);
