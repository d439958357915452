// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/cell_texts.h"

#include "sim/answer_fields.h"
#include "sim/decimal_round.h"

#include <charconv>
#include <string>

std::string GeneralFormat(double value, char decimalSeparator) {
    // Negative zero compares equal to 0, so this assignment replaces it with positive zero.
    if (value == 0) {
        value = 0; // no "-0"
    }
    char buffer[64];
    // Fifteen digits hide the last-place residue that multiplying units by an inexact factor can
    // leave, and the result is locale-independent. to_chars writes no terminating null, so the
    // text must end at result.ptr.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& ch : text) {
        if (ch == '.') {
            ch = decimalSeparator;
        }
    }
    return text;
}

std::string RoundedText(double value, int decimals, char decimalSeparator) {
    return GeneralFormat(DecimalRound(value, decimals), decimalSeparator);
}

// Reads only the gaps, so SetScenarioClass is enough preparation. Scenario indices start at 1,
// grid columns at 0.
void WriteGapCells(const Scenario& s, CellSink& sink, char sep) {
    for (int k = 1; k <= 6; ++k) {
        sink.setCell(ScenarioTable::Gaps, k - 1, 0,
                     RoundedText(s.CriticalGaps[k].seconds(), 4, sep));
    }
    for (int n = 1; n <= 8; ++n) {
        sink.setCell(ScenarioTable::GapNumbers, n - 1, 0, std::to_string(n));
        sink.setCell(ScenarioTable::CumulativeGaps, n - 1, 0,
                     RoundedText(s.CumulativeGaps[n].seconds(), 4, sep));
    }
    // Row 10 has answer fields in columns 0 and 3 only, so these two cells collide with none.
    sink.setCell(ScenarioTable::ReferenceResults, 1, 10,
                 RoundedText(s.CriticalGaps[1].seconds(), 4, sep));
    sink.setCell(ScenarioTable::ReferenceResults, 2, 10,
                 RoundedText(s.CriticalGaps[2].seconds(), 4, sep));
}

// Skips index 0, where the sums start, and MainArrivals[17], a fixed end mark and not a drawn
// vehicle.
void WriteArrivalCells(const Scenario& s, CellSink& sink, char sep) {
    for (int i = 1; i <= 16; ++i) {
        sink.setCell(ScenarioTable::MainArrivals, 0, i - 1,
                     RoundedText(s.MainArrivals[i].seconds(), 4, sep));
        sink.setCell(ScenarioTable::MainArrivals, 1, i - 1,
                     RoundedText(s.MainHeadways[i].seconds(), 4, sep));
    }
    for (int j = 1; j <= 5; ++j) {
        sink.setCell(ScenarioTable::MinorArrivals, 0, j - 1,
                     RoundedText(s.MinorArrivals[j].seconds(), 4, sep));
    }
}

// 1265.625 to two decimals gives 126563 units and "1265.63", where RoundedText would give
// "1265.62".
std::string ShownText(double value, int decimals, char decimalSeparator) {
    return GeneralFormat(ShownRound(value, decimals), decimalSeparator);
}

// Needs a scenario that DeriveReferenceResults has completed, since the references are read from
// its fields.
void WriteResultCells(const Scenario& s, CellSink& sink, char sep) {
    // Results are shown rounded half up, as the student is asked to round them: each answer
    // field's reference in its own cell, to its own decimals.
    auto check = [&](int col, int row, double value, int decimals) {
        sink.setCell(ScenarioTable::ReferenceResults, col, row, ShownText(value, decimals, sep));
    };
    for (const AnswerField& field : AnswerFields) {
        check(field.cell.col, field.cell.row, field.reference(s), field.decimals);
    }
    // Beside them, the exit times and the rest of the last gap, which no field asks for.
    for (int p = 1; p <= 5; ++p) {
        // Row p holds vehicle p: entry, wait and queue in columns 0 to 2 from the table, exit
        // here.
        check(3, p, s.ExitTimes[p].seconds(), 2);
    }
    check(3, 7, s.LastGapRemainder.seconds(), 4);

    // The kind-3 task gives the minor flow as the kind-1 field asks for it.
    const AnswerField& minorFlow = AnswerFieldOf(13);
    sink.setCell(ScenarioTable::LastExitAndFlow, 0, 0, ShownText(s.ExitTimes[5].seconds(), 2, sep));
    // Saturation is derived from the flow rounded this same way, so a student working from this
    // text reaches the reference.
    sink.setCell(ScenarioTable::LastExitAndFlow, 1, 0,
                 ShownText(minorFlow.reference(s), minorFlow.decimals, sep));
}

// The three write disjoint cells, so none overwrites another's.
void WriteScenarioCells(const Scenario& s, CellSink& sink, char sep) {
    WriteGapCells(s, sink, sep);
    WriteArrivalCells(s, sink, sep);
    WriteResultCells(s, sink, sep);
}
