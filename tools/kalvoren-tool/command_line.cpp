// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool's command line, as RunTool reads it.

#include "command_line.h"

#include "sim/answer_fields.h"
#include "sim/cell_texts.h"
#include "sim/decimal_round.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Runs the tool's command line and provides the option reader that subcommands share. RunTool
// hands over to Dispatch, which answers help and version itself, runs the scenario command, or
// calls the matching subcommand of the environment. A scenario run parses its options, then
// generates scenarios from one random source and writes them as JSON or text through a buffering
// Output. ReadOptions reports a problem inside the Read it returns, and its caller must look there
// before using the options. The scenario command turns such a problem into a thrown Refusal, which
// RunTool prints as one line before returning 2.
constexpr int UsageError = 2;

const char* const HelpText =
    "Usage: kalvoren-tool <subcommand> [options]\n"
    "\n"
    "Subcommands:\n"
    "  scenario   Generate traffic situations exactly as the program generates them.\n"
    "             --seed S        the seed the program was started with (kalvoren --seed S);\n"
    "                             without it the clock seeds every scenario\n"
    "             --count N       how many scenarios, the first N of such a run (default 1)\n"
    "             --format F      text: a worksheet and its solution sheet per scenario\n"
    "                             (default); json: one JSON object a line with every\n"
    "                             stored value and the expected answers by field tag\n"
    "  --help     Show this text; every subcommand also answers --help (or -h).\n"
    "  --version  Show the version.\n"
    "\n"
    "Scenario 1 is the one a practice run started with the same seed shows in block 1;\n"
    "every new block and every block restarted after too many mistakes takes the next one.\n"
    "A classroom sign-in draws situations of its own.\n";

const char* const ScenarioUsage =
    "Usage: kalvoren-tool scenario [--seed S] [--count N] [--format text|json]\n"
    "\n"
    "Generates traffic situations exactly as the program generates them: scenario k is the\n"
    "k-th situation of a practice run started with kalvoren --seed S (block 1 shows\n"
    "scenario 1; every new block and every block restarted after too many mistakes takes\n"
    "the next one). A classroom sign-in draws situations of its own.\n"
    "\n"
    "  --seed S     the seed of the run; without it the clock seeds every scenario\n"
    "  --count N    how many scenarios, the first N of such a run (default 1)\n"
    "  --format F   text: a worksheet and its solution sheet per scenario (default);\n"
    "               json: one JSON object a line with every stored value and the expected\n"
    "               answers by field tag\n"
    "  --help, -h   show this text\n";

// An argument refused: the message quotes it as given.
struct Refusal {
    std::string message;
};

// Being marked noreturn, this lets callers go on as if the refused case were gone: Dispatch ends
// with it and needs no return value. Refusal has no base class, so a handler for std::exception
// would not catch it; RunTool does, by its own type.
[[noreturn]] void Fail(std::string message) {
    throw Refusal{std::move(message)};
}

// The message as one line: the control characters of the arguments it quotes are written
// as escapes, whatever was typed.
std::string OneLine(const std::string& message) {
    std::string line;
    for (const char c : message) {
        // Plain char may be signed, and then a byte such as 0xc3 would be negative and count as a
        // control character. As unsigned it is 195 and is kept, so UTF-8 text in an argument stays
        // readable.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            // Room for the backslash, the x, two hexadecimal digits and the terminating null: byte
            // 0x1b becomes \x1b.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            line += escape;
        }
    }
    return line;
}

using ToolOptions::WholeNumber;

// An empty seed is a case of its own, different from seed 0: it is passed on as empty to the
// random source, and the text heading then names no seed.
struct Options {
    std::optional<std::uint64_t> seed;
    long long count = 1;
    bool json = false;
    bool help = false;
};

std::string CheckSeed(std::string_view text) {
    if (WholeNumber<std::uint64_t>(text)) {
        return {};
    }
    return "--seed needs a whole number from 0 to 18446744073709551615, not '" + std::string(text) +
           "'";
}

// Zero is accepted and gives a run that writes no scenario.
std::string CheckCount(std::string_view text) {
    const auto count = WholeNumber<long long>(text);
    if (!count) {
        return "--count needs a whole number, not '" + std::string(text) + "'";
    }
    return *count < 0 ? "--count must not be negative" : "";
}

