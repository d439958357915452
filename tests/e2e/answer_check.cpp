// SPDX-License-Identifier: GPL-3.0-or-later
// e2e_answer_check: the program's own answer check on given texts, for the real-window tests
// to know in advance how a text they mean to type will be judged.
//
// Reads lines "TAG EXPECTED TEXT" from standard input (EXPECTED as the tool's JSON writes
// it; TEXT is the rest of the line, may be empty) and writes one line per input:
// "correct", "borderline", "wrong", or "error <reason>".

#include "sim/answer_rules.h"

#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string_view view(line);
        const auto first = view.find(' ');
        const auto second = first == std::string_view::npos ? first : view.find(' ', first + 1);
        if (second == std::string_view::npos) {
            std::cout << "error bad line" << '\n';
            continue;
        }
        int tag = 0;
        double expected = 0;
        const auto tagText = view.substr(0, first);
        const auto expectedText = view.substr(first + 1, second - first - 1);
        const auto tagRead = std::from_chars(tagText.data(), tagText.data() + tagText.size(), tag);
        const auto expectedRead = std::from_chars(
            expectedText.data(), expectedText.data() + expectedText.size(), expected);
        if (tagRead.ec != std::errc{} || expectedRead.ec != std::errc{}) {
            std::cout << "error bad number" << '\n';
            continue;
        }
        try {
            switch (CheckTypedAnswer(tag, view.substr(second + 1), expected)) {
            case AnswerOutcome::Correct:
                std::cout << "correct\n";
                break;
            case AnswerOutcome::Borderline:
                std::cout << "borderline\n";
                break;
            case AnswerOutcome::Wrong:
                std::cout << "wrong\n";
                break;
            }
        } catch (const std::exception& error) {
            std::cout << "error " << error.what() << '\n';
        }
    }
    return 0;
}
