// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kalvoren-tool's command line as a function: the tool's main() and the fuzz target of its
// arguments both call RunTool. Nothing here ends the process: every path returns the exit
// status, having written to the streams it was given.
//
// Every subcommand reads its options with the one reader below (ReadOptions): it names its
// options in a table, and gets their values, its arguments, --help, or the one problem
// that refuses the command line. A subcommand is one row of ToolEnvironment::subcommands.

#include "sim/generation.h"
#include "sim/random_source.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The streams a subcommand reads and writes; the tool's are the standard ones.
struct ToolStreams {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// A subcommand beside scenario, which is the tool's own: called with the tool's arguments
// (argv[1] is its name) and the environment's streams, it returns the exit status.
struct ToolSubcommand {
    std::string name;
    std::function<int(int, char**, const ToolStreams&)> run;
    // Its lines of the tool's help text.
    std::string help;
};

struct ToolEnvironment : ToolStreams {
    // One scenario generation; the tool's is GenerateScenario.
    std::function<int(Scenario&, ExpectedAnswerTable&, RandomSource&)> generate = GenerateScenario;
    // The other subcommands, in the order of the help text; a name not here is an unknown
    // subcommand.
    std::vector<ToolSubcommand> subcommands;
};

// 0 done, 2 bad arguments (one line "kalvoren-tool: ..." on err, or the usage when there
// are none); the subcommands give their own statuses.
int RunTool(int argc, char** argv, const ToolEnvironment& environment);

// ---- the options of a subcommand ----

namespace ToolOptions {

// One option of a subcommand: "--name", with a value in the next argument or none.
struct Option {
    std::string_view name; // with its dashes: "--seed"
    bool value = false;    // takes the next argument, whatever it is, as its value
    bool once = false;     // refused when given a second time (else the last one counts)
    // The check of a value as it is read: empty when it is good, else why not (a message
    // that quotes the value). Values are checked from left to right, so a bad value before
    // --help refuses the command line, and one after it is never read.
    std::string (*check)(std::string_view value) = nullptr;
};

// Why a command line is refused, with the argument it is about as given.
struct Problem {
    enum class Kind {
        UnknownOption,      // an argument starting with "-" that is no option
        MissingValue,       // an option that takes a value is the last argument
        GivenTwice,         // an option that is read once given again
        UnexpectedArgument, // an argument where the subcommand takes none
        BadValue,           // the option's check refused its value: message says why
    };
    Kind kind = Kind::UnknownOption;
    std::string argument;
    std::string message; // BadValue: the check's words
    // The problem in the tool's English words; subcommand is the name --help is offered for
    // ("kalvoren-tool sheet").
    std::string Message(std::string_view subcommand) const;
};

struct Read {
    bool help = false; // --help or -h: nothing after it is read
    std::optional<Problem> problem;
    // The options given, in order, with their values ("" for those without one).
    std::vector<std::pair<std::string_view, std::string>> given;
    // The arguments that are no options, in order: those after "--" too.
    std::vector<std::string> arguments;

    bool Has(std::string_view name) const;
    // The value the option was last given, if it was.
    std::optional<std::string> Last(std::string_view name) const;
    // Every value the option was given, in order.
    std::vector<std::string> All(std::string_view name) const;
};

// Reads argv[2..argc-1] (argv[1] is the subcommand) from left to right: "--help" or "-h"
// ends the reading with help; an option of the table takes its value from the next
// argument, and its check, if any, reads it at once; with takesArguments, "--" makes every
// later argument one that is no option. "-" alone is an argument (a file name for the
// standard input). With takesArguments false any argument that is no option is refused.
// Stops at the first problem.
Read ReadOptions(int argc, char** argv, std::span<const Option> options,
                 bool takesArguments = false);

// A whole number written in decimal digits only (a minus sign for signed types), or none.
template <class T> std::optional<T> WholeNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace ToolOptions
