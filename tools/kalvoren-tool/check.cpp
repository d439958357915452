// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool check --seed S --scenario K --field TAG --value TEXT [--language hu|en]
//                     [--mistakes N]
//
// What a practice run started with `--seed S` does with TEXT typed into the answer field
// TAG while it shows scenario K: the mark, and the message beside the field that names the
// slip, so that a teacher can answer "why was this wrong?".

#include "tools/kalvoren-tool/check.h"

#include "slips/slip_check.h"
#include "slips/slip_message.h"
#include "sim/answer_fields.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Marks one typed answer against a scenario rebuilt from its seed. RunCheck lets Parse read the
// arguments, generates scenarios from one seeded random source until it reaches the requested one,
// and gives the typed text to Diagnose together with that scenario and its expected answers. The
// mark is printed first, followed by the message lines unless the answer is correct. The Check
// functions in the Options table run inside ToolOptions::ReadOptions, before Parse converts the
// same texts, and Parse relies on that order. Results go to streams.out and problems to
// streams.err.
const char* const CheckHelpText =
    "\n"
    "Answers:\n"
    "  check      The mark that a practice run gives a typed answer, and the message beside\n"
    "             the field that names the slip (kalvoren-tool check --help).\n"
    "             --seed S        the seed of the practice run (kalvoren --seed S; required)\n"
    "             --scenario K    the situation the run showed, 1 for block 1 (required)\n"
    "             --field TAG     the answer field, 10 to 42 (required)\n"
    "             --value TEXT    the text typed into it (required; may be empty)\n"
    "             --language L    hu (default) or en\n"
    "             --mistakes N    the mistakes made in the task before this answer\n"
    "                             (default 0)\n";

