// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every answer field means, in one table: the exercise kind whose task shows it, the
// fields that its correct answer opens, its Next rule, the decimals to which it is checked
// and shown, its cell in the instructor grid, and the scenario value it asks for. The
// generation, the answer check, the main window, the instructor grid, the help, the sheets
// and the instructor's tool all read it; beside it, the mistake limits of the three kinds.
//
//   kind 1: 10 -> 12, 11 -> 13; Next with the second of 12 and 13
//   kind 2: 20 -> 21 25 30, 21 -> 22 26 31, 22 -> 23 27 32, 23 -> 24 28 33, 24 -> 29 34,
//           29 -> 35 -> 36, 34 -> 37 -> 38; Next with 38 (37 is green by then), or with
//           36 once 38 is green
//   kind 3: 40 -> 41 -> 42; 42 names itself, so Next comes with 42
//
// A field that no other field opens is open when its task is loaded (10, 11, 20, 40).
// Standard C++ only.

#include "sim/scenario.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

// A cell of the instructor grid (4 columns, 11 rows).
struct InstructorCell {
    int col = 0;
    int row = 0;
    constexpr bool operator==(const InstructorCell&) const = default;
};

struct AnswerField {
    int tag = 0;
    int kind = 0;               // 1..3
    std::array<int, 3> opens{}; // opened by a correct answer; 0 is an empty entry
    int nextWith = 0;           // 0, or the field that must be green with this one for Next
    int decimals = 2;           // checked to half a unit of the last, and shown rounded so
    InstructorCell cell;        // where the instructor grid shows the reference value
    double (*reference)(const Scenario&) = nullptr; // the reference value of the field
};

namespace answer_fields_detail {
template <int P> double Entry(const Scenario& s) {
    return s.EntryTimes[P].seconds();
}
template <int P> double Wait(const Scenario& s) {
    return s.WaitTimes[P].seconds();
}
template <int P> double Queue(const Scenario& s) {
    return s.QueueLengths[P];
}
} // namespace answer_fields_detail

// The 26 answer fields in ascending order of tag, which is also the keyboard order of the
// main window's fields.
inline constexpr std::size_t AnswerFieldCount = 26;
inline constexpr std::array<AnswerField, AnswerFieldCount> AnswerFields = [] {
    namespace d = answer_fields_detail;
    using S = const Scenario&;
    // clang-format off
    // tag, kind, opens, Next with, decimals, instructor cell (column, row), reference
    return std::array<AnswerField, AnswerFieldCount>{{
        {10, 1, {12, 0, 0}, 0, 5, {0, 7}, [](S s) { return s.MainMeanHeadway; }},
        {11, 1, {13, 0, 0}, 0, 2, {0, 8}, [](S s) { return s.MinorMeanInterval; }},
        {12, 1, {0, 0, 0}, 13, 2, {0, 9}, [](S s) { return s.MainFlow; }},
        {13, 1, {0, 0, 0}, 12, 2, {0, 10}, [](S s) { return s.MinorFlow; }},
        {20, 2, {21, 25, 30}, 0, 2, {0, 1}, d::Entry<1>},
        {21, 2, {22, 26, 31}, 0, 2, {0, 2}, d::Entry<2>},
        {22, 2, {23, 27, 32}, 0, 2, {0, 3}, d::Entry<3>},
        {23, 2, {24, 28, 33}, 0, 2, {0, 4}, d::Entry<4>},
        {24, 2, {29, 34, 0}, 0, 2, {0, 5}, d::Entry<5>},
        {25, 2, {0, 0, 0}, 0, 2, {1, 1}, d::Wait<1>},
        {26, 2, {0, 0, 0}, 0, 2, {1, 2}, d::Wait<2>},
        {27, 2, {0, 0, 0}, 0, 2, {1, 3}, d::Wait<3>},
        {28, 2, {0, 0, 0}, 0, 2, {1, 4}, d::Wait<4>},
        {29, 2, {35, 0, 0}, 0, 2, {1, 5}, d::Wait<5>},
        {30, 2, {0, 0, 0}, 0, 2, {2, 1}, d::Queue<1>},
        {31, 2, {0, 0, 0}, 0, 2, {2, 2}, d::Queue<2>},
        {32, 2, {0, 0, 0}, 0, 2, {2, 3}, d::Queue<3>},
        {33, 2, {0, 0, 0}, 0, 2, {2, 4}, d::Queue<4>},
        {34, 2, {37, 0, 0}, 0, 2, {2, 5}, d::Queue<5>},
        {35, 2, {36, 0, 0}, 0, 2, {1, 7}, [](S s) { return s.MeanWait; }},
        {36, 2, {0, 0, 0}, 38, 2, {1, 8}, [](S s) { return s.WaitDeviation; }},
        {37, 2, {38, 0, 0}, 0, 2, {2, 7}, [](S s) { return s.MeanQueue; }},
        {38, 2, {0, 0, 0}, 37, 2, {2, 8}, [](S s) { return s.QueueDeviation; }},
        {40, 3, {41, 0, 0}, 0, 2, {3, 8}, [](S s) -> double { return s.PossibleEntries; }},
        {41, 3, {42, 0, 0}, 0, 2, {3, 9}, [](S s) { return s.Capacity; }},
        {42, 3, {0, 0, 0}, 42, 2, {3, 10}, [](S s) { return s.Saturation; }},
    }};
    // clang-format on
}();

