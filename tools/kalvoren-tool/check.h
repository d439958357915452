// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kalvoren-tool check: the mark and the practice-mode message of one typed answer.

#include "tools/kalvoren-tool/command_line.h"

// The help text of the subcommand, for the tool's --help.
extern const char* const CheckHelpText;

// Runs "check" with the tool's arguments (argv[1] is "check"): the mark and the message to
// streams.out, every problem to streams.err. Returns 0 checked (whatever the mark), 1 the
// number is too large for the program to read (it reports an error and marks nothing), 2
// bad arguments.
int RunCheck(int argc, char** argv, const ToolStreams& streams);
