// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool sheet --seed S [--count N] --output FILE.pdf [--language hu|en]
//
// Situation k is the k-th situation of a practice run started with `--seed S`, as for
// `scenario` (a classroom sign-in draws its own): page 2k - 1 is its worksheet, page 2k
// its solution sheet.

#include "tools/kalvoren-tool/sheet.h"

#include "teaching/documents/class_sheet.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// Turns the options of sheet into one PDF. RunSheet lets Parse read and check the arguments, draws
// the situations one after another from a single seeded random source, and hands the whole list to
// HelpArt::WriteClassSheets. Messages sends Qt's errors to the run's error stream while this
// happens, so it is set up before any application object is built. The PDF replaces the target
// only at the final commit; a failure before that gives a message and a nonzero status.
const char* const SheetHelpText =
    "\n"
    "Printable sheets:\n"
    "  sheet      A printable PDF for a class: per situation a worksheet (the data as the\n"
    "             program shows them, empty answer tables) and a solution sheet; the\n"
    "             situations of a practice run with the seed (kalvoren-tool sheet --help).\n"
    "             --seed S        the seed of the practice run (kalvoren --seed S; required)\n"
    "             --count N       how many situations, the first N of such a run (default 1,\n"
    "                             at most 1000)\n"
    "             --output FILE   the PDF file to write (required)\n"
    "             --language L    hu (default) or en\n";

namespace {

const char* const SheetUsage =
    "Usage: kalvoren-tool sheet --seed S --output FILE.pdf [--count N] [--language hu|en]\n"
    "\n"
    "Writes a printable PDF for a class: for each situation a worksheet (the data as the\n"
    "program's tables show them, empty answer tables) and its solution sheet (every\n"
    "reference value as the instructor view rounds it, and the time-axis diagrams). Page\n"
    "2k - 1 is the worksheet of situation k, page 2k its solution.\n"
    "\n"
    "The situations are those of a practice run started with kalvoren --seed S, in order:\n"
    "block 1 shows situation 1, every new block and every block restarted after too many\n"
    "mistakes the next one. A classroom sign-in draws situations of its own.\n"
    "\n"
    "  --seed S        the seed of the practice run (required)\n"
    "  --count N       how many situations, the first N of such a run (default 1, at most\n"
    "                  1000)\n"
    "  --output FILE   the PDF file to write (required); written whole or not at all\n"
    "  --language L    hu (default) or en\n"
    "  --help, -h      show this text\n"
    "\n"
    "Exit status: 0 written, 1 the file could not be written, 2 bad arguments.\n";

constexpr int UsageError = 2;
constexpr int WriteError = 1;
// The check of --count and the text of its refusal both use this bound, so they cannot drift
// apart.
constexpr long long MaximumCount = 1000;

// Prints the problem and returns the status, so that a caller can refuse the command line in one
// return statement.
int Usage(std::FILE* err, const std::string& message) {
    std::fprintf(err, "kalvoren-tool sheet: %s\n", message.c_str());
    return UsageError;
}

// Where Qt's critical messages go while the sheets are drawn: the error stream of the run.
std::FILE* g_messages = stderr;

// A Qt message handler is a plain function with no place for state, hence the stream in
// g_messages. Debug, info and warning messages are dropped here.
void ToMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(g_messages, "kalvoren-tool sheet: %s\n", text.toLocal8Bit().constData());
    }
}

// The run's message handler, and the one before it back when the run ends.
class Messages {
public:
    // Install runs while the member is initialised, so the old handler is saved in the same step
    // that replaces it.
    explicit Messages(std::FILE* err) : m_previous(Install(err)) {}
    // A copy would put the old handler back a second time, possibly while the first object is
    // still in use.
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;
    // Undoes Install in reverse: the handler goes first, then the stream it wrote to.
    ~Messages() {
        qInstallMessageHandler(m_previous);
        g_messages = stderr;
    }

private:
    // The stream is set before the handler is installed, so the first message already finds the
    // right one.
    static QtMessageHandler Install(std::FILE* err) {
        g_messages = err;
        return qInstallMessageHandler(ToMessages);
    }

    QtMessageHandler m_previous;
};

using ToolOptions::WholeNumber;

// The defaults stand for options that were not given. The seed has none: Parse refuses a command
// line without it, unless help was asked for.
struct SheetOptions {
    std::optional<std::uint64_t> seed;
    long long count = 1;
    std::string output;
    HelpArt::Language language = HelpArt::Language::Hungarian;
    bool help = false;
};

// The upper bound is 2^64 - 1. One more overflows and gives none, "-1" fails because the type is
// unsigned, and "7x" fails because digits must reach the end of the text.
std::string CheckSeed(std::string_view value) {
    return WholeNumber<std::uint64_t>(value)
               ? ""
               : "--seed needs a whole number from 0 to 18446744073709551615, not '" +
                     std::string(value) + "'";
}