std::string CheckFormat(std::string_view text) {
    return text == "json" || text == "text"
               ? ""
               : "--format is json or text, not '" + std::string(text) + "'";
}

// The options of scenario.
constexpr ToolOptions::Option ScenarioOptions[] = {
    {.name = "--seed", .value = true, .check = CheckSeed},
    {.name = "--count", .value = true, .check = CheckCount},
    {.name = "--format", .value = true, .check = CheckFormat},
};

Options ParseScenarioOptions(int argc, char** argv) {
    const ToolOptions::Read read = ToolOptions::ReadOptions(argc, argv, ScenarioOptions);
    // Fail does not return, so below this point the given values have passed their checks.
    if (read.problem) {
        Fail(read.problem->Message("kalvoren-tool scenario"));
    }
    Options options;
    options.help = read.help;
    if (const auto seed = read.Last("--seed")) {
        // The optional is assigned as it is, whereas the count below is dereferenced, which
        // CheckCount has made valid.
        options.seed = WholeNumber<std::uint64_t>(*seed);
    }
    if (const auto count = read.Last("--count")) {
        options.count = *WholeNumber<long long>(*count);
    }
    // Without --format the optional is empty and compares unequal to "json", so text is the
    // default.
    options.json = read.Last("--format") == "json";
    return options;
}

// Output in large blocks: a hundred thousand scenarios are some hundred megabytes.
class Output {
public:
    explicit Output(std::FILE* file) : m_file(file) {}
    // A copy would hold the same pending text and the same file, and both destructors would write
    // it.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // Writes what is still in the buffer, so the last block needs no explicit call. The file is
    // not closed here; it belongs to the caller.
    ~Output() { Flush(); }
    Output& operator<<(std::string_view text) {
        m_buffer.append(text);
        // The size is tested after appending, so the buffer may pass 1048576 bytes by the length
        // of one piece before it is written.
        if (m_buffer.size() > (1 << 20)) {
            Flush();
        }
        return *this;
    }
    // The shortest text that reads back as the same double.
    Output& Number(double value) {
        // The shortest form of a double takes at most 24 characters, so 32 are enough.
        // std::to_chars writes no terminating null, so the length comes from result.ptr. It also
        // ignores the locale, which keeps the decimal point that JSON requires: 0.5 gives 0.5 and
        // 5.0 gives 5.
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value);
        return *this << std::string_view(text, static_cast<std::size_t>(result.ptr - text));
    }
    // An int converts equally well to double and to long long, so passing one to Number would be
    // ambiguous. That is why callers cast first.
    Output& Number(long long value) { return *this << std::to_string(value); }
    void Flush() {
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file);
        m_buffer.clear();
    }

private:
    std::FILE* m_file;
    std::string m_buffer;
};

// Both bounds are included, so 1 to 6 writes six numbers. The text starts with a comma, so a
// member must already stand before it in the object. The cast selects the double overload whatever
// the element type; whole values still come out without a decimal point.
template <class Array>
void JsonArray(Output& out, std::string_view key, const Array& values, int from, int to) {
    out << ",\"" << key << "\":[";
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            out << ",";
        }
        out.Number(static_cast<double>(values[i]));
    }
    out << "]";
}

void JsonField(Output& out, std::string_view key, double value) {
    out << ",\"" << key << "\":";
    out.Number(value);
}

