// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kalvoren-tool verify: the instructor's check of completion codes, with an optional match
// against the class list. argv[1] is "verify"; the options follow. "-" as a file reads
// streams.in; the report goes to streams.out (or to the .xlsx file given), the lines of the
// class list that cannot be used and every refusal to streams.err. Returns the exit status:
// 0 every code valid (and, with a class list, every student one code and every code one
// student), 1 otherwise, 2 bad arguments or a file that cannot be read or written.

#include "tools/kalvoren-tool/command_line.h"

// The subcommand's lines of the tool's help text.
extern const char* const VerifyHelpText;

int RunVerify(int argc, char** argv, const ToolStreams& streams);
