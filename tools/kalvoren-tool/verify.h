// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kalvoren-tool verify: the instructor's check of completion codes, with an optional match
// against the class list. argv[1] is "verify"; the options follow. Returns the exit status:
// 0 every code valid, 1 any code invalid, 2 bad arguments or a file that cannot be read.

int RunVerify(int argc, char** argv);
