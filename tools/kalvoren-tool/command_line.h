// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kalvoren-tool's command line as a function: the tool's main() and the fuzz target of its
// arguments both call RunTool. Nothing here ends the process: every path returns the exit
// status, having written to the streams it was given.

#include "sim/generation.h"
#include "sim/random_source.h"

#include <cstdio>
#include <functional>

// The streams a subcommand reads and writes; the tool's are the standard ones.
struct ToolStreams {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

struct ToolEnvironment : ToolStreams {
    // One scenario generation; the tool's is GenerateScenario.
    std::function<int(Scenario&, ExpectedAnswerTable&, RandomSource&)> generate = GenerateScenario;
    // The subcommands with options of their own: called with the tool's arguments (argv[1]
    // is their name) and the environment's streams, they return the exit status. A missing
    // one is an unknown subcommand.
    std::function<int(int, char**, const ToolStreams&)> verify;
    std::function<int(int, char**, const ToolStreams&)> sheet;
    // The sheet subcommand's lines of the tool's help text.
    const char* sheetHelp = "";
    // access-code, with its lines of the help text. It reads the terminal itself (the code
    // is typed with echo off), so it is given no streams.
    std::function<int(int, char**)> accessCode;
    const char* accessCodeHelp = "";
};

// 0 done, 2 bad arguments (one line "kalvoren-tool: ..." on err, or the usage when there
// are none); the subcommands give their own statuses.
int RunTool(int argc, char** argv, const ToolEnvironment& environment);
