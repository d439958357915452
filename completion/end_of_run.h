// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of a run, entered from the Next button on the last task: the mistake summary,
// the time taken since the accepted sign-in, and then the practice ending (the summary and
// the time in a message, then a quit request) or the classroom ending (countdown stopped,
// completion code, main window hidden, finish window shown). A catalogue line that does
// not exist throws and abandons the rest, as in any handler; the caller runs it guarded.

void EndOfRun();
