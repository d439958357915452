// SPDX-License-Identifier: GPL-3.0-or-later
#include "slips/slip_check.h"

#include "sim/answer_fields.h"
#include "sim/decimal_round.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using I64 = std::int64_t;

// The pairs of fields whose values are easily typed one for the other: main and minor road,
// waiting time and queue, entry and waiting time of one vehicle.
int PartnerOf(int tag) {
    switch (tag) {
    case 10:
        return 11;
    case 11:
        return 10;
    case 12:
        return 13;
    case 13:
        return 12;
    case 35:
        return 37;
    case 37:
        return 35;
    case 36:
        return 38;
    case 38:
        return 36;
    default:
        break;
    }
    if (tag >= 20 && tag <= 24) {
        return tag + 5;
    }
    if (tag >= 25 && tag <= 29) {
        return tag - 5;
    }
    return 0;
}

// The value half up in units of 10^-d, d = 0..6 (values are never negative here). A value
// within 1e-9 units of a half is that half: the references are doubles of exact decimals.
I64 HalfUpUnits(double x, int d) {
    const long double scaled = static_cast<long double>(x) * std::pow(10.0L, d);
    const long double below = std::floor(scaled);
    if (std::fabs(scaled - below - 0.5L) <= 1e-9L) {
        return static_cast<I64>(below) + 1;
    }
    return static_cast<I64>(std::llround(scaled));
}

// The value cut off at d decimals, in units; a value within 1e-9 units of a whole number
// of units is that number.
I64 DownUnits(double x, int d) {
    const long double scaled = static_cast<long double>(x) * std::pow(10.0L, d);
    const long double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) <= 1e-9L) {
        return static_cast<I64>(nearest);
    }
    return static_cast<I64>(std::floor(scaled));
}

// The decimals written in a plain decimal text ("5,575" has 3), none for one with an
// exponent.
std::optional<int> WrittenDecimals(std::string_view text) {
    if (text.find_first_of("eE") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t point = text.find_first_of(".,");
    return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// The typed value in units of 10^-d when it has no more decimals than that.
std::optional<I64> TypedUnits(double typed, int d) {
    const long double scaled = static_cast<long double>(typed) * std::pow(10.0L, d);
    const long double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) > 1e-6L) {
        return std::nullopt;
    }
    return static_cast<I64>(nearest);
}

bool WithinBand(int tag, double typed, double value) {
    return ClassifyAnswer(tag, typed, value) != AnswerOutcome::Wrong;
}

} // namespace

std::string StudentText(int tag, double value) {
    const int d = CheckedDecimals(tag);
    I64 units = HalfUpUnits(value, d);
    int shown = d;
    while (shown > 0 && units % 10 == 0) {
        units /= 10;
        --shown;
    }
    std::string digits = std::to_string(units);
    if (shown == 0) {
        return digits;
    }
    while (static_cast<int>(digits.size()) <= shown) {
        digits.insert(digits.begin(), '0');
    }
    digits.insert(digits.end() - shown, '.');
    return digits;
}

Diagnosis Diagnose(int tag, std::string_view text, const Scenario& scenario,
                   const ExpectedAnswerTable& expected) {
    Diagnosis diagnosis;
    const std::optional<double> typed = ReadTypedNumber(text);
    const double reference = expected[tag];
    if (!typed) {
        diagnosis.outcome = AnswerOutcome::Wrong;
        diagnosis.fault = GenericFault::NotANumber;
        return diagnosis;
    }
    diagnosis.outcome = ClassifyAnswer(tag, *typed, reference);
    if (diagnosis.outcome == AnswerOutcome::Correct) {
        return diagnosis;
    }

    // A slip is named when the typed value lies in the answer check's band around the value
    // the slip gives, and a student would type that value otherwise than the right one.
    const int d = CheckedDecimals(tag);
    for (const Slip& slip : Slips()) {
        if (!slip.Concerns(tag)) {
            continue;
        }
        const std::optional<double> value = slip.value(tag, scenario);
        if (value && HalfUpUnits(*value, d) != HalfUpUnits(reference, d) &&
            WithinBand(tag, *typed, *value)) {
            diagnosis.slips.push_back(&slip);
        }
    }
    if (diagnosis.outcome == AnswerOutcome::Borderline) {
        diagnosis.fault = GenericFault::HalfRoundedDown;
        return diagnosis;
    }
    if (!diagnosis.slips.empty()) {
        return diagnosis;
    }

    const int partner = PartnerOf(tag);
    if (partner != 0 && HalfUpUnits(expected[partner], d) != HalfUpUnits(reference, d) &&
        WithinBand(tag, *typed, expected[partner])) {
        diagnosis.fault = GenericFault::OtherField;
        diagnosis.otherTag = partner;
        return diagnosis;
    }
    const std::optional<int> written = WrittenDecimals(text);
    if (written && *written < d) {
        const auto units = TypedUnits(*typed, *written);
        if (units && *units == HalfUpUnits(reference, *written)) {
            diagnosis.fault = GenericFault::FewerDecimals;
            diagnosis.typedDecimals = *written;
            return diagnosis;
        }
    }
    const auto units = TypedUnits(*typed, d);
    if (units && *units == DownUnits(reference, d) && *units != HalfUpUnits(reference, d)) {
        diagnosis.fault = GenericFault::RoundedDown;
        return diagnosis;
    }
    if (reference != 0 &&
        (WithinBand(tag, *typed, reference * 100) || WithinBand(tag, *typed, reference / 100))) {
        diagnosis.fault = GenericFault::FactorOf100;
        return diagnosis;
    }
    if (units) {
        const I64 off = std::llabs(*units - HalfUpUnits(reference, d));
        I64 tenth = 1;
        for (int k = 1; k < d; ++k) {
            tenth *= 10;
        }
        if (off == tenth) {
            diagnosis.fault = GenericFault::TenthOff;
            return diagnosis;
        }
        if (d >= 2 && off == tenth / 10) {
            diagnosis.fault = GenericFault::HundredthOff;
            return diagnosis;
        }
    }
    diagnosis.fault = GenericFault::Unknown;
    return diagnosis;
}
