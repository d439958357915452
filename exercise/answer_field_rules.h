// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a confirmed answer field opens, and which field must then be green for the Next
// button, by tag 10..49. A zero is an empty entry.
//
//   kind 1: 10 -> 12, 11 -> 13; Next with the second of 12 and 13
//   kind 2: 20 -> 21 25 30, 21 -> 22 26 31, 22 -> 23 27 32, 23 -> 24 28 33, 24 -> 29 34,
//           29 -> 35 -> 36, 34 -> 37 -> 38; Next with 38 (37 is green by then), or with
//           36 once 38 is green
//   kind 3: 40 -> 41 -> 42; 42 names itself, so Next comes with 42

#include "sim/range_array.h"

#include <array>
#include <cstdint>

struct AnswerFieldRule {
    std::uint8_t NextRuleTag = 0;
    std::array<std::uint8_t, 4> UnlockTags{};
    bool operator==(const AnswerFieldRule&) const = default;
};

inline constexpr RangeArray<AnswerFieldRule, 10, 49> AnswerFieldRules = [] {
    RangeArray<AnswerFieldRule, 10, 49> rules{};
    auto set = [&rules](int tag, int next, std::array<std::uint8_t, 4> unlock) {
        rules[tag] = AnswerFieldRule{static_cast<std::uint8_t>(next), unlock};
    };
    set(10, 0, {12, 0, 0, 0});
    set(11, 0, {13, 0, 0, 0});
    set(12, 13, {0, 0, 0, 0});
    set(13, 12, {0, 0, 0, 0});
    set(20, 0, {21, 25, 30, 0});
    set(21, 0, {22, 26, 31, 0});
    set(22, 0, {23, 27, 32, 0});
    set(23, 0, {24, 28, 33, 0});
    set(24, 0, {29, 34, 0, 0});
    set(29, 0, {35, 0, 0, 0});
    set(34, 0, {37, 0, 0, 0});
    set(35, 0, {36, 0, 0, 0});
    set(36, 38, {0, 0, 0, 0});
    set(37, 0, {38, 0, 0, 0});
    set(38, 37, {0, 0, 0, 0});
    set(40, 0, {41, 0, 0, 0});
    set(41, 0, {42, 0, 0, 0});
    set(42, 42, {0, 0, 0, 0});
    return rules;
}();
