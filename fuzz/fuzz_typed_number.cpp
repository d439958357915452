// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the reading of a typed answer and its judgement against the reference.
//
// The input's first byte picks the field's tag (0..15), the next eight are the reference
// value as raw bits, and the rest is the typed text.
//
// Property, beyond no crash and no sanitizer finding:
//   - ReadTypedNumber agrees with a second, plain reading of the same grammar written here:
//     a recogniser of  blank* [+-]? (digits [.,] digits* | [.,] digits* | digits)
//     ([eE] [+-]? digits)?  and strtod (C locale) for its value. The text is a number
//     exactly when the recogniser accepts it; then the value is the same double (sign of
//     zero included), a result beyond the largest double is an overflow_error, and one
//     below the smallest normal double is strtod's value or a zero of the same sign;
//   - ClassifyAnswer gives one of its three outcomes, Wrong for a NaN, and Correct when
//     the typed value is the reference itself (for references below 1e12 in size; far
//     larger values lose the 0.01 probe to rounding, and no reference comes near them);
//   - CheckTypedAnswer is Wrong for a text that is not a number and ClassifyAnswer of the
//     read value otherwise.

#include "sim/answer_rules.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "typed-number property broken: %s\ntext: [", what);
    for (const char c : text) {
        std::fprintf(stderr, "\\x%02x", static_cast<unsigned char>(c));
    }
    std::fprintf(stderr, "]\n");
    std::abort();
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// The plain reading: nullopt when the text is not a number of the grammar; otherwise the
// same number as strtod takes it (a "0" before the point, "." for ",", no "+").
std::optional<std::string> PlainForm(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    std::string form;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            form += '-';
        }
        ++i;
    }
    form += '0';
    bool digits = false;
    while (i < text.size() && Digit(text[i])) {
        form += text[i++];
        digits = true;
    }
    bool point = false;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        form += '.';
        point = true;
        ++i;
        while (i < text.size() && Digit(text[i])) {
            form += text[i++];
        }
    }
    if (!digits && !point) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        form += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            form += text[i++];
        }
        bool exponentDigits = false;
        while (i < text.size() && Digit(text[i])) {
            form += text[i++];
            exponentDigits = true;
        }
        if (!exponentDigits) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    return form;
}

bool SameDouble(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

bool OneOfThree(AnswerOutcome outcome) {
    return outcome == AnswerOutcome::Correct || outcome == AnswerOutcome::Borderline ||
           outcome == AnswerOutcome::Wrong;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) {
        return 0;
    }
    const int tag = data[0] % 16;
    double reference = 0;
    std::memcpy(&reference, data + 1, sizeof reference);
    const std::string_view text(reinterpret_cast<const char*>(data + 9), size - 9);

    std::optional<double> read;
    bool overflow = false;
    try {
        read = ReadTypedNumber(text);
    } catch (const std::overflow_error&) {
        overflow = true;
    }

    const std::optional<std::string> form = PlainForm(text);
    if (!form) {
        if (overflow || read) {
            Fail("a text outside the grammar was taken as a number", text);
        }
    } else {
        errno = 0;
        const double value = std::strtod(form->c_str(), nullptr);
        const bool range = errno == ERANGE;
        if (range && std::isinf(value)) {
            if (!overflow) {
                Fail("a number beyond the range of a double did not overflow", text);
            }
        } else if (overflow) {
            Fail("a number within the range of a double overflowed", text);
        } else if (!read) {
            Fail("a number of the grammar was not read", text);
        } else if (!SameDouble(*read, value)) {
            const bool tiny = range && std::fabs(value) < DBL_MIN;
            if (!(tiny && *read == 0 && std::signbit(*read) == std::signbit(value))) {
                Fail("the value differs from strtod's", text);
            }
        }
    }

    if (read) {
        const AnswerOutcome outcome = ClassifyAnswer(tag, *read, reference);
        if (!OneOfThree(outcome)) {
            Fail("an outcome outside the three", text);
        }
        if (CheckTypedAnswer(tag, text, reference) != outcome) {
            Fail("CheckTypedAnswer differs from ClassifyAnswer of the read value", text);
        }
        if (std::isnan(reference) && outcome != AnswerOutcome::Wrong) {
            Fail("an answer judged against a NaN was not wrong", text);
        }
        if (std::fabs(*read) < 1e12 &&
            ClassifyAnswer(tag, *read, *read) != AnswerOutcome::Correct) {
            Fail("the reference itself typed was not correct", text);
        }
    } else if (!overflow) {
        if (CheckTypedAnswer(tag, text, reference) != AnswerOutcome::Wrong) {
            Fail("a text that is not a number was not wrong", text);
        }
    }
    const AnswerOutcome self = ClassifyAnswer(tag, reference, reference);
    if (!OneOfThree(self)) {
        Fail("an outcome outside the three", text);
    }
    if (std::fabs(reference) < 1e12 && self != AnswerOutcome::Correct) {
        Fail("the reference judged against itself was not correct", text);
    }
    return 0;
}