// The index opens the object without a leading comma, and the helpers after it rely on that. The
// first index differs between the arrays, 0 for some and 1 for others, so a reader of the JSON
// must not assume that position 0 means element 0.
void WriteJson(Output& out, long long index, int attempts, const Scenario& s,
               const ExpectedAnswerTable& expected) {
    out << "{\"index\":";
    out.Number(index);
    out << ",\"attempts\":";
    out.Number(static_cast<long long>(attempts));
    out << ",\"scenarioClass\":";
    out.Number(static_cast<long long>(s.ScenarioClass));
    JsonArray(out, "criticalGaps", s.CriticalGaps, 1, 6);
    JsonArray(out, "cumulativeGaps", s.CumulativeGaps, 0, 20);
    JsonArray(out, "mainArrivals", s.MainArrivals, 0, 17);
    JsonArray(out, "mainHeadways", s.MainHeadways, 1, 16);
    JsonArray(out, "minorArrivals", s.MinorArrivals, 0, 5);
    JsonArray(out, "entryTimes", s.EntryTimes, 1, 5);
    JsonArray(out, "exitTimes", s.ExitTimes, 0, 5);
    JsonArray(out, "waitTimes", s.WaitTimes, 1, 5);
    JsonArray(out, "queueLengths", s.QueueLengths, 1, 5);
    JsonField(out, "mainMeanHeadway", s.MainMeanHeadway);
    JsonField(out, "minorMeanInterval", s.MinorMeanInterval);
    JsonField(out, "mainFlow", s.MainFlow);
    JsonField(out, "minorFlow", s.MinorFlow);
    JsonField(out, "meanWait", s.MeanWait);
    JsonField(out, "meanQueue", s.MeanQueue);
    JsonField(out, "waitDeviation", s.WaitDeviation);
    JsonField(out, "queueDeviation", s.QueueDeviation);
    JsonField(out, "lastGapRemainder", s.LastGapRemainder.seconds());
    JsonField(out, "possibleEntries", s.PossibleEntries);
    JsonField(out, "capacity", s.Capacity);
    JsonField(out, "saturation", s.Saturation);
    out << ",\"expectedAnswers\":{";
    bool first = true;
    for (int tag : AnswerTags) {
        // JSON keys must be strings, so the tag is quoted. The flag leaves out the comma before
        // the first entry, which would make the object invalid.
        out << (first ? "\"" : ",\"") << std::to_string(tag) << "\":";
        out.Number(expected[tag]);
        first = false;
    }
    // Closes the inner and the outer object. The newline ends the record, and no other is written
    // inside it, which gives one object a line.
    out << "}}\n";
}

// Text that fills or exceeds the width still gets one space, so neighbouring columns do not run
// together: "12" at width 7 gets five spaces, "1234567" gets one. The width counts bytes, not
// characters.
std::string Pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

void WriteText(Output& out, long long index, const Scenario& s,
               const std::optional<std::uint64_t>& seed) {
    // The cells exactly as the program's grids show them.
    CellTable cells;
    WriteScenarioCells(s, cells, '.');
    // A cell that is not in the table gives an empty string, which Pad turns into blanks, so the
    // columns after it stay aligned.
    auto cell = [&cells](ScenarioTable grid, int col, int row) {
        const std::string* text = cells.find(grid, col, row);
        return text ? *text : std::string();
    };
    // The reference of an answer field, in its cell of the instructor grid.
    auto answer = [&cell](int tag) {
        const InstructorCell at = AnswerFieldOf(tag).cell;
        return cell(ScenarioTable::ReferenceResults, at.col, at.row);
    };
    using G = ScenarioTable;

    out << "==== Scenario " << std::to_string(index);
    if (seed) {
        out << " of seed " << std::to_string(*seed);
    }
    out << " (class " << std::to_string(s.ScenarioClass) << ") ====\n\n";
    out << "WORKSHEET\n";
    out << "Critical gap and follow-up gaps [s]:";
    for (int k = 0; k < 6; ++k) {
        out << "  " << cell(G::Gaps, k, 0);
    }
    out << "\nCumulative gaps of n vehicles [s]:\n  n    ";
    for (int n = 0; n < 8; ++n) {
        out << Pad(cell(G::GapNumbers, n, 0), 7);
    }
    out << "\n  gap  ";
    for (int n = 0; n < 8; ++n) {
        out << Pad(cell(G::CumulativeGaps, n, 0), 7);
    }
    out << "\n\nMain road           Minor road\n";
    out << "  #  arrival  headway   #  arrival [s]\n";
    for (int i = 0; i < 16; ++i) {
        out << "  " << Pad(std::to_string(i + 1), 3) << Pad(cell(G::MainArrivals, 0, i), 9)
            << Pad(cell(G::MainArrivals, 1, i), 10);
        // The main road has 16 rows and the minor road 5, so from the sixth row on the right half
        // stays empty.
        if (i < 5) {
            out << Pad(std::to_string(i + 1), 3) << cell(G::MinorArrivals, 0, i);
        }
        out << "\n";
    }
    out << "\nData of exercise 3: exit time of minor vehicle 5 " << cell(G::LastExitAndFlow, 0, 0)
        << " s, minor-road flow " << cell(G::LastExitAndFlow, 1, 0) << " veh/h\n\n";

    out << "SOLUTION\n";
    out << "Exercise 1  mean headway: main " << answer(10) << " s, minor " << answer(11)
        << " s; flow: main " << answer(12) << " veh/h, minor " << answer(13) << " veh/h\n";
    out << "Exercise 2  vehicle  entry    wait     queue    exit\n";
    for (int p = 1; p <= 5; ++p) {
        out << "            " << Pad(std::to_string(p), 9);
        // The tags of the three columns run in blocks of five: vehicle 1 has 20, 25 and 30,
        // vehicle 5 has 24, 29 and 34.
        for (int tag : {19 + p, 24 + p, 29 + p}) {
            out << Pad(answer(tag), 9);
        }
        out << Pad(cell(G::ReferenceResults, 3, p), 9); // the exit time, which no field asks for
        out << "\n";
    }
    out << "            waiting time: mean " << answer(35) << " s, deviation " << answer(36)
        << " s; queue: mean " << answer(37) << ", deviation " << answer(38) << "\n";
    out << "Exercise 3  rest of the last gap " << cell(G::ReferenceResults, 3, 7)
        << " s; possible entries " << answer(40) << "; capacity " << answer(41)
        << " veh/h; saturation " << answer(42) << " %\n\n";
}

