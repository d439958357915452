// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/answer_rules.h"

#include "sim/answer_fields.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

static_assert(LDBL_MANT_DIG == 64, "the answer check needs a 64-bit significand long double");

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool IsPoint(char ch) {
    return ch == '.' || ch == ',';
}

// The power of ten of the first significant digit of a mantissa, or nullopt when every
// digit is 0. "123.4" gives 2, "0.05" gives -2.
std::optional<long long> LeadingPower(std::string_view whole, std::string_view fraction) {
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] != '0') {
            return static_cast<long long>(whole.size() - i) - 1;
        }
    }
    for (std::size_t j = 0; j < fraction.size(); ++j) {
        if (fraction[j] != '0') {
            return -static_cast<long long>(j) - 1;
        }
    }
    return std::nullopt;
}

// The exponent's value, saturated far beyond any double's range.
long long SaturatedExponent(bool negative, std::string_view digits) {
    constexpr long long limit = 1'000'000'000;
    long long value = 0;
    for (char ch : digits) {
        value = value * 10 + (ch - '0');
        if (value > limit) {
            value = limit;
            break;
        }
    }
    return negative ? -value : value;
}

} // namespace

std::optional<double> ReadTypedNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    const std::size_t wholeFrom = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
    }
    const std::string_view whole = text.substr(wholeFrom, pos - wholeFrom);
    bool point = false;
    std::string_view fraction;
    if (pos < text.size() && IsPoint(text[pos])) {
        point = true;
        const std::size_t fractionFrom = ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
        }
        fraction = text.substr(fractionFrom, pos - fractionFrom);
    }
    if (whole.empty() && !point) {
        return std::nullopt; // no mantissa: "", "   ", "+", "e5"
    }

    bool exponentNegative = false;
    std::string_view exponent;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            exponentNegative = text[pos] == '-';
            ++pos;
        }
        const std::size_t exponentFrom = pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
        }
        exponent = text.substr(exponentFrom, pos - exponentFrom);
        if (exponent.empty()) {
            return std::nullopt; // "1e", "1e+"
        }
    }
    if (pos != text.size()) {
        return std::nullopt; // a trailing blank, a second point, any other character
    }

    // The same number in the form the standard converter reads (no "+", a digit before
    // the point, "." as the point); it rounds to the nearest double.
    std::string canonical;
    canonical.reserve(text.size() + 2);
    if (negative) {
        canonical += '-';
    }
    canonical += whole.empty() ? std::string_view("0") : whole;
    canonical += '.';
    canonical += fraction.empty() ? std::string_view("0") : fraction;
    if (!exponent.empty()) {
        canonical += exponentNegative ? "e-" : "e";
        canonical += exponent;
    }
    double value = 0;
    const auto result =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range either way: too large, or too small for the smallest double.
        const auto lead = LeadingPower(whole, fraction);
        const long long power = lead.value_or(0) + SaturatedExponent(exponentNegative, exponent);
        if (power > 0) {
            throw std::overflow_error("The number " + std::string(text) +
                                      " is too large for a floating-point value.");
        }
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc{} || result.ptr != canonical.data() + canonical.size()) {
        return std::nullopt; // not reached: the text was checked above
    }
    return value;
}

namespace {
// 10^(decimals - 2): the factor that brings half a unit of the field's last decimal to the
// 0.005 of the limit, exactly (1000 for five decimals).
long double CheckScale(int tag) {
    long double f = 1;
    for (int d = 2; d < CheckedDecimals(tag); ++d) {
        f *= 10;
    }
    return f;
}

constexpr bool EveryFieldToTwoDecimalsOrMore() {
    for (const AnswerField& field : AnswerFields) {
        if (field.decimals < 2) {
            return false;
        }
    }
    return true;
}
static_assert(EveryFieldToTwoDecimalsOrMore(),
              "the check's limit of 0.005 is for two decimals or more");

// The limit of both tests. Its margin of 1e-14 over 0.005 is there to absorb the
// representation error of the two doubles, each up to half a unit in its last place away
// from the decimal it stands for. Below 32 that is at most 7.1e-15 together, and the limit
// is AnswerTolerance itself; from there on the units grow past the margin (2.8e-14 at 128,
// 2.3e-13 at 1024), and a flow typed exactly 0.005 above a reference such as 1265.625 would
// fall outside it. So the margin is two units in the last place of the larger operand when
// that is more: an answer half a unit from the reference is still judged by its decimal value,
// and no answer that differs from it by a typed digit comes near the edge.
long double Limit(double typed, double expected) {
    const double larger = std::max(std::fabs(typed), std::fabs(expected));
    const double unit = std::nextafter(larger, std::numeric_limits<double>::infinity()) - larger;
    const long double margin = 2.0L * unit;
    return margin > 1e-14L ? 0.005L + margin : AnswerTolerance;
}
} // namespace

AnswerOutcome ClassifyAnswer(int tag, double typed, double expected) {
    using Ext = long double;
    const Ext f = CheckScale(tag);
    const Ext v = typed;
    const Ext e = expected;
    const Ext limit = Limit(typed, expected);
    // Written as "not within", so that no NaN could ever pass.
    if (!(std::fabs(v - e) * f <= limit)) {
        return AnswerOutcome::Wrong;
    }
    // Each step rounded to extended, in this order.
    Ext probe = 0.01L / f;
    probe = probe + v;
    probe = probe - e;
    probe = probe * f;
    if (probe <= limit) {
        return AnswerOutcome::Borderline;
    }
    return AnswerOutcome::Correct;
}

AnswerOutcome CheckTypedAnswer(int tag, std::string_view text, double expected) {
    const std::optional<double> typed = ReadTypedNumber(text);
    return typed ? ClassifyAnswer(tag, *typed, expected) : AnswerOutcome::Wrong;
}
