// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kalvoren-tool sheet: printable worksheets and solution sheets for a class.

// The help text of the subcommand, for the tool's --help.
extern const char* const SheetHelpText;

// Runs "sheet" with the tool's arguments (argv[1] is "sheet"); returns the exit code:
// 0 written, 1 the output could not be written, 2 bad arguments.
int RunSheet(int argc, char** argv);