void WriteHelp(std::FILE* file, const ToolEnvironment& environment) {
    std::fputs(HelpText, file);
    for (const ToolSubcommand& subcommand : environment.subcommands) {
        std::fputs(subcommand.help.c_str(), file);
    }
}

int RunScenario(int argc, char** argv, const ToolEnvironment& environment) {
    const Options options = ParseScenarioOptions(argc, argv);
    if (options.help) {
        std::fputs(ScenarioUsage, environment.out);
        return 0;
    }
    // One source serves the whole loop. Creating it anew for each scenario would repeat the first
    // one whenever a seed is given.
    EngineRandomSource random(options.seed);
    Scenario s;
    ExpectedAnswerTable expected;
    // The destructor writes the remaining text when the function returns, or when an exception
    // leaves it.
    Output out(environment.out);
    for (long long k = 1; k <= options.count; ++k) {
        // The number of attempts goes into the JSON record alone; the text form leaves it out.
        const int attempts = environment.generate(s, expected, random);
        if (options.json) {
            WriteJson(out, k, attempts, s, expected);
        } else {
            WriteText(out, k, s, options.seed);
        }
    }
    return 0;
}

// Reads argv[1] without a test, so the caller must have made sure that argc is at least 2. The
// built-in names are compared first, and a subcommand of the environment with one of those names
// would not be reached.
int Dispatch(int argc, char** argv, const ToolEnvironment& environment) {
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        WriteHelp(environment.out, environment);
        return 0;
    }
    if (command == "--version") {
        // The literals are joined at compile time, so KALVOREN_VERSION must expand to a string
        // literal.
        std::fputs("kalvoren-tool " KALVOREN_VERSION "\n", environment.out);
        return 0;
    }
    if (command == "scenario") {
        return RunScenario(argc, argv, environment);
    }
    for (const ToolSubcommand& subcommand : environment.subcommands) {
        // An entry without a run function adds its help text to the general help but cannot be
        // started; its name ends as an unknown subcommand.
        if (command == subcommand.name && subcommand.run) {
            return subcommand.run(argc, argv, environment);
        }
    }
    Fail("unknown subcommand '" + std::string(command) + "' (see --help)");
}

} // namespace

int RunTool(int argc, char** argv, const ToolEnvironment& environment) {
    if (argc < 2) {
        // A call without a subcommand is an error, so the help goes to the error stream with code
        // 2, whereas --help writes it to the output stream and returns 0.
        WriteHelp(environment.err, environment);
        return UsageError;
    }
    try {
        return Dispatch(argc, argv, environment);
    } catch (const Refusal& refusal) {
        std::fprintf(environment.err, "kalvoren-tool: %s\n", OneLine(refusal.message).c_str());
        return UsageError;
    }
}