namespace {

const char* const CheckUsage =
    "Usage: kalvoren-tool check --seed S --scenario K --field TAG --value TEXT\n"
    "                           [--language hu|en] [--mistakes N]\n"
    "\n"
    "Checks TEXT as a practice run started with kalvoren --seed S checks it when it is typed\n"
    "into the answer field TAG and Enter is pressed while the run shows scenario K (block 1\n"
    "shows scenario 1; every new block and every block restarted after too many mistakes\n"
    "the next one, as for kalvoren-tool scenario). A classroom run draws situations of its\n"
    "own and shows no message.\n"
    "\n"
    "The first line is the mark: correct, borderline (gold: exactly half a unit below) or\n"
    "wrong. For a borderline or wrong answer the lines after it are the message that the\n"
    "practice run shows beside the field, in the language: the slip of the help's lists\n"
    "that gives the typed value in this situation (every one, when several give it), or\n"
    "else what kind of value it is not; how many more mistakes in the task restart the\n"
    "block; the step of the worked solution that shows the right way.\n"
    "\n"
    "  --seed S        the seed of the practice run (required)\n"
    "  --scenario K    the situation, 1 to 100000 (required)\n"
    "  --field TAG     the answer field's tag (required): task 1: 10 main-road and 11\n"
    "                  minor-road mean headway, 12 and 13 their flows; task 2: 20-24 entry\n"
    "                  times, 25-29 waiting times, 30-34 queue lengths of vehicles 1-5, 35\n"
    "                  mean wait, 36 its deviation, 37 mean queue, 38 its deviation; task 3:\n"
    "                  40 possible entries, 41 capacity, 42 degree of saturation\n"
    "  --value TEXT    the typed text, as typed (required; \"\" is an empty field)\n"
    "  --language L    hu (default) or en: the language of the message\n"
    "  --mistakes N    the mistakes already made in this task (default 0), for the count\n"
    "                  of those left before the block restarts\n"
    "  --help, -h      show this text\n"
    "\n"
    "Exit status: 0 checked, whatever the mark; 1 the number is too large for the program\n"
    "to read (it reports an error and marks nothing); 2 bad arguments.\n";

constexpr int UsageError = 2;
constexpr int NumberError = 1;
// RunCheck generates the scenarios one by one up to the requested number, so this bound also
// limits the work of one call.
constexpr long long MaximumScenario = 100000;

using ToolOptions::WholeNumber;

// The Check functions share one contract: an empty string accepts the value, and any other string
// is the complete message, which Problem::Message returns unchanged for a bad value. The test here
// is on the optional and not on the number inside it, so seed 0 is accepted.
std::string CheckSeed(std::string_view value) {
    return WholeNumber<std::uint64_t>(value)
               ? ""
               : "--seed needs a whole number from 0 to 18446744073709551615, not '" +
                     std::string(value) + "'";
}

// Both ends are included: 1 and 100000 pass, 0 and 100001 are refused. The optional is tested
// before it is dereferenced, so text that is no number gets the same message.
std::string CheckScenario(std::string_view value) {
    const auto k = WholeNumber<long long>(value);
    if (k && *k >= 1 && *k <= MaximumScenario) {
        return {};
    }
    return "--scenario needs a whole number from 1 to " + std::to_string(MaximumScenario) +
           ", not '" + std::string(value) + "'";
}

// A number that parses must also belong to a field. Parse and RunCheck later pass the tag to
// AnswerFieldOf without testing it again, so this lookup is what keeps unknown tags away from
// them.
std::string CheckField(std::string_view value) {
    const auto tag = WholeNumber<int>(value);
    if (tag && FindAnswerField(*tag) != nullptr) {
        return {};
    }
    return "--field needs the tag of an answer field (10-13, 20-38, 40-42), not '" +
           std::string(value) + "'";
}

// The comparison is exact, so "EN" is refused.
std::string CheckLanguage(std::string_view value) {
    return value == "hu" || value == "en"
               ? ""
               : "--language is hu or en, not '" + std::string(value) + "'";
}

// This is a first, coarse range. The real limit depends on the task of the field, and a check
// function sees the text of one option alone, so Parse compares the number with that limit once
// the tag is known.
std::string CheckMistakes(std::string_view value) {
    const auto n = WholeNumber<int>(value);
    if (n && *n >= 0 && *n <= 15) {
        return {};
    }
    return "--mistakes needs a whole number from 0 to 15, not '" + std::string(value) + "'";
}

// --value has no check because whatever is typed, including nothing, is an answer to be marked.
constexpr ToolOptions::Option Options[] = {
    {.name = "--seed", .value = true, .check = CheckSeed},
    {.name = "--scenario", .value = true, .check = CheckScenario},
    {.name = "--field", .value = true, .check = CheckField},
    {.name = "--value", .value = true},
    {.name = "--language", .value = true, .check = CheckLanguage},
    {.name = "--mistakes", .value = true, .check = CheckMistakes},
};

// The defaults of language and mistakes apply when their options are absent. Those of seed,
// scenario, tag and value are placeholders, since Parse insists on these four options unless help
// was asked for.
struct CheckOptions {
    std::uint64_t seed = 0;
    long long scenario = 1;
    int tag = 0;
    std::string value;
    SlipLanguage language = SlipLanguage::Hungarian;
    int mistakes = 0;
    bool help = false;
};

// Empty: the options are good (or --help was asked for).
std::string Parse(int argc, char** argv, CheckOptions& options) {
    const ToolOptions::Read read = ToolOptions::ReadOptions(argc, argv, Options);
    if (read.problem) {
        return read.problem->Message("kalvoren-tool check");
    }
    options.help = read.help;
    // Help is handled before the required options are looked for, so "check --help" works without
    // them.
    if (read.help) {
        return {};
    }
    for (const char* required : {"--seed", "--scenario", "--field", "--value"}) {
        if (!read.Has(required)) {
            return std::string(required) + " is required";
        }
    }
    // The dereferences depend on two earlier steps: the loop above proved that the options are
    // present, and their check functions accepted the same texts through the same WholeNumber
    // conversions. An option added here needs both, or a test of its own.
    options.seed = *WholeNumber<std::uint64_t>(*read.Last("--seed"));
    options.scenario = *WholeNumber<long long>(*read.Last("--scenario"));
    options.tag = *WholeNumber<int>(*read.Last("--field"));
    options.value = *read.Last("--value");
    // An absent option gives an empty optional, which compares unequal to "en", so Hungarian
    // stays.
    if (read.Last("--language") == "en") {
        options.language = SlipLanguage::English;
    }
    if (const auto mistakes = read.Last("--mistakes")) {
        options.mistakes = *WholeNumber<int>(*mistakes);
        // The limit is looked up by the kind of the field, so options.tag must already be set. If
        // a task's limit were 4, 3 earlier mistakes would pass and 4 would be refused.
        const int limit = MistakeLimits[static_cast<std::size_t>(AnswerFieldOf(options.tag).kind)];
        if (options.mistakes >= limit) {
            return "--mistakes must be below the task's limit of " + std::to_string(limit) +
                   ": the mistake that reaches it restarts the block";
        }
    }
    return {};
}

// Wrong leaves the switch and shares the final return, which also covers a value outside the
// enumerators.
const char* MarkKeyword(AnswerOutcome outcome) {
    switch (outcome) {
    case AnswerOutcome::Correct:
        return "correct";
    case AnswerOutcome::Borderline:
        return "borderline";
    case AnswerOutcome::Wrong:
        break;
    }
    return "wrong";
}

} // namespace

