// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one window's action means for another, wired in one place: the run's start shows
// the main window, its end the finish window or the practice ending (a box, then the
// program ends); the main window's help button and menu open
// the help windows.

class ExerciseRun;
class TAboutForm;
class TEMailForm;
class THelpForm;
class TSolutionForm;
class TMainForm;

// The main window shows at the run's start; the finish window shows the end of a
// classroom run, and a practice run ends with a box and then the program (after the main
// window has done its part: the main window connected first).
void WireRunWindows(ExerciseRun& run, TMainForm& main, TEMailForm& finish);
// The end alone: the finish window, or the practice ending's box and then the program's
// end. Connected to the finish window, which a disconnect from it undoes.
void WireRunEnding(ExerciseRun& run, TEMailForm& finish);

// The help window, the about window and the worked solution's window, as the main
// window's help button and menu open them.
void WireHelpWindows(TMainForm& main, THelpForm& help, TAboutForm& about, TSolutionForm& solution,
                     const ExerciseRun& run);
