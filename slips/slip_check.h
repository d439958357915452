// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a wrong or borderline answer is: the slips of the table whose value it is, or else
// the kind of value it is not. The practice-mode message and the tool's `check` say it.
//
//   tag + typed text + scenario --CheckTypedAnswer--> mark
//        --not correct--> the slips whose value the text is (several when they agree)
//        --none--> one generic fault (not a number, a half rounded down, another field's
//                  value, fewer decimals, rounded down, a factor of 100, a tenth or a
//                  hundredth off), or none of those
//
// Standard C++ and the traffic model only. The mark is the answer check's own: nothing here
// changes what is right or wrong.

#include "slips/slip_table.h"

#include "sim/answer_rules.h"
#include "sim/scenario.h"

#include <string_view>
#include <vector>

enum class GenericFault {
    None,            // a slip is named, or the answer is correct
    NotANumber,      // the text does not read as a number
    HalfRoundedDown, // exactly half a unit below: the half was rounded down
    OtherField,      // the value of another field (otherTag)
    FewerDecimals,   // the right value, rounded to fewer decimals than the field asks
    RoundedDown,     // the right value cut off instead of rounded
    FactorOf100,     // the right value times or over 100
    TenthOff,        // a tenth away from the right value as typed
    HundredthOff,    // a hundredth away
    Unknown,         // none of these
};

struct Diagnosis {
    AnswerOutcome outcome = AnswerOutcome::Correct;
    std::vector<const Slip*> slips; // in the order of the table
    GenericFault fault = GenericFault::None;
    int otherTag = 0;      // OtherField: the field whose value it is
    int typedDecimals = 0; // FewerDecimals: how many were typed
};

// The mark of the typed text and, when it is not correct, what it is. Throws
// std::overflow_error as the answer check does for a number beyond a double.
Diagnosis Diagnose(int tag, std::string_view text, const Scenario& scenario,
                   const ExpectedAnswerTable& expected);

// The text a student types for a value of the field: rounded half up to its decimals, with
// a point and without trailing zeros ("5.575", "24.4", "3").
std::string StudentText(int tag, double value);
