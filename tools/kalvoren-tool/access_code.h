// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kalvoren-tool access-code: sets the instructor view's access code of this machine's
// program by writing the system's access code file (root's, mode 0644, replaced at once),
// or prints the file's line, or says what the program will do with the file (--check).

// The help text of the subcommand, for the tool's --help.
const char* AccessCodeHelpText();

// Runs "access-code" with the tool's arguments (argv[1] is "access-code"); returns the exit
// code: 0 written (or printed) and usable by the program, 1 the file could not be written
// or the program would not use it, 2 bad arguments or a code refused. With --check: 0 a
// code is set, 1 the view is locked, 3 the code of --code does not open the view, 4 no
// file (the built-in code applies), 5 a digest of the earlier SHA-256 form.
int RunAccessCode(int argc, char** argv);
