// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool: the instructor's command line.
//
//   kalvoren-tool scenario [--seed S] [--count N] [--format json|text]
//   kalvoren-tool sheet --seed S [--count N] --output FILE.pdf [--language hu|en]
//   kalvoren-tool verify CODE... | --codes FILE [--roster FILE] [--format table|csv|json]
//   kalvoren-tool check --seed S --scenario K --field TAG --value TEXT [--language hu|en]
//   kalvoren-tool access-code [--print] [--file PATH]
//   kalvoren-tool access-code --check [--code] [--file PATH]
//
// Scenario k is the k-th generation of a practice run started with `--seed S`, so an
// instructor can hand out the situations a practice run meets (a classroom sign-in draws
// its own). Every subcommand answers --help and -h with its usage.

#include "access_code.h"
#include "check.h"
#include "command_line.h"
#include "sheet.h"
#include "verify.h"

int main(int argc, char** argv) {
    ToolEnvironment environment;
    // One row a subcommand beside scenario, in the order of the help text.
    environment.subcommands = {
        {"verify", RunVerify, VerifyHelpText},
        {"sheet", RunSheet, SheetHelpText},
        {"check", RunCheck, CheckHelpText},
        {"access-code",
         [](int count, char** words, const ToolStreams&) { return RunAccessCode(count, words); },
         AccessCodeHelpText()},
    };
    return RunTool(argc, argv, environment);
}