namespace answer_fields_detail {
constexpr bool TagsAscend() {
    for (std::size_t i = 1; i < AnswerFields.size(); ++i) {
        if (AnswerFields[i].tag <= AnswerFields[i - 1].tag) {
            return false;
        }
    }
    return true;
}
} // namespace answer_fields_detail
static_assert(answer_fields_detail::TagsAscend(),
              "the answer fields are listed in ascending order of tag");

// Mistakes of one task that restart its block, by exercise kind 1..3 ([0] is unused).
// Every restart clears the counters and the test is for equality, so a task's counter
// holds at most one below its kind's limit.
inline constexpr std::array<int, 4> MistakeLimits{0, 10, 16, 6};

// The field with this tag, or nullptr when no answer field carries it.
constexpr const AnswerField* FindAnswerField(int tag) {
    for (const AnswerField& field : AnswerFields) {
        if (field.tag == tag) {
            return &field;
        }
    }
    return nullptr;
}

// The field with this tag; the tag must be one that a field carries.
constexpr const AnswerField& AnswerFieldOf(int tag) {
    const AnswerField* field = FindAnswerField(tag);
    if (field == nullptr) {
        throw std::out_of_range("no answer field carries tag " + std::to_string(tag));
    }
    return *field;
}

// The decimals to which the answer check judges a field: the table's, and two for a tag
// that no field carries.
constexpr int CheckedDecimals(int tag) {
    const AnswerField* field = FindAnswerField(tag);
    return field != nullptr ? field->decimals : 2;
}

// Whether the field is open as soon as its task is loaded: no other field opens it.
constexpr bool OpenWhenLoaded(int tag) {
    for (const AnswerField& field : AnswerFields) {
        for (int opened : field.opens) {
            if (opened == tag) {
                return false;
            }
        }
    }
    return FindAnswerField(tag) != nullptr;
}

// The tags that answer fields carry, in ascending order.
inline constexpr std::array<int, AnswerFieldCount> AnswerTags = [] {
    std::array<int, AnswerFieldCount> tags{};
    for (std::size_t i = 0; i < AnswerFieldCount; ++i) {
        tags[i] = AnswerFields[i].tag;
    }
    return tags;
}();

// Every reference value of the scenario by tag; the other tags of the table stay 0.
inline ExpectedAnswerTable ReferenceAnswers(const Scenario& s) {
    ExpectedAnswerTable expected;
    expected.fill(0);
    for (const AnswerField& field : AnswerFields) {
        expected[field.tag] = field.reference(s);
    }
    return expected;
}