namespace ToolOptions {

// Builds the text from the kind and the argument, except for a bad value, where the option's check
// function has already written it. The subcommand name serves for the pointer to its help, as in
// "unknown option '--sed' (see kalvoren-tool check --help)".
std::string Problem::Message(std::string_view subcommand) const {
    const std::string see = " (see " + std::string(subcommand) + " --help)";
    switch (kind) {
    case Kind::UnknownOption:
        return "unknown option '" + argument + "'" + see;
    case Kind::MissingValue:
        return "option " + argument + " needs a value";
    case Kind::GivenTwice:
        return argument + " may be given once";
    case Kind::UnexpectedArgument:
        return "unexpected argument '" + argument + "'" + see;
    case Kind::BadValue:
        return message;
    }
    return argument;
}

// Also finds options that take no value, because ReadOptions records those with an empty one.
bool Read::Has(std::string_view name) const {
    for (const auto& option : given) {
        if (option.first == name) {
            return true;
        }
    }
    return false;
}

// Goes through the whole list, so a later value replaces an earlier one. An absent option gives an
// empty optional, which differs from an option given with an empty text.
std::optional<std::string> Read::Last(std::string_view name) const {
    std::optional<std::string> last;
    for (const auto& [option, value] : given) {
        if (option == name) {
            last = value;
        }
    }
    return last;
}

// Keeps the order of the command line; an option that was not given yields an empty list.
std::vector<std::string> Read::All(std::string_view name) const {
    std::vector<std::string> all;
    for (const auto& [option, value] : given) {
        if (option == name) {
            all.push_back(value);
        }
    }
    return all;
}

Read ReadOptions(int argc, char** argv, std::span<const Option> options, bool takesArguments) {
    Read read;
    // Returns a copy of the result so far with the problem set, so options read before the refused
    // argument are still in it.
    auto refuse = [&read](Problem::Kind kind, std::string_view argument) {
        read.problem = Problem{kind, std::string(argument), {}};
        return read;
    };
    bool onlyArguments = false; // after "--"
    // Positions 0 and 1 hold the program and the subcommand.
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" and an empty argument count as plain arguments, as does whatever follows
        // "--".
        const bool option = !onlyArguments && arg.size() > 1 && arg.front() == '-';
        if (!option) {
            if (!takesArguments) {
                return refuse(Problem::Kind::UnexpectedArgument, arg);
            }
            read.arguments.emplace_back(arg);
            continue;
        }
        // Stops at once, so arguments after the help option are not examined, while a mistake
        // before it has already been refused.
        if (arg == "--help" || arg == "-h") {
            read.help = true;
            return read;
        }
        // Where plain arguments are not taken, "--" falls through to the lookup in the option
        // table like other options.
        if (arg == "--" && takesArguments) {
            onlyArguments = true;
            continue;
        }
        const Option* known = nullptr;
        for (const Option& candidate : options) {
            // Names must match in full. "--seed=5" is not split at the equals sign and is looked
            // up as it stands.
            if (candidate.name == arg) {
                known = &candidate;
            }
        }
        if (known == nullptr) {
            return refuse(Problem::Kind::UnknownOption, arg);
        }
        if (known->once && read.Has(known->name)) {
            return refuse(Problem::Kind::GivenTwice, arg);
        }
        std::string value;
        if (known->value) {
            if (i + 1 >= argc) {
                return refuse(Problem::Kind::MissingValue, arg);
            }
            // The next argument is taken whatever it looks like, so "--value --help" gives the
            // text "--help" and "--value -3" gives "-3". Advancing i here keeps the loop from
            // reading the value as an option.
            value = argv[++i];
        }
        if (known->check != nullptr) {
            // The check runs before the option is recorded, so values in given have passed it.
            // This is what lets callers convert them again without testing the result.
            if (std::string why = known->check(value); !why.empty()) {
                read.problem = Problem{Problem::Kind::BadValue, std::string(arg), std::move(why)};
                return read;
            }
        }
        read.given.emplace_back(known->name, std::move(value));
    }
    return read;
}

} // namespace ToolOptions