int RunCheck(int argc, char** argv, const ToolStreams& streams) {
    CheckOptions options;
    if (const std::string problem = Parse(argc, argv, options); !problem.empty()) {
        std::fprintf(streams.err, "kalvoren-tool check: %s\n", problem.c_str());
        return UsageError;
    }
    if (options.help) {
        std::fputs(CheckUsage, streams.out);
        return 0;
    }

    Scenario scenario;
    ExpectedAnswerTable expected{};
    EngineRandomSource random(options.seed);
    // Scenario K depends on the random numbers that the earlier ones used up, so none can be
    // skipped. For K = 3 the loop generates three scenarios into the same two objects, and the
    // third remains.
    for (long long k = 1; k <= options.scenario; ++k) {
        GenerateScenario(scenario, expected, random);
    }

    Diagnosis diagnosis;
    // Nothing has been printed to streams.out yet, so a number too large to read yields an error
    // without a mark. Other exception types pass through to the caller.
    try {
        diagnosis = Diagnose(options.tag, options.value, scenario, expected);
    } catch (const std::overflow_error& error) {
        std::fprintf(streams.err, "kalvoren-tool check: %s\n", error.what());
        return NumberError;
    }
    std::fprintf(streams.out, "%s\n", MarkKeyword(diagnosis.outcome));
    if (diagnosis.outcome == AnswerOutcome::Correct) {
        return 0;
    }
    // The argument arrives in the system's local encoding and is converted from it here, while the
    // message lines below are written as UTF-8.
    const QString typed = QString::fromLocal8Bit(options.value.c_str());
    const int limit = MistakeLimits[static_cast<std::size_t>(AnswerFieldOf(options.tag).kind)];
    // The answer being checked counts as a mistake too, borderline ones included, hence the extra
    // 1. With a limit of 4 and 1 earlier mistake, 2 are left. Parse keeps the earlier mistakes
    // below the limit, so the result is at least 0.
    const int left = limit - options.mistakes - 1;
    // When no mistake is left, the middle entry is an empty string, and the loop below prints no
    // blank line for it.
    const QString lines[] = {
        SlipSentences(diagnosis, options.tag, typed, options.language),
        left > 0 ? MistakesLeftSentence(left, options.language) : QString(),
        SolutionLinkText(diagnosis, options.tag, options.language),
    };
    for (const QString& line : lines) {
        if (!line.isEmpty()) {
            std::fprintf(streams.out, "%s\n", line.toUtf8().constData());
        }
    }
    return 0;
}
