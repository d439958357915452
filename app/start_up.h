// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's start-up: the application title, the stand-in fonts, the run over the
// random stream of the command line, then the six windows in their fixed order, each held by its
// pointer here. The sign-in window is shown centred as soon as it exists; the hidden five follow
// its first frame. The caller then runs the event loop.

#include <QStringList>

class ExerciseRun;
class TAboutForm;
class TEMailForm;
class THelpForm;
class TMainForm;
class TSignInForm;
class TSolutionForm;
class TVideoHelpForm;

// The program's windows, made once by the start-up and kept for the whole run. The hidden
// five are made after the sign-in's first frame, or sooner when its OK asks for them: the
// pointers say whether they exist yet. No window reads them; each is given what it needs.
extern TSignInForm* SignInForm;
extern TMainForm* MainForm;
extern TEMailForm* EMailForm;
extern TAboutForm* AboutForm;
extern THelpForm* HelpForm;
extern TSolutionForm* SolutionForm;
extern TVideoHelpForm* VideoHelpForm;

// The program's one run, made by the start-up over the random stream of its arguments (or
// on an earlier use, over one seeded from the clock); the windows show it.
ExerciseRun& ProgramRun();

// The process is made not dumpable (CloseProcessMemory), then the sign-in window is
// created (it loads the catalogue) and shown; the other six follow, in their order, right
// after its first frame.
void StartUp(const QStringList& arguments);

// Marks the process not dumpable: another process of the same user can then neither read
// its memory nor attach to it, and a crash writes no core file.
void CloseProcessMemory();

// Creates MainForm, EMailForm, AboutForm, HelpForm, SolutionForm and VideoHelpForm in this
// order, once; later calls do nothing.
void CreateHiddenWindows();
