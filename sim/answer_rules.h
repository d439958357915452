// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pure rules of the answer check: how a typed answer is read as a number, and how the
// number is judged against the reference value of its field.
//
//   field text --ReadTypedNumber--> double v --ClassifyAnswer(tag, v, reference)--> outcome
//
// Neither touches a widget; the main window colours the field and counts the mistake from
// the outcome. Both are locale-independent.

#include <optional>
#include <string_view>

enum class AnswerOutcome {
    Correct,    // within the tolerance: green, locked
    Borderline, // exactly half a unit of the required precision below the reference: gold
    Wrong,      // anything else, and a text that is not a number: orange-red, erased
};

// The tolerance of the check, in extended precision (64-bit significand); see ClassifyAnswer.
inline constexpr long double AnswerTolerance = 0.00500000000001L;

// Reads the text of an answer field as a number, and gives the double nearest to it.
//
// Every "," counts as "." (either decimal separator, whatever the locale). After leading
// blanks (the space character only) the text must be: an optional "+" or "-"; a mantissa of
// decimal digits, optionally followed by "." and more digits, with at least one digit or the
// point ("." and "-." read as 0, "5." as 5, ".5" as 0.5); optionally an exponent, "E" or "e",
// an optional sign and at least one digit; and nothing else (no trailing blank, no second
// point, no thousands separator).
//
// Returns std::nullopt when the text is not a number (the empty text, blanks only, a lone
// sign, "1e", "e5", "1.5.", "1,5 "). A number too small for a double reads as zero of its
// sign. A number beyond the range of a double throws std::overflow_error: the caller's error
// guard reports it, and the field is judged neither right nor wrong.
std::optional<double> ReadTypedNumber(std::string_view text);

// Judges the typed value against the reference value of the field with this tag. The scale
// factor is 10^(decimals - 2) for the decimals of the field in the answer-field table
// (sim/answer_fields.h): 1000 for tag 10, checked to five decimals, and 1 for every other
// field and for a tag that no field carries; both tests are evaluated in extended precision,
// each operation rounded in the order written:
//   |typed - reference| * f > limit                       -> Wrong
//   otherwise (0.01 / f + typed - reference) * f <= limit  -> Borderline
//   otherwise                                              -> Correct
// The limit is AnswerTolerance (0.005 and a margin of 1e-14) while both values are below 32.
// Above that the margin is two units in the last place of the larger value, since the
// doubles of a typed decimal and of the reference no longer lie within 1e-14 of the decimals
// they stand for. So for the fields checked to two decimals a value exactly 0.005 above the
// reference is correct and one exactly 0.005 below is borderline, at every magnitude: a
// reference ending in a half at the third decimal is to be rounded up.
AnswerOutcome ClassifyAnswer(int tag, double typed, double expected);

// The whole check of one field's text: Wrong when the text is not a number, else
// ClassifyAnswer. Throws std::overflow_error as ReadTypedNumber does.
AnswerOutcome CheckTypedAnswer(int tag, std::string_view text, double expected);
