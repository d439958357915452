// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's start-up: the application title, the stand-in fonts, the random stream,
// then the six windows in their fixed order, each assigned to its global pointer. The
// sign-in window is shown centred as soon as it exists; the hidden five follow its first
// frame. The caller then runs the event loop.

#include <QStringList>

class ExerciseRun;

// The program's one run, made on first use over the session record; the windows show it.
ExerciseRun& ProgramRun();

// The sign-in window is created (it loads the catalogue) and shown; the other five follow,
// in their order, right after its first frame.
void StartUp(const QStringList& arguments);

// Creates MainForm, EMailForm, AboutForm, HelpForm and VideoHelpForm in this order, once;
// later calls do nothing.
void CreateHiddenWindows();