// Accepts 1 and 1000, refuses 0 and 1001. Parse relies on this when it reads the same text again.
std::string CheckCount(std::string_view value) {
    const auto count = WholeNumber<long long>(value);
    if (count && *count >= 1 && *count <= MaximumCount) {
        return {};
    }
    return "--count needs a whole number from 1 to " + std::to_string(MaximumCount) + ", not '" +
           std::string(value) + "'";
}

std::string CheckOutput(std::string_view value) {
    return value.empty() ? "--output needs a file name" : "";
}

// The comparison is exact, so "EN" is refused; Parse may then take whatever is not "en" as
// Hungarian.
std::string CheckLanguage(std::string_view value) {
    return value == "hu" || value == "en"
               ? ""
               : "--language is hu or en, not '" + std::string(value) + "'";
}

// The options of sheet.
constexpr ToolOptions::Option Options[] = {
    {.name = "--seed", .value = true, .check = CheckSeed},
    {.name = "--count", .value = true, .check = CheckCount},
    {.name = "--output", .value = true, .check = CheckOutput},
    {.name = "--language", .value = true, .check = CheckLanguage},
};

// Empty message: the options are good (or --help was asked for).
std::string Parse(int argc, char** argv, SheetOptions& options) {
    // Arguments are not allowed here, so a stray word comes back as a problem.
    const ToolOptions::Read read = ToolOptions::ReadOptions(argc, argv, Options);
    if (read.problem) {
        return read.problem->Message("kalvoren-tool sheet");
    }
    // Help leaves before the required options are looked for, so "sheet --help" works without a
    // seed or an output file.
    options.help = read.help;
    if (read.help) {
        return {};
    }
    if (const auto seed = read.Last("--seed")) {
        options.seed = WholeNumber<std::uint64_t>(*seed);
    } else {
        return "--seed is required: the sheets show the situations of a practice run with that "
               "seed";
    }
    if (const auto count = read.Last("--count")) {
        // Dereferenced without a test because CheckCount has already refused text that is no whole
        // number.
        options.count = *WholeNumber<long long>(*count);
    }
    if (read.Last("--language") == "en") {
        options.language = HelpArt::Language::English;
    }
    options.output = read.Last("--output").value_or(std::string());
    // CheckOutput refuses an empty name, so an empty string here means the option was not given.
    if (options.output.empty()) {
        return "--output is required";
    }
    return {};
}

} // namespace

int RunSheet(int argc, char** argv, const ToolStreams& streams) {
    SheetOptions options;
    if (const std::string problem = Parse(argc, argv, options); !problem.empty()) {
        return Usage(streams.err, problem);
    }
    if (options.help) {
        std::fputs(SheetUsage, streams.out);
        return 0;
    }

    // The tool speaks only through its exit code and its own messages.
    const Messages messages(streams.err);
    // Drawing needs fonts, not a screen: without a display the offscreen platform serves. A
    // program that has its application object already draws with that one.
    std::optional<QGuiApplication> app;
    // Qt gets the program name alone, so it never tries to read the tool's own options.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    if (QCoreApplication::instance() == nullptr) {
        // A platform the user has chosen is kept. The variable has to be set before the
        // application object is built, since that is when Qt reads it.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app.emplace(qtArgc, qtArgv);
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        // Qt allows one application object per process, so a plain QCoreApplication cannot be
        // joined by one that draws.
        std::fputs("kalvoren-tool sheet: the sheets are drawn with a QGuiApplication, and the "
                   "program has another application object\n",
                   streams.err);
        return WriteError;
    }

    std::vector<HelpArt::SheetSituation> situations;
    // One source serves the whole loop: each situation continues from where the draws of the one
    // before it ended. Building it anew inside the loop would repeat situation 1.
    EngineRandomSource random(options.seed);
    for (long long k = 1; k <= options.count; ++k) {
        HelpArt::SheetSituation situation;
        // Counted from 1, as in the page rule: situation 3 is on pages 5 and 6.
        situation.index = k;
        GenerateScenario(situation.scenario, situation.expected, random);
        situations.push_back(situation);
    }

    // Written to a temporary file and renamed at the end: a failure leaves no torn file.
    QSaveFile file(QString::fromLocal8Bit(options.output.c_str()));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(streams.err, "kalvoren-tool sheet: cannot write %s: %s\n",
                     options.output.c_str(), file.errorString().toLocal8Bit().constData());
        return WriteError;
    }
    try {
        HelpArt::WriteClassSheets(file, situations, options.language, options.seed);
    } catch (const std::exception& error) {
        // Discards the temporary file, so a file already at the target stays as it was.
        file.cancelWriting();
        std::fprintf(streams.err, "kalvoren-tool sheet: %s\n", error.what());
        return WriteError;
    }
    // Write errors that QSaveFile met earlier also show up here, and the rename happens only if
    // there were none.
    if (!file.commit()) {
        std::fprintf(streams.err, "kalvoren-tool sheet: cannot write %s: %s\n",
                     options.output.c_str(), file.errorString().toLocal8Bit().constData());
        return WriteError;
    }
    return 0;
}
