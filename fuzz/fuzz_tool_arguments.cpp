// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the command line of kalvoren-tool.
//
// The input, cut at its NUL bytes, is the list of arguments after the program name. The
// tool's command line runs in this process (see below), with at most two scenarios
// generated per input.
//
// Property, beyond no crash and no sanitizer finding:
//   - the exit status is 0 or 2;
//   - it is 0 exactly when a plain reading of the usage accepts the arguments: "--help",
//     "-h" or "help" alone first; or "scenario" followed by options, each of --seed with a
//     whole number 0..2^64-1 written in decimal digits, --count with a decimal whole number
//     0..2^63-1 (a minus sign allowed before zero), --format with json or text, read from
//     left to right until a --help or -h;
//   - status 0 writes nothing on the error stream;
//   - status 2 writes nothing on the output stream and, unless there were no arguments at
//     all (then the usage text), exactly one line on the error stream: "kalvoren-tool: "
//     and a message, one LF at its end and no other control character in it, whatever
//     bytes the arguments hold.
//
// The command line runs through the tool's own RunTool, with the output and error streams
// in memory, the generation counted and the verify and sheet subcommands replaced: verify
// has a target of its own for what it reads, and sheet writes files wherever its arguments
// say, so reaching either ends the input.

#include "tools/kalvoren-tool/command_line.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct GenerationLimit {};
struct OtherSubcommand {};
constexpr int kMaxScenarios = 2;

[[noreturn]] void Fail(const std::string& what, const std::vector<std::string>& arguments,
                       const std::string& out, const std::string& err) {
    std::fprintf(stderr, "tool property broken: %s\narguments:", what.c_str());
    for (const std::string& argument : arguments) {
        std::fprintf(stderr, " [%s]", argument.c_str());
    }
    std::fprintf(stderr, "\nstdout: %.400s\nstderr: %.400s\n", out.c_str(), err.c_str());
    std::abort();
}

bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Decimal digits whose value is at most the limit (leading zeros allowed).
bool FitsDecimal(std::string_view digits, std::uint64_t limit) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        if (value > (limit - d) / 10) {
            return false;
        }
        value = value * 10 + d;
    }
    return true;
}

bool ValidCount(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        // A minus sign is only whole with zero: "-0", "-000".
        text.remove_prefix(1);
        return AllDigits(text) && text.find_first_not_of('0') == std::string_view::npos;
    }
    return AllDigits(text) &&
           FitsDecimal(text, static_cast<std::uint64_t>(std::numeric_limits<long long>::max()));
}

// The plain reading of the usage.
bool Accepted(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return false;
    }
    const std::string& command = arguments[0];
    if (command == "--help" || command == "-h" || command == "help") {
        return true;
    }
    if (command != "scenario") {
        return false;
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            return true;
        }
        if (option != "--seed" && option != "--count" && option != "--format") {
            return false;
        }
        if (i + 1 >= arguments.size()) {
            return false;
        }
        const std::string& value = arguments[++i];
        if (option == "--seed" &&
            !(AllDigits(value) && FitsDecimal(value, std::numeric_limits<std::uint64_t>::max()))) {
            return false;
        }
        if (option == "--count" && !ValidCount(value)) {
            return false;
        }
        if (option == "--format" && value != "json" && value != "text") {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    if (size > 0) {
        std::string all(reinterpret_cast<const char*>(data), size);
        std::size_t start = 0;
        while (true) {
            const std::size_t nul = all.find('\0', start);
            arguments.push_back(all.substr(start, nul - start));
            if (nul == std::string::npos) {
                break;
            }
            start = nul + 1;
        }
    }
    std::vector<char*> argv;
    std::string program = "kalvoren-tool";
    argv.push_back(program.data());
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    char* outBuffer = nullptr;
    char* errBuffer = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    ToolEnvironment environment;
    environment.out = open_memstream(&outBuffer, &outSize);
    environment.err = open_memstream(&errBuffer, &errSize);
    int generated = 0;
    environment.generate = [&generated](Scenario& s, ExpectedAnswerTable& expected,
                                        RandomSource& random) {
        if (++generated > kMaxScenarios) {
            throw GenerationLimit{};
        }
        return GenerateScenario(s, expected, random);
    };
    const auto other = [](int, char**, const ToolStreams&) -> int { throw OtherSubcommand{}; };
    environment.subcommands = {{"verify", other, "  verify     (not part of this target)\n"},
                               {"sheet", other, "  sheet      (not part of this target)\n"}};
    int status = -1;
    try {
        status = RunTool(static_cast<int>(argv.size() - 1), argv.data(), environment);
    } catch (const GenerationLimit&) {
        status = 0; // the run had started generating: the arguments were taken
    } catch (const OtherSubcommand&) {
        status = -2;
    }
    std::fclose(environment.out);
    std::fclose(environment.err);
    const std::string out(outBuffer, outSize);
    const std::string err(errBuffer, errSize);
    std::free(outBuffer);
    std::free(errBuffer);

    if (status == -2) {
        if (arguments.empty() || (arguments[0] != "verify" && arguments[0] != "sheet")) {
            Fail("another subcommand reached", arguments, out, err);
        }
        return 0;
    }
    if (status != 0 && status != 2) {
        Fail("exit status " + std::to_string(status), arguments, out, err);
    }
    if ((status == 0) != Accepted(arguments)) {
        Fail("exit status " + std::to_string(status) + " disagrees with the usage", arguments, out,
             err);
    }
    if (status == 0) {
        if (!err.empty()) {
            Fail("success with an error text", arguments, out, err);
        }
        return 0;
    }
    if (!out.empty()) {
        Fail("an error with output", arguments, out, err);
    }
    if (arguments.empty()) {
        if (err.rfind("Usage: ", 0) != 0) {
            Fail("no arguments without the usage text", arguments, out, err);
        }
        return 0;
    }
    if (err.rfind("kalvoren-tool: ", 0) != 0 || err.size() < 17 || err.back() != '\n') {
        Fail("the error is not one line of the tool", arguments, out, err);
    }
    for (std::size_t i = 0; i + 1 < err.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(err[i]);
        if (c < 0x20 || c == 0x7f) {
            Fail("a control character in the error line", arguments, out, err);
        }
    }
    return 0;
}
