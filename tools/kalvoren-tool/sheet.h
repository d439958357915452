// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kalvoren-tool sheet: printable worksheets and solution sheets for a class.

#include "tools/kalvoren-tool/command_line.h"

// The help text of the subcommand, for the tool's --help.
extern const char* const SheetHelpText;

// Runs "sheet" with the tool's arguments (argv[1] is "sheet"): the usage to streams.out,
// every message to streams.err. Returns the exit code: 0 written, 1 the output could not be
// written, 2 bad arguments. Draws with the program's application object when it has one
// (a QGuiApplication), else with one of its own on the offscreen platform.
int RunSheet(int argc, char** argv, const ToolStreams& streams);
