// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of a finished scenario's tables, cell by cell, as the student and the
// instructor read them. The main window implements CellSink with its grids; the
// instructor tool and the sheets print the same cells.

#include "sim/scenario.h"

#include <map>
#include <string>
#include <tuple>

// General number format: 15 significant digits, no trailing zeros, no exponent at the
// magnitudes used here, the given decimal separator.
std::string GeneralFormat(double value, char decimalSeparator);

// GeneralFormat(DecimalRound(value, decimals)): the texts of the data the student reads.
std::string RoundedText(double value, int decimals, char decimalSeparator);
// GeneralFormat(ShownRound(value, decimals)): the texts of results, a half rounded up.
std::string ShownText(double value, int decimals, char decimalSeparator);

// The tables of a scenario's data and reference results, each cell by column and row. The
// main window shows each in a grid of its own (named beside it), a sheet prints them.
enum class ScenarioTable {
    Gaps,             // critical and follow-up gaps (kind 2; HataridokozGrid)
    GapNumbers,       // the numbers 1..8 (kind 3; Feladat3Felirat5Grid)
    CumulativeGaps,   // cumulative gaps 1..8 (kind 3; Feladat3Felirat6Grid)
    MainArrivals,     // main-road arrivals and headways (FoiranyAdatokGrid)
    MinorArrivals,    // minor-road arrivals (MellekAdatokGrid)
    LastExitAndFlow,  // exit time of vehicle 5 and minor flow (kind 3; Feladat3Felirat3Grid)
    ReferenceResults, // every reference value (the instructor grid, CheckGrid)
};

class CellSink {
public:
    virtual ~CellSink() = default;
    virtual void setCell(ScenarioTable table, int col, int row, const std::string& text) = 0;
};

// Keeps the cells it is given, for a printed sheet or a test.
class CellTable final : public CellSink {
public:
    void setCell(ScenarioTable table, int col, int row, const std::string& text) override {
        m_cells[{table, col, row}] = text;
    }
    // The text of a cell, or nullptr when nothing was written there.
    const std::string* find(ScenarioTable table, int col, int row) const {
        const auto it = m_cells.find({table, col, row});
        return it == m_cells.end() ? nullptr : &it->second;
    }

private:
    std::map<std::tuple<ScenarioTable, int, int>, std::string> m_cells;
};

// The gap tables (written once per generation, before the attempts).
void WriteGapCells(const Scenario& s, CellSink& sink, char decimalSeparator);
// The arrival tables of the attempt in the scenario.
void WriteArrivalCells(const Scenario& s, CellSink& sink, char decimalSeparator);
// The reference cells of ReferenceResults and LastExitAndFlow.
void WriteResultCells(const Scenario& s, CellSink& sink, char decimalSeparator);
// All three, in that order.
void WriteScenarioCells(const Scenario& s, CellSink& sink, char decimalSeparator);
